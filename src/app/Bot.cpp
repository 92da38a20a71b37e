#include "app/Bot.h"

#include <algorithm>
#include <tuple>

#include "abilities/AbilitiesManager.h"
#include "abilities/AbilitiesPanelController.h"
#include "abilities/AbilityCard.h"
#include "abilities/AbilityType.h"
#include "abilities/SuperPowerButton.h"
#include "abilities/SuperPowersUIManager.h"
#include "app/PlainBot.h"
#include "app/UpgraderBot.h"
#include "board/Weapon.h"
#include "board/WeaponCell.h"
#include "board/WeaponCellGroup.h"
#include "board/WeaponSpawner.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "level/WorldProgressBarManager.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/IPrefs.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "ui/BottomMenuController.h"
#include "ui/MenuManager.h"
#include "units/BaseSoldierModel.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Reads a manager without the lookup's side effects (no warning while a scene is loading).
// The last one found is kept: a search walks the whole scene, and the bot looks every frame.
template <class T>
T* Find() {
    static engine::Ref<T> last;
    if (T* found = last.Get(); found && found->gameObject()->activeInHierarchy()) return found;
    last = engine::FindObjectOfType<T>();
    return last.Get();
}

GameState StateNow() {
    const GameManager* game = Find<GameManager>();
    return game ? game->gameState() : GameState::NotStarted;
}

engine::GameObject* Tank() {
    const GameManager* game = Find<GameManager>();
    return game ? game->player.Get() : nullptr;
}

int TankWeaponCount() {
    engine::GameObject* tank = Tank();
    const PlayerWeapons* weapons = tank ? tank->GetComponent<PlayerWeapons>() : nullptr;
    return weapons ? static_cast<int>(weapons->AllWeapons().size()) : 0;
}

int PieceLevel(const Weapon* piece) {
    const BaseWeaponModel* model = piece->Model();
    return model ? model->CurrentLevel() : 0;
}

// Where a finger presses a piece: the middle of its grip.
Vector3 GripOf(const Weapon* piece) {
    if (const auto* grip = piece->GetComponent<engine::BoxCollider>())
        return piece->transform()->TransformPoint(grip->center());
    return piece->transform()->position();
}

}  // namespace

std::unique_ptr<Bot> Bot::Make(std::string_view name, SimGame& game) {
    if (name == "plain") return std::make_unique<PlainBot>(game);
    if (name == "upgrader") return std::make_unique<UpgraderBot>(game);
    return nullptr;
}

int Bot::CurrentLevel() { return WorldProgressBarManager::CurrentLevel() + 1; }

// --- reading the board ------------------------------------------------------------------------

std::vector<WeaponCellGroup*> Bot::Grids() const {
    std::vector<WeaponCellGroup*> grids;
    engine::GameObject* tank = Tank();
    if (!tank) return grids;
    std::vector<WeaponCellGroup*> all;
    tank->GetComponentsInChildren<WeaponCellGroup>(all);  // the active body's only
    return all;
}

std::vector<Weapon*> Bot::StandPieces() const {
    std::vector<Weapon*> pieces;
    const WeaponSpawner* stand = Find<WeaponSpawner>();
    if (!stand) return pieces;
    for (const auto& place : stand->weaponSpawnPositions) {
        engine::Transform* slot = place.Get();
        if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
        for (engine::Transform* child : slot->children()) {
            auto* piece = child->gameObject()->GetComponent<Weapon>();
            if (!piece || !child->gameObject()->activeInHierarchy() || piece->Cell()) continue;
            Vector2 at;
            // Pieces kept out of sight (the tutorial's) are not there for a player.
            if (!SimGame::ScreenOf(GripOf(piece), at) || !SimGame::PressReaches(at, piece->gameObject()))
                continue;
            pieces.push_back(piece);
        }
    }
    return pieces;
}

std::vector<Weapon*> Bot::TankPieces() const {
    std::vector<Weapon*> pieces;
    for (const WeaponCellGroup* grid : Grids())
        for (const auto& cellRef : grid->allCells())
            if (const WeaponCell* cell = cellRef.Get())
                if (Weapon* piece = cell->WeaponInThisCell();
                    piece && std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
                    pieces.push_back(piece);
    return pieces;
}

// --- choosing a move --------------------------------------------------------------------------

bool Bot::NextMove(Move& move) const {
    const std::vector<Weapon*> stand = StandPieces();
    const std::vector<Weapon*> tank = TankPieces();
    const auto tried = [&](const void* a, const void* b) { return failedMoves_.count({a, b}) > 0; };

    // Merges first, the higher level first: a stand piece onto its equal on the tank (it grows
    // in place), then two stand pieces, then two tank pieces (which frees cells).
    for (int level = 1; level >= 0; --level) {
        for (const auto& [from, onto] :
             {std::pair{&stand, &tank}, std::pair{&stand, &stand}, std::pair{&tank, &tank}})
            for (Weapon* a : *from)
                for (Weapon* b : *onto)
                    if (a != b && PieceLevel(a) == level && a->CanMergeWith(b) && !tried(a, b)) {
                        move = Move{a, b, nullptr};
                        return true;
                    }
    }

    // Then a stand piece onto empty cells where it fits whole: the higher level and the larger
    // piece first, each at the first such anchor in cell order.
    std::vector<Weapon*> order = stand;
    std::stable_sort(order.begin(), order.end(), [](const Weapon* a, const Weapon* b) {
        const int la = PieceLevel(a), lb = PieceLevel(b);
        if (la != lb) return la > lb;
        const auto sa = a->WeaponCellSize(), sb = b->WeaponCellSize();
        return sa.first * sa.second > sb.first * sb.second;
    });
    for (Weapon* piece : order)
        for (WeaponCellGroup* grid : Grids())
            for (const auto& cellRef : grid->allCells()) {
                WeaponCell* anchor = cellRef.Get();
                if (!anchor || tried(piece, anchor) || !grid->CanAttachWeaponToCell(anchor, piece)) continue;
                const auto covered = grid->AllCellsCoveredByWeapon(anchor, piece);
                const bool empty = std::all_of(covered.begin(), covered.end(), [](const WeaponCell* c) {
                    return c && !c->WeaponInThisCell();
                });
                Vector2 at;
                if (!empty || !SimGame::ScreenOf(anchor->transform()->position(), at)) continue;
                move = Move{piece, nullptr, anchor};
                return true;
            }

    // Last, a full deck takes a stronger piece in place of a weaker one it covers alone (the
    // weaker goes back to the stand, where it may merge later).
    for (Weapon* piece : order)
        for (Weapon* weak : tank) {
            WeaponCell* anchor = weak->Cell();
            if (!anchor || PieceLevel(weak) >= PieceLevel(piece) || tried(piece, anchor)) continue;
            WeaponCellGroup* grid = anchor->CellGroup();
            if (!grid || !grid->CanAttachWeaponToCell(anchor, piece)) continue;
            const auto covered = grid->AllCellsCoveredByWeapon(anchor, piece);
            const bool onlyWeak = std::all_of(covered.begin(), covered.end(), [&](const WeaponCell* c) {
                return c && (!c->WeaponInThisCell() || c->WeaponInThisCell() == weak);
            });
            if (!onlyWeak) continue;
            move = Move{piece, nullptr, anchor};
            return true;
        }
    return false;
}

bool Bot::StandHasUsefulPiece() const {
    Move move;
    return NextMove(move);
}

// --- making a move ----------------------------------------------------------------------------

void Bot::DragPiece(Weapon* piece, bool slotProbe, Vector2 target) {
    const Vector2 from = SimGame::ScreenOfUnchecked(GripOf(piece));
    const engine::Ref<Weapon> held(piece);
    game_.Press(from);
    game_.Step();
    constexpr int kSteps = 12;
    Vector2 finger = from;
    for (int i = 1; i <= kSteps; ++i) {
        finger = from + (target - from) * (static_cast<float>(i) / kSteps);
        game_.MoveTo(finger);
        game_.Step();
    }
    // The probe sits off the finger (the anchor corner or the footprint's middle): nudge the
    // finger until the probe is drawn over the target, as a player watches the cells light up.
    for (int nudge = 0; nudge < 4 && held; ++nudge) {
        const RaycastObjectsOnLayer* probe =
            slotProbe ? held->raycasterForWeaponSlot.Get() : held->raycasterForWeaponMerge.Get();
        if (!probe) break;
        finger += target - SimGame::ScreenOfUnchecked(probe->transform()->position());
        if (!SimGame::OnScreen(finger)) break;
        game_.MoveTo(finger);
        game_.Step();
    }
    game_.Release(finger);
    game_.Step(6);  // the drop, then the slide into place
}

bool Bot::Perform(const Move& move) {
    const engine::Ref<Weapon> piece(move.piece);
    Vector2 from;
    if (!SimGame::ScreenOf(GripOf(move.piece), from) ||
        !SimGame::PressReaches(from, move.piece->gameObject()))
        return false;
    if (move.mergeTarget) {
        const engine::Ref<Weapon> target(move.mergeTarget);
        const int before = PieceLevel(move.mergeTarget);
        if (WeaponCell* cell = move.mergeTarget->Cell()) {
            // On the tank: the slot probe over the target's anchor cell finds it there.
            DragPiece(move.piece, true, SimGame::ScreenOfUnchecked(cell->transform()->position()));
        } else {
            DragPiece(move.piece, false, SimGame::ScreenOfUnchecked(GripOf(move.mergeTarget)));
        }
        // Either piece may be the one that grew.
        return (target && !piece && PieceLevel(target.Get()) == before + 1) ||
               (piece && !target && PieceLevel(piece.Get()) == before + 1);
    }
    DragPiece(move.piece, true, SimGame::ScreenOfUnchecked(move.cell->transform()->position()));
    return piece && piece->Cell() == move.cell;
}

int Bot::Arrange() {
    failedMoves_.clear();
    int done = 0;
    // Each move that works removes a piece from the stand or raises a level, so the loop ends;
    // the bound is for a game that reports success without a change.
    for (int attempt = 0; attempt < 60; ++attempt) {
        Move move;
        if (!NextMove(move)) break;
        if (Perform(move)) {
            ++done;
            failedMoves_.clear();  // a lock may have opened
        } else {
            failedMoves_.insert({move.piece, move.mergeTarget ? static_cast<const void*>(move.mergeTarget)
                                                              : static_cast<const void*>(move.cell)});
        }
    }
    return done;
}

// --- buttons ----------------------------------------------------------------------------------

bool Bot::Buy(const engine::Button* button) {
    MoneyManager* money = Find<MoneyManager>();
    const float before = money ? money->CurrentMoney() : 0.f;
    if (!game_.TapButton(button)) return false;
    // A purchase is a tap that took money.
    return money && money->CurrentMoney() < before;
}

namespace {

BottomMenuController* Tabs() {
    const MenuManager* menu = Find<MenuManager>();
    return menu && menu->menuPanel ? menu->menuPanel->GetComponentInChildren<BottomMenuController>()
                                   : nullptr;
}

}  // namespace

bool Bot::TabUnlocked(int tab) {
    const BottomMenuController* tabs = Tabs();
    return tabs && tab >= 0 && tab < static_cast<int>(tabs->menuTabModels.size()) &&
           tabs->menuTabModels[static_cast<std::size_t>(tab)].isUnlocked;
}

bool Bot::OpenTab(int tab) {
    BottomMenuController* tabs = Tabs();
    if (!TabUnlocked(tab)) return false;
    const MenuTabModel& model = tabs->menuTabModels[static_cast<std::size_t>(tab)];
    if (!game_.TapButton(model.tabButton.Get())) return false;
    game_.Step(2);
    const auto& views = tabs->menuTabViews;
    return tab < static_cast<int>(views.size()) && views[static_cast<std::size_t>(tab)] &&
           views[static_cast<std::size_t>(tab)]->activeInHierarchy();
}

void Bot::WaitForStillCamera() {
    Vector3 last{1e9f, 1e9f, 1e9f};
    int still = 0;
    for (int frame = 0; frame < 60 * 5 && still < 10; ++frame) {
        const engine::Camera* camera = engine::Camera::main();
        const Vector3 now = camera ? camera->transform()->position() : Vector3{0.f, 0.f, 0.f};
        still = engine::Vec3::Distance(now, last) < 1e-4f ? still + 1 : 0;
        last = now;
        game_.Step();
    }
}

template <class Pred>
void Bot::WaitFor(Pred done, double seconds, const char* what) {
    const double until = game_.Seconds() + seconds;
    while (!done()) {
        if (game_.Seconds() > until) throw SimHang(std::string("hang: ") + what);
        game_.Step();
    }
}

// --- a level ----------------------------------------------------------------------------------

LevelRecord Bot::PlayLevel() {
    lastUse_.clear();
    // The stand's batch, the restored layout and the camera's start placement come in the
    // first frames of the scene.
    WaitFor([] { return Find<MenuManager>() && Find<WeaponSpawner>(); }, 30.0, "the menu never appeared");
    game_.Step(30);
    WaitForStillCamera();

    Shop();
    Arrange();
    for (int rerolls = 0; rerolls < 3 && WantsReroll(); ++rerolls) {
        const MenuManager* menu = Find<MenuManager>();
        if (!menu || !Buy(menu->rerollBtn.Get())) break;
        game_.Step(10);
        Arrange();
    }

    const MenuManager* menu = Find<MenuManager>();
    if (TankWeaponCount() == 0)
        throw BotStuck("stuck: no piece on the stand can be put on the tank, and the tank has none");
    WaitFor([&] { return menu && SimGame::CanTap(menu->startGameBtn.Get()); }, 10.0,
            "the PLAY button never became tappable with weapons on the tank");
    game_.TapButton(menu->startGameBtn.Get());
    if (StateNow() != GameState::Started) throw BotStuck("stuck: PLAY was tapped and the run did not start");

    PlayRun();
    FinishLevel();
    // The level's record is what the game showed, as the watcher saw it: the same for a
    // replay of this run's input log, which has no bot.
    if (!game_.watcher().HasFinished()) throw SimError("the level ended without its record");
    return game_.watcher().TakeFinished();
}

std::vector<AbilityCard*> Bot::OfferedCards() {
    std::vector<AbilityCard*> cards;
    const AbilitiesManager* abilities = Find<AbilitiesManager>();
    const engine::GameObject* panel = abilities ? abilities->selectingAbilityPanel.Get() : nullptr;
    const auto* controller =
        panel && panel->activeInHierarchy() ? panel->GetComponent<AbilitiesPanelController>() : nullptr;
    if (!controller) return cards;
    for (const AbilityCardModel& model : controller->abilityCardModels)
        if (AbilityCard* card = model.abilityCard.Get();
            card && card->ability() && SimGame::CanTap(card->button.Get()))
            cards.push_back(card);
    return cards;
}

int Bot::UseSuperpowers() {
    int used = 0;
    const SuperPowersUIManager* row = Find<SuperPowersUIManager>();
    if (!row) return 0;
    lastUse_.resize(row->buttons.size(), -1.0);
    for (std::size_t i = 0; i < row->buttons.size(); ++i) {
        const SuperPowerButton* button = row->buttons[i].Get();
        if (!button || !button->gameObject()->activeInHierarchy()) continue;
        if (game_.TapButton(button->btn.Get())) {
            ++used;
            lastUse_[i] = game_.Seconds();
            continue;
        }
        // A button the energy pays for that stays switched off long after its cooldown is
        // dead for the rest of the level: a fault of the game, not a choice of the bot.
        const engine::Button* press = button->btn.Get();
        const AbilitiesManager* abilities = Find<AbilitiesManager>();
        const AbilitySettings* settings =
            abilities ? abilities->GetAbilitySettingsForAbilityType(button->abilityType) : nullptr;
        if (lastUse_[i] < 0.0 || !settings || !press || press->enabled() || !press->interactable()) continue;
        if (game_.Seconds() - lastUse_[i] > settings->delayBetweenActivation + kCooldownSlack)
            throw BotStuck("stuck: the " + std::string(AbilityTypeName(button->abilityType)) +
                           " button has stayed off " + std::to_string(static_cast<int>(kCooldownSlack)) +
                           " s past its cooldown, with the energy to pay for it");
    }
    return used;
}

void Bot::PlayRun() {
    GameState last = GameState::Started;
    double since = game_.Seconds();
    const double started = since;
    int64_t frame = 0;
    // A long fight is not a hang: the run counts as going on while enemies die, the tank's
    // hit points change or it moves.
    const auto pulse = [] {
        const MatchStats* stats = Find<MatchStats>();
        engine::GameObject* tank = Tank();
        const auto* model = tank ? tank->GetComponent<BaseSoldierModel>() : nullptr;
        return std::tuple{stats ? stats->GetEnemiesKilledAmount() : 0, model ? model->CurrentHP() : 0,
                          tank ? static_cast<int>(tank->transform()->position().z * 4.f) : 0};
    };
    auto lastPulse = pulse();
    for (;;) {
        const GameState state = StateNow();
        if (state != last) {
            last = state;
            since = game_.Seconds();
        }
        if (frame % 60 == 0) {
            if (const auto now = pulse(); now != lastPulse) {
                lastPulse = now;
                since = game_.Seconds();
            }
        }
        if (state == GameState::GameOver || state == GameState::GameFinished) return;
        if (state == GameState::Paused) {
            AtCheckpoint();
            continue;
        }
        // A finger is quick, not instant: the buttons are looked at four times a second.
        if (++frame % 15 == 0) UseSuperpowers();
        if (game_.Seconds() - since > hangSeconds_)
            throw SimHang("hang: nothing changed in the run (state, kills, the tank's health or place) for " +
                          std::to_string(static_cast<int>(hangSeconds_)) + " s of game time");
        if (game_.Seconds() - started > maxRunSeconds_)
            throw SimHang("hang: the run has lasted " + std::to_string(static_cast<int>(maxRunSeconds_)) +
                          " s of game time and has not ended");
        game_.Step();
    }
}

void Bot::AtCheckpoint() {
    // The chest's ability draft first (when a superpower button is still free): the strategy
    // picks one of the cards shown.
    if (const std::vector<AbilityCard*> cards = OfferedCards(); !cards.empty()) {
        AbilityCard* card = cards[std::min(ChooseCard(cards), cards.size() - 1)];
        game_.TapButton(card->button.Get());
    }
    // The chest's new batch arrives on the stand at the chest; then the play buttons return.
    // A batch can be a tutorial lesson that holds the play buttons until it is done, so the
    // bot arranges first. At a checkpoint the run goes on through CONTINUE, which stands where
    // PLAY stood.
    const MenuManager* menu = Find<MenuManager>();
    const auto play = [&] { return menu ? menu->startFromCheckpointBtn.Get() : nullptr; };
    game_.Step(60);
    WaitForStillCamera();
    Arrange();
    WaitFor([&] { return StateNow() != GameState::Paused || SimGame::CanTap(play()); }, 60.0,
            "at a checkpoint the CONTINUE button never came back");
    if (StateNow() != GameState::Paused) return;
    WaitFor([&] { return StateNow() != GameState::Paused || SimGame::CanTap(play()); }, 10.0,
            "at a checkpoint the CONTINUE button could not be tapped");
    game_.TapButton(play());
}

void Bot::FinishLevel() {
    const bool won = StateNow() == GameState::GameFinished;

    // The end panel shows after a moment; its button goes on (next level or replay).
    const MenuManager* menu = Find<MenuManager>();
    const auto panelButton = [&]() -> engine::Button* {
        if (!menu) return nullptr;
        engine::GameObject* panel = won ? menu->gameFinishedPanel.Get() : menu->gameOverPanel.Get();
        if (!panel || !panel->activeInHierarchy()) return nullptr;
        engine::Button* button = panel->GetComponentInChildren<engine::Button>();
        return SimGame::CanTap(button) ? button : nullptr;
    };
    WaitFor([&] { return panelButton() != nullptr; }, 30.0,
            won ? "the win panel's button never became tappable"
                : "the loss panel's button never became tappable");
    const int loads = game_.MainSceneLoads();
    game_.TapButton(panelButton());
    WaitFor([&] { return game_.MainSceneLoads() > loads; }, 30.0,
            "the main scene never loaded again after the end panel");
}
