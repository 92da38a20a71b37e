/*
 * Builds the objects of the ability feature in code: the superpower templates, the ability card,
 * and the managers with their interface. A template is a name and a builder function that runs
 * later, at instantiation, so the builders hold copies of the tuning they need. BuildAbilities
 * puts the scene part together, with the energy generator first because the superpower row keeps a
 * pointer to it. Without a menu the managers are still created, but have no interface to show.
 */
#include "content/AbilityTemplates.h"

#include <memory>
#include <string>

#include "abilities/AbilitiesManager.h"
#include "abilities/AbilitiesPanelController.h"
#include "abilities/AbilityCard.h"
#include "abilities/AirplaneBomber.h"
#include "abilities/BackupsquadSuperPower.h"
#include "abilities/BulletRainSuperPower.h"
#include "abilities/EnergyGenerator.h"
#include "abilities/FireRateBoostSuperPower.h"
#include "abilities/FireballSuperPower.h"
#include "abilities/NukeSuperPower.h"
#include "abilities/SquadRifle.h"
#include "abilities/SuperPowerBomb.h"
#include "abilities/SuperPowerButton.h"
#include "abilities/SuperPowerMover.h"
#include "abilities/SuperPowersManager.h"
#include "abilities/SuperPowersUIManager.h"
#include "combat/CacheCollidingGameObjects.h"
#include "combat/DamageEnemeisOnTrigger.h"
#include "combat/ExplosiveAmmunition.h"
#include "combat/Move.h"
#include "combat/PlayerWeapons.h"
#include "content/Templates.h"
#include "content/UiWidgets.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/CapsuleCollider.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/Image.h"
#include "platform/LayerMask.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Rigidbody.h"
#include "platform/Slider.h"
#include "platform/SphereCollider.h"
#include "platform/Text.h"
#include "platform/TextAnchor.h"
#include "ui/MenuManager.h"
#include "units/EnemySoldierInitData.h"
#include "units/SoldierController.h"
#include "units/SoldierTierLevelModel.h"

using namespace engine;
using content_ui::Bar;
using content_ui::Label;
using content_ui::Panel;
using content_ui::Widget;

namespace {

// --- interface helpers -------------------------------------------------------------------------

// --- world helpers -----------------------------------------------------------------------------

ParticleSystem* Particles(GameObject& parent, const char* name, const Color& colour, float size, int count,
                          bool playOnAwake, float duration = 0.6f) {
    GameObject* object = GameObject::Create(name, parent.transform());
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->SetPlayOnAwake(playOnAwake);
    particles->SetLoop(false);
    // One duration serves as both the length of the effect and the life of its particles. As they
    // all start at time 0, the default of 0.6 s ends both together.
    particles->SetDuration(duration);
    particles->SetStartColor(colour);
    particles->SetStartSize(size);
    particles->SetStartLifetime(duration);
    particles->SetMaxParticles(count);
    // The burst size equals the particle limit set above, so the whole count can be released at
    // once. The count must fit a 16-bit integer.
    const ParticleBurst burst{0.f, static_cast<int16_t>(count)};
    particles->SetBursts({&burst, 1});
    return particles;
}

// Puts the template behind a pointer to const, so copies of a prefab share one builder and none of
// them can change it for the others.
std::shared_ptr<const Template> Shared(Template t) { return std::make_shared<const Template>(std::move(t)); }

// The jet's shadow sweeping over the road from behind the tank; it goes 5 s after it appears.
SuperPowerPrefab JetShadow() {
    SuperPowerPrefab prefab;
    // Slightly above height 0, because a flat plane lying exactly in another surface flickers.
    prefab.position = {0.f, 0.05f, 0.f};
    prefab.tmpl = Shared(Template{
        "FighterJetShadow", [](GameObject& root) {
            Templates::AddBody(root, "Wings", "plane", Color{0.f, 0.f, 0.f, 0.35f}, {0.5f, 1.f, 0.25f});
            Templates::AddBody(root, "Fuselage", "plane", Color{0.f, 0.f, 0.f, 0.35f}, {0.12f, 1.f, 0.6f});
            // Only the velocity is set, so the lifetime is the mover's default; a change of that
            // default also changes how far the shadow gets at 18 units per second.
            root.AddComponent<SuperPowerMover>()->velocity = {0.f, 0.f, 18.f};
        }});
    return prefab;
}

// --- the superpower templates ------------------------------------------------------------------

SuperPowerPrefab Bomb(const SuperPowerContent& tuning) {
    SuperPowerPrefab prefab;
    // The tuning is captured by value: the parameter is a reference that may be gone by the time
    // the builder runs.
    prefab.tmpl = Shared(Template{
        "Bomb", [tuning](GameObject& root) {
            root.AddComponent<Rigidbody>();
            root.AddComponent<SphereCollider>()->SetRadius(0.3f);
            auto* explosive = root.AddComponent<ExplosiveAmmunition>();
            explosive->explodeOnCollision = false;  // the bomb explodes once, through SuperPowerBomb
            // The reach of the explosion comes from this radius, not from the small collider
            // above, which only gives the falling body its size.
            explosive->aoDRadius = tuning.bombRadius;
            explosive->damage = tuning.bombDamage;
            explosive->detectTargetsAmount = 24;
            explosive->enemyLayerMask = LayerMask::FromLayers({Layers::kEnemy});
            auto* bomb = root.AddComponent<SuperPowerBomb>();
            bomb->body = Templates::AddBody(root, "Body", "capsule", Color{0.2f, 0.22f, 0.2f, 1.f},
                                            {0.3f, 0.5f, 0.3f});
            // The particles do not play on awake, or the blast would show as soon as the bomb
            // appears. SuperPowerBomb is given their object instead.
            bomb->blast =
                Particles(root, "Blast", Color{1.f, 0.55f, 0.15f, 1.f}, 0.9f, 24, false)->gameObject();
        }});
    return prefab;
}

Template AirStrike(const SuperPowerContent& tuning) {
    return Template{"AirplaneBomber", [tuning](GameObject& root) {
                        auto* power = root.AddComponent<AirplaneBomber>();
                        // Made inside the builder, so each air strike object gets a bomb template
                        // of its own. The other powers with a projectile build its template once,
                        // outside, and capture it.
                        power->bombPrefab = Bomb(tuning);
                        power->delayBetweenBombs = tuning.delayBetweenBombs;
                        power->fighterJetShadow = JetShadow();
                    }};
}

Template BulletRain(const SuperPowerContent& tuning) {
    // Built before the power's own template and then captured, so all bullet rain objects share
    // this one tracer template.
    SuperPowerPrefab bullet;
    bullet.tmpl = Shared(Template{"AirplaneBullet", [](GameObject& root) {
                                      Templates::AddBody(root, "Tracer", "cylinder",
                                                         Color{1.f, 0.85f, 0.3f, 1.f}, {0.06f, 0.5f, 0.06f});
                                      auto* mover = root.AddComponent<SuperPowerMover>();
                                      mover->velocity = {0.f, -40.f, 0.f};
                                      // At 40 units per second downwards, a quarter of a second
                                      // lets the tracer fall 10 units before it goes.
                                      mover->lifetime = 0.25f;
                                  }});
    return Template{"BulletRain", [tuning, bullet](GameObject& root) {
                        auto* volume = root.AddComponent<BoxCollider>();
                        // A trigger reports what enters it without pushing anything, so the volume
                        // can sweep through enemies.
                        volume->SetIsTrigger(true);
                        volume->SetSize({tuning.bulletRainWidth, 4.f, 1.5f});
                        // A height of 4 around a centre at 1 makes the box reach from -1 to 3
                        // relative to the root, so targets a little below the root are covered
                        // too.
                        volume->SetCenter({0.f, 1.f, 0.f});
                        auto* power = root.AddComponent<BulletRainSuperPower>();
                        power->increaseDamageForTankMultiplier = tuning.bulletRainTankMultiplier;
                        power->layer = LayerMask::FromLayers({Layers::kEnemy});
                        power->effectDistance = tuning.effectDistance;
                        power->damagePerUnit = tuning.damagePerUnit;
                        power->airplaneBulletPrefab = bullet;
                        // A quarter of the width to each side puts each trail in the middle of its
                        // half of the box. A width of 8 gives x = -2 and x = 2. Their height of -1
                        // is the bottom of the box.
                        const float half = tuning.bulletRainWidth * 0.25f;
                        GameObject* left = GameObject::Create("LeftBulletTrail", root.transform());
                        left->transform()->SetLocalPosition({-half, -1.f, 0.f});
                        GameObject* right = GameObject::Create("RightBulletTrail", root.transform());
                        right->transform()->SetLocalPosition({half, -1.f, 0.f});
                        power->leftBulletTrail = left->transform();
                        power->rightBulletTrail = right->transform();
                        power->fighterJetShadow = JetShadow();
                    }};
}

Template Fireball(const SuperPowerContent& tuning) {
    SuperPowerPrefab ball;
    ball.tmpl =
        Shared(Template{"Fireball", [tuning](GameObject& root) {
                            auto* volume = root.AddComponent<SphereCollider>();
                            volume->SetIsTrigger(true);
                            volume->SetRadius(tuning.fireballRadius);
                            // Raised by half the radius, so part of the volume lies below the
                            // root: a radius of 2 centred at height 1 covers -1 to 3. Low targets
                            // are still touched that way.
                            volume->SetCenter({0.f, tuning.fireballRadius * 0.5f, 0.f});
                            auto* damage = root.AddComponent<DamageEnemeisOnTrigger>();
                            damage->damageAmount = tuning.fireballDamage;
                            damage->increaseDamageForTankMultiplier = tuning.fireballTankMultiplier;
                            damage->enemiesLayer = LayerMask::FromLayers({Layers::kEnemy});
                            root.AddComponent<SuperPowerMover>()->velocity = {0.f, 0.f, tuning.fireballSpeed};
                            // The visible ball is sized from the damage radius, so tuning one
                            // changes both. A radius of 2 gives the core a scale of 1.6 and the
                            // glow 2.08, both centred at height 0.8, which leaves the glow as a
                            // shell around the core.
                            const float d = tuning.fireballRadius * 0.8f;
                            Templates::AddBody(root, "Core", "sphere", Color{1.f, 0.45f, 0.1f, 1.f},
                                               {d, d, d}, {0.f, d * 0.5f, 0.f});
                            Templates::AddBody(root, "Glow", "sphere", Color{1.f, 0.85f, 0.3f, 0.45f},
                                               {d * 1.3f, d * 1.3f, d * 1.3f}, {0.f, d * 0.5f, 0.f});
                        }});
    return Template{"FireballSuperPower", [tuning, ball](GameObject& root) {
                        auto* power = root.AddComponent<FireballSuperPower>();
                        power->fireballPrefab = ball;
                        // The distance belongs to the power, while speed, damage and radius belong
                        // to the ball template it holds; a change to the ball's flight may touch
                        // both builders.
                        power->destroyDistance = tuning.destroyDistance;
                    }};
}

Template Nuke(const SuperPowerContent& tuning) {
    SuperPowerPrefab blast;
    blast.tmpl =
        Shared(Template{"NukeBlast", [tuning](GameObject& root) {
                            auto* particles = root.AddComponent<ParticleSystem>();
                            particles->SetPlayOnAwake(true);
                            particles->SetLoop(false);
                            particles->SetDuration(tuning.nukeDuration);
                            particles->SetStartLifetime(tuning.nukeDuration);
                            particles->SetStartColor(Color{1.f, 0.7f, 0.3f, 1.f});
                            particles->SetStartSize(3.f);
                            // Chosen so that a particle covers the damage radius within its
                            // lifetime: radius 20 over 2 s gives 10 units per second. The content
                            // check keeps the duration at 0.05 s or more, so the division is never
                            // by zero.
                            particles->SetStartSpeed(tuning.nukeRadius / tuning.nukeDuration);
                            particles->SetMaxParticles(80);
                            // As many particles as the limit above allows; raising only one of the
                            // two numbers would not give a denser burst.
                            const ParticleBurst burst{0.f, 80};
                            particles->SetBursts({&burst, 1});
                            auto* explosive = root.AddComponent<ExplosiveAmmunition>();
                            explosive->explodeOnCollision = false;
                            // The explosion is set to come at the start with no delay, while the
                            // particles need the whole duration to spread. Damage is therefore not
                            // timed to the visible edge of the blast.
                            explosive->explodeOnStart = true;
                            explosive->delayExplodeOnStart = 0.f;
                            explosive->aoDRadius = tuning.nukeRadius;
                            explosive->damage = tuning.nukeDamage;
                            explosive->detectTargetsAmount = 128;
                            explosive->enemyLayerMask = LayerMask::FromLayers({Layers::kEnemy});
                            // The flash grows with the damage radius, a radius of 20 giving a
                            // scale of 10. The stem and cap below have fixed sizes and keep them
                            // when the radius is tuned.
                            Templates::AddBody(root, "Flash", "sphere", Color{1.f, 0.95f, 0.8f, 0.6f},
                                               Vector3(tuning.nukeRadius * 0.5f), {0.f, 1.f, 0.f});
                            Templates::AddBody(root, "Stem", "cylinder", Color{0.55f, 0.5f, 0.45f, 0.8f},
                                               {2.f, 8.f, 2.f}, {0.f, 4.f, 0.f});
                            Templates::AddBody(root, "Cap", "sphere", Color{0.8f, 0.55f, 0.35f, 0.9f},
                                               {7.f, 4.f, 7.f}, {0.f, 9.f, 0.f});
                        }});
    // Captures the blast alone, because the tuning is already held by the blast's own builder.
    return Template{"NukeSuperPower", [blast](GameObject& root) {
                        auto* power = root.AddComponent<NukeSuperPower>();
                        power->nukePrefab = blast;
                        power->fighterJetShadow = JetShadow();
                    }};
}

// A friendly rifleman: a combatant of the tank's side (enemies see and shoot it), walking
// with the tank and stopping to fight; it leaves after its lifetime.
SuperPowerPrefab FriendlySoldier(const SuperPowerContent& tuning) {
    SuperPowerPrefab prefab;
    prefab.tmpl =
        Shared(Template{"FriendlySoldier", [tuning](GameObject& root) {
                            root.SetLayer(Layers::kPlayer);
                            auto* collider = root.AddComponent<CapsuleCollider>();
                            collider->SetRadius(0.3f);
                            collider->SetHeight(1.4f);
                            // Half the height, so the capsule stands on the root's origin and the
                            // soldier can be placed by its feet. The body below uses the same 1.4
                            // and 0.7 and has to follow if these change.
                            collider->SetCenter({0.f, 0.7f, 0.f});
                            // The visible parts get an object of their own, so that the tier entry
                            // below can refer to them without the collider and the behaviours on
                            // the root.
                            GameObject* model = GameObject::Create("Model", root.transform());
                            Templates::AddBody(*model, "Body", "capsule", Color{0.25f, 0.55f, 0.95f, 1.f},
                                               {0.5f, 1.4f, 0.5f}, {0.f, 0.7f, 0.f});
                            Templates::AddBody(*model, "Rifle", "cube", Color{0.15f, 0.15f, 0.15f, 1.f},
                                               {0.08f, 0.08f, 0.6f}, {0.2f, 0.9f, 0.3f});
                            auto* soldier = root.AddComponent<SoldierController>();
                            soldier->enemyLM = LayerMask::FromLayers({Layers::kEnemy});
                            SoldierTierLevelModel tier;
                            tier.obj = model;
                            // A single tier, so the soldier has one model and no stronger look to
                            // change to.
                            soldier->soldierTierLevelModels = {tier};

                            // A separate object, because the scanner needs another layer than the
                            // soldier and a trigger volume that is not part of its solid body.
                            GameObject* scanner = GameObject::Create("Scanner", root.transform());
                            scanner->SetLayer(Layers::kPlayerScanner);
                            auto* volume = scanner->AddComponent<SphereCollider>();
                            volume->SetIsTrigger(true);
                            // The same range goes to the rifle below. With different values the
                            // soldier could halt for enemies it cannot hit, or walk on past ones
                            // it can.
                            volume->SetRadius(tuning.soldierRange);
                            auto* cache = scanner->AddComponent<CacheCollidingGameObjects>();
                            cache->filterLayer = LayerMask::FromLayers({Layers::kEnemy});
                            // The weapon set only sets the soldier up (no weapons): its rifle fires on its
                            // own.
                            auto* weapons = root.AddComponent<PlayerWeapons>();
                            weapons->enemyScanner = cache;
                            // PlayerWeapons::Start hands this health to the soldier when it
                            // initialises it. Without the record the soldier would get the default
                            // health in place of the tuned one.
                            weapons->enemySoldierInitData = std::make_shared<const EnemySoldierInitData>(
                                EnemySoldierInitData{tuning.soldierHealth, 1.f});
                            auto* mover = root.AddComponent<Move>();
                            mover->moveSpeed = tuning.soldierMoveSpeed;
                            // The mover and the weapon set share one scanner, so both go by the
                            // same enemies in range.
                            mover->gameobjectScanner = cache;
                            auto* rifle = root.AddComponent<SquadRifle>();
                            rifle->damage = tuning.soldierDamage;
                            rifle->fireInterval = tuning.soldierFireInterval;
                            rifle->range = tuning.soldierRange;
                            rifle->lifetime = tuning.soldierLifetime;
                            rifle->enemyLayer = LayerMask::FromLayers({Layers::kEnemy});
                        }});
    return prefab;
}

Template BackupSquad(const SuperPowerContent& tuning) {
    // Built once and captured, so every squad object spawns from the same soldier template.
    const SuperPowerPrefab soldier = FriendlySoldier(tuning);
    return Template{"BackupSquad", [tuning, soldier](GameObject& root) {
                        auto* power = root.AddComponent<BackupsquadSuperPower>();
                        power->friendlySoldierPrefab = soldier;
                        power->friendliesSpawnAmount = tuning.friendliesSpawnAmount;
                    }};
}

Template FireRateBoost() {
    // Takes no tuning: the content reader asks only that its section is present and reads no
    // values from it.
    return Template{"FireRateBoost", [](GameObject& root) { root.AddComponent<FireRateBoostSuperPower>(); }};
}

// --- the managers and their interface ----------------------------------------------------------

// The menu's battle view (play, reroll): the energy upgrade sits in its free corner.
Transform* BattleView(MenuManager& menu) {
    if (!menu.menuPanel) return nullptr;
    // Found by object name, so these two names must match those the menu was built with. If one is
    // missing the result is null, and the upgrade button is left out without an error.
    Transform* views = menu.menuPanel->transform()->Find("Views");
    return views ? views->Find("BATTLE") : nullptr;
}

EnergyGenerator* BuildEnergyGenerator(const EnergyContent& energy, MenuManager* menu) {
    auto* generator = GameObject::Create("EnergyGenerator")->AddComponent<EnergyGenerator>();
    generator->timeToProduce = energy.timeToProduce;
    generator->energyUpgradeData = energy.energyUpgradeData;
    Transform* battle = menu ? BattleView(*menu) : nullptr;
    // The generator already has its production time and upgrades at this point, so it can work
    // without a view; its texts and button simply stay unset.
    if (!battle) return generator;
    // Right of PLAY as REROLL is left of it, the price inside with a coin.
    GameObject* object = Widget("EnergyUpgrade", battle, {1.f, 0.f}, {-160.f, 150.f}, {250.f, 170.f});
    object->AddComponent<Image>()->SetColor(Color{0.04f, 0.38f, 0.55f, 1.f});
    object->AddComponent<CanvasGroup>();
    auto* button = object->AddComponent<Button>();
    Label("Label", object->transform(), {0.5f, 0.5f}, {0.f, 48.f}, {240.f, 56.f}, 40.f, "ENERGY");
    // The text starts empty. The generator gets the label, as it does the price label below,
    // because both values change with its upgrades.
    generator->energyProductionPerSecond =
        Label("Rate", object->transform(), {0.5f, 0.5f}, {0.f, 6.f}, {240.f, 44.f}, 36.f, "");
    GameObject* coin = Widget("Coin", object->transform(), {0.5f, 0.f}, {-45.f, 38.f}, {44.f, 44.f});
    coin->AddComponent<Image>()->SetSprite("coin");
    generator->energyCostText =
        Label("Cost", object->transform(), {0.5f, 0.f}, {25.f, 38.f}, {140.f, 56.f}, 40.f, "");
    generator->energyUpgradeButton = button;
    // The handler keeps a Ref and not a plain pointer, because the button hangs in the menu and
    // may outlive the generator. A click after that finds nothing and does nothing.
    const Ref<EnergyGenerator> target(generator);
    button->onClick.Add([target] {
        if (EnergyGenerator* g = target.Get()) g->UpgradeGenerator();
    });
    return generator;
}

std::shared_ptr<const AbilitiesScriptableObject> Catalogue(const AbilitiesFileContent& file) {
    auto catalogue = std::make_shared<AbilitiesScriptableObject>();
    for (const AbilityEntryContent& entry : file.abilities) {
        AbilitySettings settings;
        settings.rarity = entry.rarity;
        settings.abilityType = entry.abilityType;
        settings.icon = entry.icon;
        settings.title = entry.title;
        settings.SetFullDescription(entry.description);
        settings.energyConsumption = entry.energyConsumption;
        // The one setting that does not come from the file: it is looked up in code by the ability
        // type, so a new type needs a modifier there as well as an entry in the file.
        settings.settingsModifierScript = ModifierFor(entry.abilityType);
        settings.delayBetweenActivation = entry.delayBetweenActivation;
        catalogue->abilities.push_back(std::move(settings));
    }
    // Handed out as a pointer to const, so the catalogue stays as it was loaded for everyone who
    // shares it.
    return catalogue;
}

// One ability card: the whole card takes the tap where it is drawn.
std::shared_ptr<const Template> CardTemplate() {
    return Shared(Template{
        "AbilityCard",
        [](GameObject& root) {
            // The root has a RectTransform because the template is marked as an interface root at
            // its end; without that mark there would be nothing to resize here.
            root.GetComponent<RectTransform>()->SetSizeDelta({320.f, 480.f});
            Transform* t = root.transform();
            // A narrow rim, so that the row's spacing leaves a gap between the glows.
            GameObject* glow = Widget("Glow", t, {0.5f, 0.5f}, {0.f, 0.f}, {340.f, 500.f});
            auto* card = root.AddComponent<AbilityCard>();
            card->backgroundGlow = glow->AddComponent<Image>();
            GameObject* background = Widget("Background", t, {0.5f, 0.5f}, {0.f, 0.f}, {320.f, 480.f});
            card->backgroundImage = background->AddComponent<Image>();
            GameObject* titleBack = Widget("TitleBackground", t, {0.5f, 1.f}, {0.f, -60.f}, {312.f, 80.f});
            card->titleBackground = titleBack->AddComponent<Image>();
            // One line for the longest name ("BACKUP SQUAD", about 300 wide as the page draws it).
            card->titleTMP =
                Label("Title", titleBack->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {312.f, 76.f}, 36.f, "");
            // The icon just under the title leaves the description five lines (the longest,
            // Bullet Rain's, at the 12 CSS px of a 360 px phone) with a margin above the edge.
            GameObject* icon = Widget("Icon", t, {0.5f, 0.5f}, {0.f, 77.f}, {110.f, 110.f});
            card->iconImg = icon->AddComponent<Image>();
            // Measured from the card's lower edge, with positions taken as centres, the
            // description covers 22 to 254, the icon 262 to 372 and the title bar 380 to 460. The
            // gaps are only 8 units, so making one part taller means moving the others.
            card->descriptionTMP =
                Label("Description", t, {0.5f, 0.f}, {0.f, 138.f}, {300.f, 232.f}, 36.f, "");
            // A transparent face over the card: the button, drawn last so it takes the press.
            GameObject* face = Widget("Tap", t, {0.5f, 0.5f}, {0.f, 0.f}, {320.f, 480.f});
            // Fully transparent, so the card shows through, yet still an image across the whole
            // card that gives the button its area to press.
            face->AddComponent<Image>()->SetColor(Color{1.f, 1.f, 1.f, 0.f});
            card->button = face->AddComponent<Button>();
            // One opaque colour and one translucent glow per rarity. They are stored on the card,
            // since the template is built before it is known which ability a card will offer.
            card->commonColor = Color{0.16f, 0.4f, 0.22f, 1.f};
            card->commonGlowColor = Color{0.5f, 0.9f, 0.55f, 0.6f};
            card->rareColor = Color{0.15f, 0.3f, 0.7f, 1.f};
            card->rareGlowColor = Color{0.45f, 0.7f, 1.f, 0.7f};
            card->epicColor = Color{0.45f, 0.15f, 0.65f, 1.f};
            card->epicGlowColor = Color{0.95f, 0.6f, 1.f, 0.8f};
        },
        /*uiRoot=*/true});
}

AbilitiesManager* BuildAbilitiesManager(const AbilitiesFileContent& file, Transform* canvas) {
    auto* manager = GameObject::Create("AbilitiesManager")->AddComponent<AbilitiesManager>();
    manager->epicProbability = file.epicProbability;
    manager->rareProbability = file.rareProbability;
    manager->abilitiesSettings = Catalogue(file);
    // Called by hand once the probabilities and the catalogue are in place; any earlier and it
    // would look at default values.
    manager->OnValidate();
    // Without a canvas the manager keeps its settings but gets no panel, labels or cards.
    if (!canvas) return manager;

    // Built inactive, so the card panel draws its first offer only when a chest opens it.
    GameObject* layer = Panel("AbilitiesCanvas", canvas);
    layer->SetActive(false);
    // The world stays lit as in play under a faint tint, which also keeps presses off the deck
    // and the superpower buttons; heading and cards share one solid band across the screen,
    // low on it, under the thumb and below the tank that the paused camera shows in the middle
    // (clear of it from 390 x 844 on; a shorter phone's band reaches its tracks).
    layer->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.2f});
    GameObject* band = CreateUIObject("Band", layer->transform());
    auto* bandRect = band->GetComponent<RectTransform>();
    // The anchors span the parent's full width, so the zero width set next means no difference
    // from it and the band fits any screen. The height is fixed.
    bandRect->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    bandRect->SetSizeDelta({0.f, 780.f});
    // With 430 as its centre and 780 as its height, the band covers 40 to 820 above the lower
    // edge. The heading ends at 815 and the card panel starts at 100, so both lie inside; moving
    // one of them means checking the band again.
    bandRect->SetAnchoredPosition({0.f, 430.f});
    band->AddComponent<Image>()->SetColor(Color{0.1f, 0.12f, 0.18f, 0.97f});
    // Added to the layer after the band, so that it is drawn over it; the same holds for the level
    // display and the card panel.
    Label("Heading", layer->transform(), {0.5f, 0.f}, {0.f, 760.f}, {900.f, 110.f}, 72.f,
          "CHOOSE AN ABILITY");
    GameObject* level = Widget("AbilityLevel", layer->transform(), {0.5f, 0.f}, {0.f, 672.f}, {400.f, 60.f});
    manager->abilityLevelTMP =
        Label("Level", level->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 60.f}, 36.f, "");
    manager->abilityLevelProgressBar = Bar("Bar", level->transform(), {0.5f, 0.f}, {0.f, -10.f},
                                           {300.f, 12.f}, Color{0.9f, 0.8f, 0.3f, 1.f});

    GameObject* panel =
        Widget("SelectingAbilityPanel", layer->transform(), {0.5f, 0.f}, {0.f, 360.f}, {1040.f, 520.f});
    auto* row = panel->AddComponent<HorizontalLayoutGroup>();
    // Three cards of 320 and two gaps of 40 make 1040, the width of the panel. A wider card or gap
    // needs a wider panel.
    row->SetSpacing(40.f);  // three cards and their gaps fill the panel
    row->SetChildAlignment(TextAnchor::MiddleCenter);
    auto* cards = panel->AddComponent<AbilitiesPanelController>();
    cards->abilityCardTemplate = CardTemplate();
    // The first card comes from the same template that the controller holds, so it looks like any
    // card made from it later.
    cards->baseAbilityCard = Instantiate(*cards->abilityCardTemplate, panel->transform());
    // The manager gets both the layer and the panel inside it. The layer is the one that was
    // switched off, and activating the panel alone would show nothing while its parent is
    // inactive.
    manager->abilitiesCanvas = layer;
    manager->selectingAbilityPanel = panel;
    return manager;
}

SuperPowersUIManager* BuildSuperPowerRow(int buttonCount, EnergyGenerator* generator, MenuManager* menu) {
    // The row lives in the play panel and so appears and disappears with it. When the menu or that
    // panel is missing the result is null, which BuildAbilities passes on to the superpowers
    // manager.
    GameObject* host = menu && menu->gamePlayPanel ? menu->gamePlayPanel.Get() : nullptr;
    if (!host) return nullptr;
    GameObject* row = Widget("SuperPowers", host->transform(), {0.5f, 0.f}, {0.f, 260.f}, {1000.f, 420.f});
    auto* ui = row->AddComponent<SuperPowersUIManager>();
    ui->energyGenerator = generator;

    GameObject* energy = Widget("Energy", row->transform(), {0.f, 1.f}, {110.f, -60.f}, {200.f, 100.f});
    energy->AddComponent<Image>()->SetColor(Color{0.f, 0.f, 0.f, 0.5f});
    GameObject* timer = Widget("Timer", energy->transform(), {0.f, 0.5f}, {50.f, 0.f}, {80.f, 80.f});
    auto* fill = timer->AddComponent<Image>();
    fill->SetSprite("energy");
    fill->SetColor(Color{0.3f, 0.85f, 1.f, 1.f});
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Radial360);
    // Starts empty, so that the timer shows no progress before any energy has been produced.
    fill->SetFillAmount(0.f);
    ui->energyImageTimer = fill;
    ui->energyAmount =
        Label("Amount", energy->transform(), {0.5f, 0.5f}, {40.f, 0.f}, {110.f, 90.f}, 60.f, "0");

    const float spacing = 240.f;
    for (int i = 0; i < buttonCount; ++i) {
        // Centres the buttons on the row for any count: three stand at -240, 0 and 240, two at
        // -120 and 120. A button is 200 wide, so the spacing of 240 leaves 40 between neighbours.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(buttonCount - 1)) * spacing;
        GameObject* object =
            Widget("SuperPowerButton", row->transform(), {0.5f, 0.f}, {x, 110.f}, {200.f, 200.f});
        // The cooldown overlay is the first child, over everything else of the button.
        GameObject* overlay =
            Widget("Cooldown", object->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f});
        auto* shade = overlay->AddComponent<Image>();
        shade->SetColor(Color{0.f, 0.f, 0.f, 0.6f});
        // A radial fill like the energy timer's, so the shade can shrink around the button as the
        // wait runs down. It is inactive at first, since a fresh button has nothing to wait for.
        shade->SetType(Image::Type::Filled);
        shade->SetFillMethod(Image::FillMethod::Radial360);
        overlay->SetActive(false);
        object->AddComponent<Image>()->SetColor(Color{0.72f, 0.3f, 0.f, 1.f});
        auto* button = object->AddComponent<SuperPowerButton>();
        // The link goes both ways: the button knows its row, and the row lists the button below.
        button->superPowersUIManager = ui;
        button->btn = object->AddComponent<Button>();
        GameObject* icon = Widget("Icon", object->transform(), {0.5f, 0.5f}, {0.f, 15.f}, {130.f, 130.f});
        button->icon = icon->AddComponent<Image>();
        button->energyConsumeAmountTxt =
            Label("Price", object->transform(), {0.5f, 0.f}, {0.f, 30.f}, {180.f, 50.f}, 40.f, "");
        // Every slot is built in advance but hidden, so an unused one takes no presses. The list
        // keeps them from left to right, index 0 being the leftmost.
        object->SetActive(false);
        ui->buttons.push_back(button);
    }
    return ui;
}

}  // namespace

// Pairs each ability type with the template that carries it out. The builders copy the tuning, so
// the result stays usable after the content is gone. A new type needs a row here besides its entry
// and section in the abilities file.
std::vector<SuperPowerTemplate> AbilityTemplates::SuperPowers(const SuperPowerContent& tuning) {
    return {
        {AbilityType::AirplaneBomber, Shared(AirStrike(tuning))},
        {AbilityType::BulletRain, Shared(BulletRain(tuning))},
        {AbilityType::Fireball, Shared(Fireball(tuning))},
        {AbilityType::Nuke, Shared(Nuke(tuning))},
        {AbilityType::BackupSquad, Shared(BackupSquad(tuning))},
        {AbilityType::FirerateBooster, Shared(FireRateBoost())},
    };
}

// Builds a new template on each call; it is equal to the one the abilities manager uses, but not
// the same object.
std::shared_ptr<const Template> AbilityTemplates::AbilityCard() { return CardTemplate(); }

void AbilityTemplates::BuildAbilities(const GameContent& content, MenuManager* menu) {
    EnergyGenerator* generator = BuildEnergyGenerator(content.abilities.energy, menu);
    const AbilitiesFileContent& file = content.abilities.abilities;
    // May be null when there is no play panel. The superpowers manager below is created all the
    // same and still receives its templates.
    SuperPowersUIManager* ui = BuildSuperPowerRow(file.superPowerButtons, generator, menu);
    auto* superPowers = GameObject::Create("SuperPowersManager")->AddComponent<SuperPowersManager>();
    superPowers->superPowersUIManager = ui;
    superPowers->superPowers = SuperPowers(file.superPowers);
    // The card layer hangs directly from the menu's object and not from the play panel, so it does
    // not depend on that panel being shown.
    BuildAbilitiesManager(file, menu ? menu->gameObject()->transform() : nullptr);
}
