/*
 * Builds a LevelRecord for a level by comparing the game with what was seen one frame earlier.
 * Press looks at the screen before the frame consumes the input and counts abilities and
 * superpowers. AfterFrame then compares the scene handle, the game state and the balance with the
 * kept values, and the changes open, fill and close the record. ReadEnd takes the final numbers
 * when the run ends, and a closed record waits in finished_ for TakeFinished. Current overlays
 * live numbers on a copy, so asking for it leaves the record as it was.
 */
#include "app/LevelWatcher.h"

#include "abilities/AbilitiesManager.h"
#include "abilities/AbilitiesPanelController.h"
#include "abilities/AbilityCard.h"
#include "abilities/AbilityType.h"
#include "abilities/SuperPowerButton.h"
#include "abilities/SuperPowersUIManager.h"
#include "content/GameScenes.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "core/PrefKeys.h"
#include "level/WorldProgressBarManager.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/IPrefs.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/UIEventSystem.h"
#include "platform/World.h"
#include "units/BaseSoldierModel.h"

namespace {

// A manager read without the lookup's side effects (no warning while a scene loads); the last
// one found is kept, as a scene-wide search every frame would cost more than the frame.
template <class T>
T* Watched() {
    // One slot per type for the whole process, shared by all callers. A kept object that is no
    // longer active in the hierarchy is searched for again, and the result may be null, so callers
    // test it.
    static engine::Ref<T> last;
    if (T* found = last.Get(); found && found->gameObject()->activeInHierarchy()) return found;
    last = engine::FindObjectOfType<T>();
    return last.Get();
}

// Takes an int because state_ also holds -1 for "no game seen", which must not count as an end.
bool Ended(int state) {
    return state == static_cast<int>(GameState::GameOver) ||
           state == static_cast<int>(GameState::GameFinished);
}

// The button a press at the point reaches: the topmost widget there is it or inside it, and it
// takes presses.
const engine::Button* ButtonAt(engine::Vector2 at) {
    const engine::Graphic* top = engine::UIEventSystem::Current().Raycast(at);
    // Climbs from the widget hit to its ancestors, since a press often lands on a label or icon
    // inside a button. The first button met decides: if it takes no presses the answer is null,
    // and a button further out is not tried.
    for (const engine::Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
        if (const auto* button = t->gameObject()->GetComponent<engine::Button>())
            return button->gameObject()->activeInHierarchy() && button->IsInteractable() ? button : nullptr;
    return nullptr;
}

bool IsSuperpowerButton(const engine::Button* button) {
    const SuperPowersUIManager* row = Watched<SuperPowersUIManager>();
    if (!row) return false;
    for (const auto& ref : row->buttons)
        if (const SuperPowerButton* b = ref.Get();
            b && b->gameObject()->activeInHierarchy() && b->btn.Get() == button)
            return true;
    return false;
}

// A card is returned only while the panel is showing and the card holds an ability; Press
// dereferences card->ability() on the strength of that.
const AbilityCard* OfferedCard(const engine::Button* button) {
    const AbilitiesManager* abilities = Watched<AbilitiesManager>();
    const engine::GameObject* panel = abilities ? abilities->selectingAbilityPanel.Get() : nullptr;
    const auto* controller =
        panel && panel->activeInHierarchy() ? panel->GetComponent<AbilitiesPanelController>() : nullptr;
    if (!controller) return nullptr;
    for (const AbilityCardModel& model : controller->abilityCardModels)
        if (const AbilityCard* card = model.abilityCard.Get();
            card && card->ability() && card->button.Get() == button)
            return card;
    return nullptr;
}

// As the level text shows it: read clamped, so a stored INT_MAX cannot overflow here.
int CurrentLevel() { return WorldProgressBarManager::CurrentLevel() + 1; }

}  // namespace

// Must run before the frame that takes the press: state_ is then the state the player was looking
// at, and the button or card has not yet reacted.
void LevelWatcher::Press(engine::Vector2 at) {
    if (!open_) return;
    if (Ended(state_)) {
        // The press that leaves the end panel: the balance the level ends with, before the
        // panel's button acts.
        if (MoneyManager* money = money_.Get()) record_.balance = money->CurrentMoney();
        // Keeps AfterFrame and Current from replacing this balance later. A further press on the
        // end panel reads it again, so the last one before the scene changes stands.
        pressedAtEnd_ = true;
        return;
    }
    const engine::Button* button = ButtonAt(at);
    if (!button) return;
    if (state_ == static_cast<int>(GameState::Started) && IsSuperpowerButton(button)) {
        ++record_.superpowers;
    } else if (state_ == static_cast<int>(GameState::Paused)) {
        if (const AbilityCard* card = OfferedCard(button))
            record_.abilities.push_back(AbilityTypeName(card->ability()->abilityType));
    }
}

void LevelWatcher::Open() {
    record_ = LevelRecord{};
    record_.level = CurrentLevel();
    open_ = true;
    started_ = ended_ = pressedAtEnd_ = false;
    // With no manager remembered, the next AfterFrame takes a new starting balance, so a
    // difference between two loads is not counted as a purchase.
    money_ = nullptr;
}

// Reads state_, so AfterFrame stores the new state before calling it. A number whose manager is
// not found keeps the value it had.
void LevelWatcher::ReadEnd() {
    record_.won = state_ == static_cast<int>(GameState::GameFinished);
    if (const MatchStats* stats = Watched<MatchStats>()) {
        record_.kills = stats->GetEnemiesKilledAmount();
        record_.coins = stats->CoinsEarnedAmount();
    }
    if (const GameManager* game = Watched<GameManager>())
        if (engine::GameObject* tank = game->player.Get())
            if (const auto* model = tank->GetComponent<BaseSoldierModel>())
                record_.health = model->CurrentHP();
}

void LevelWatcher::AfterFrame(float seconds) {
    // A frame that began in the run is run time, whatever the frame did.
    if (state_ == static_cast<int>(GameState::Started)) record_.seconds += seconds;

    engine::World& world = engine::World::Current();
    // Outside the main scene the record stays open with its flags, so an ended run can still be
    // closed at the next load.
    if (world.activeScene().buildIndex() != GameScenes::kMainScene) {
        state_ = -1;
        return;
    }
    // The build index is the same for each load of the main scene; the handle is what tells one
    // load from the next. Closing comes before Open, which wipes the record and money_. A run that
    // had not ended is dropped here.
    if (const int handle = world.activeScene().handle(); handle != sceneHandle_) {
        sceneHandle_ = handle;
        if (open_ && ended_) {
            if (!pressedAtEnd_)
                if (MoneyManager* money = money_.Get()) record_.balance = money->CurrentMoney();
            finished_.push_back(record_);
        }
        Open();
        // Makes the state read below count as a change, even if it equals the one before the load.
        state_ = -1;
    }

    const GameManager* game = Watched<GameManager>();
    const int state = game ? static_cast<int>(game->gameState()) : -1;
    if (state != state_) {
        if (state == static_cast<int>(GameState::Started)) started_ = true;
        // A pause counts once the run has started, on the change into it and not on each paused
        // frame. Started, Paused, Started, Paused, GameFinished gives 2 checkpoints and a win.
        if (state == static_cast<int>(GameState::Paused) && started_) ++record_.checkpoints;
        state_ = state;
        if (Ended(state) && started_ && !ended_) {
            ended_ = true;
            ReadEnd();
        }
    }

    // A purchase is a frame that took money (upgrades and rerolls; nothing else does).
    MoneyManager* money = Watched<MoneyManager>();
    // A manager seen for the first time only sets the starting balance. After that, balances of
    // 100, 60 and 90 on successive frames make one purchase: the drop to 60 counts, the rise does
    // not.
    if (money != money_.Get()) {
        money_ = money;
        if (money) lastMoney_ = money->CurrentMoney();
    } else if (money) {
        const float now = money->CurrentMoney();
        if (now < lastMoney_) ++record_.purchases;
        lastMoney_ = now;
    }
}

// Call only when HasFinished() is true, as front() of an empty deque is undefined. The record is
// copied out before pop_front destroys it.
LevelRecord LevelWatcher::TakeFinished() {
    LevelRecord record = finished_.front();
    finished_.pop_front();
    return record;
}

std::optional<LevelWatcher::InPlay> LevelWatcher::Current() const {
    if (!open_ || !started_) return std::nullopt;
    InPlay now{record_, ended_};
    // After the end, the numbers taken by ReadEnd stand; before it, they are read live into the
    // copy.
    if (!ended_) {
        now.record.won = false;
        if (const MatchStats* stats = Watched<MatchStats>()) {
            now.record.kills = stats->GetEnemiesKilledAmount();
            now.record.coins = stats->CoinsEarnedAmount();
        }
        if (const GameManager* game = Watched<GameManager>())
            if (engine::GameObject* tank = game->player.Get())
                if (const auto* model = tank->GetComponent<BaseSoldierModel>())
                    now.record.health = model->CurrentHP();
    }
    if (!pressedAtEnd_)
        if (MoneyManager* money = money_.Get()) now.record.balance = money->CurrentMoney();
    return now;
}
