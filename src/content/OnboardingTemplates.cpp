/*
 * Builds the tutorial overlay and turns the configured sequences into onboarding objects bound to
 * live menu elements. BuildOnboarding makes the overlay first, then gathers the menu's controllers
 * into a MenuElements lookup, through which each step's target becomes a concrete transform and
 * button. Each sequence yields one object holding both the onboard and the starter that launches
 * it by index. Targets are resolved once, during the build, so the menu and its tabs must already
 * exist. The guide for the first merges is separate and is wired straight from the menu manager.
 */
#include "content/OnboardingTemplates.h"

#include <memory>

#include "board/WeaponSpawner.h"
#include "content/UiWidgets.h"
#include "economy/TankUpgradeView.h"
#include "economy/WeaponUpgradeView.h"
#include "onboarding/FirstMergesOnboard.h"
#include "onboarding/MainMenuOnboards.h"
#include "onboarding/MenuOnboardStarter.h"
#include "onboarding/MultiStepOnboard.h"
#include "onboarding/OnboardingManager.h"
#include "onboarding/TapMaskCutout.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "ui/BottomMenuController.h"
#include "ui/MenuManager.h"

using namespace engine;
using content_ui::Label;
using content_ui::Widget;

namespace {

// Over the menu, under the settings panel.
constexpr int kOnboardingCanvasOrder = 20;

// An empty sprite name leaves the sprite unset, so only the colour is given. With catchesPresses
// false the image is no raycast target, and a press goes through to whatever lies beneath it.
Image* Picture(GameObject* object, const Color& colour, std::string_view sprite, bool catchesPresses) {
    auto* image = object->AddComponent<Image>();
    image->SetColor(colour);
    if (!sprite.empty()) image->SetSprite(sprite);
    image->SetRaycastTarget(catchesPresses);
    return image;
}

// Any of these pointers may be null. Find then answers with a pair of nulls instead of failing, so
// callers test the first member before using it.
struct MenuElements {
    BottomMenuController* tabs = nullptr;
    MenuManager* menu = nullptr;
    TankUpgradeView* tank = nullptr;
    WeaponUpgradeView* weapons = nullptr;

    // The element and the button that completes a step on it (none for a container).
    std::pair<Transform*, Button*> Find(OnboardingTarget target) const {
        // The index is checked against the list before use, so a menu with fewer tabs, or a tab
        // without a button, gives an empty pair. With three tabs, for instance, index 3 finds
        // nothing.
        const auto tab = [&](std::size_t i) -> std::pair<Transform*, Button*> {
            if (!tabs || i >= tabs->menuTabModels.size() || !tabs->menuTabModels[i].tabButton) return {};
            Button* b = tabs->menuTabModels[i].tabButton.Get();
            return {b->transform(), b};
        };
        const auto button = [](Button* b) -> std::pair<Transform*, Button*> {
            return b ? std::pair<Transform*, Button*>{b->transform(), b} : std::pair<Transform*, Button*>{};
        };
        switch (target) {
            case OnboardingTarget::PlayButton:
                return button(menu ? menu->startGameBtn.Get() : nullptr);
            case OnboardingTarget::RerollButton:
                return button(menu ? menu->rerollBtn.Get() : nullptr);
            case OnboardingTarget::BattleTab:
                // The numbers are positions in menuTabModels: 1 weapons, 2 battle, 3 tank.
                // Reordering the tabs means changing these and the unlockedTab values set in
                // BuildOnboarding, which use the same positions.
                return tab(2);
            case OnboardingTarget::WeaponsTab:
                return tab(1);
            case OnboardingTarget::TankTab:
                return tab(3);
            case OnboardingTarget::TankUpgradeButton:
                return button(tank ? tank->tankUpgradeButton.Get() : nullptr);
            case OnboardingTarget::WeaponCards:
                // The container is not pressed as a whole, so the button is null. BuildOnboarding
                // also takes its weapons parent through Find and uses only the transform.
                return {weapons ? weapons->weaponUpgradeCardContainer.Get() : nullptr, nullptr};
        }
        // Reached only by a target value that has no case above.
        return {};
    }
};

// Siblings are created back to front: backdrop, ring, panel, hand. The ring therefore draws over
// the dim, and the hand over everything else on this canvas.
OnboardingManager* BuildOverlay(const OnboardingContent& content) {
    GameObject* canvasObject = CreateUIObject("OnboardingCanvas", nullptr);
    canvasObject->AddComponent<Canvas>()->SetSortingOrder(kOnboardingCanvasOrder);
    Transform* canvas = canvasObject->transform();

    GameObject* backdrop = CreateUIObject("OnboardingBG", canvas);
    auto* cutout = backdrop->AddComponent<TapMaskCutout>();
    // The dim is the group's: its overlapping blockers are opaque and show as one.
    backdrop->AddComponent<CanvasGroup>()->SetAlpha(0.55f);
    for (std::size_t i = 0; i < cutout->blockers.size(); ++i) {
        GameObject* blocker = CreateUIObject("Blocker", backdrop->transform());
        // Opaque black, since the group supplies the transparency. At 0.55 on each blocker
        // instead, an overlap of two would darken to 1 - 0.45 × 0.45, about 0.80, and show as a
        // seam. The content decides whether the blockers also stop presses outside the ring.
        Picture(blocker, Color{0.f, 0.f, 0.f, 1.f}, "", content.blockOutsideMask);
        cutout->blockers[i] = blocker->GetComponent<RectTransform>();
    }
    GameObject* mask =
        Widget("TapMask", canvas, {0.5f, 0.5f}, {0.f, 0.f}, {content.tapMaskSize.x, content.tapMaskSize.y});
    // See-through: the piece or button it rings must stay readable under it.
    Picture(mask, Color{1.f, 0.85f, 0.25f, 0.35f}, "tap_mask", false);
    // The cutout and the manager hold the same rectangle, so moving the ring through one is seen
    // by the other.
    cutout->tapMask = mask->GetComponent<RectTransform>();

    GameObject* panel = Widget("OnboardingPanel", canvas, {0.5f, 1.f}, {0.f, -330.f}, {960.f, 200.f});
    Picture(panel, Color{0.08f, 0.1f, 0.16f, 0.92f}, "", false);
    panel->AddComponent<Animator>()->AddParameter("OnboardingStep", Animator::ParameterType::Int);
    Text* text = Label("Guidance", panel->transform(), {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 180.f}, 56.f, "");

    GameObject* hand = Widget("Hand", canvas, {0.5f, 0.5f}, {0.f, 0.f}, {140.f, 140.f});
    // No raycast target, or the hand would swallow the very tap it points at.
    Picture(hand, Color{1.f, 1.f, 1.f, 1.f}, "hand", false);

    // On its own object: the canvas goes off between steps, the manager must not.
    auto* manager = GameObject::Create("OnboardingManager")->AddComponent<OnboardingManager>();
    manager->mainCanvasRect = canvasObject->GetComponent<RectTransform>();
    manager->onboardingPanel = panel;
    manager->onboardingPurchaseBG = backdrop;
    manager->tapMaskRectTr = mask->GetComponent<RectTransform>();
    manager->onboardingGuidanceTMP = text;
    manager->tapToHandTutorialTr = hand->transform();
    manager->tapToPosOffset = content.tapToPosOffset;

    // Each part is switched off by itself as well as the canvas, so activating the canvas alone
    // shows none of them.
    panel->SetActive(false);
    backdrop->SetActive(false);
    mask->SetActive(false);
    hand->SetActive(false);
    canvasObject->SetActive(false);
    return manager;
}

}  // namespace

void OnboardingTemplates::BuildOnboarding(const GameContent& content, MenuManager& menuManager) {
    BuildOverlay(content.onboarding);

    MenuElements menu;
    menu.menu = &menuManager;
    // Without a panel the tabs, tank and weapons stay null and their targets resolve to nothing.
    // The play and reroll buttons are still found, as they come from the manager itself.
    if (menu.menu->menuPanel) {
        GameObject* panel = menu.menu->menuPanel.Get();
        // The argument true includes inactive children, so pages that are hidden during the build
        // are found too.
        menu.tabs = panel->GetComponentInChildren<BottomMenuController>(true);
        menu.tank = panel->GetComponentInChildren<TankUpgradeView>(true);
        menu.weapons = panel->GetComponentInChildren<WeaponUpgradeView>(true);
    }

    GameObject* root = GameObject::Create("MainMenuOnboards");
    root->SetActive(false);  // the list is complete before the singleton wakes
    auto* onboards = root->AddComponent<MainMenuOnboards>();
    for (std::size_t i = 0; i < content.onboarding.sequences.size(); ++i) {
        const OnboardingSequenceContent& sequence = content.onboarding.sequences[i];
        GameObject* object = GameObject::Create("Onboard_" + std::to_string(i), root->transform());
        auto* onboard = object->AddComponent<MultiStepOnboard>();
        // Started by its starter through MainMenuOnboards, not by its own start.
        onboard->SetEnabled(false);
        for (const OnboardingStepContent& stepContent : sequence.steps) {
            auto step = std::make_shared<OnboardingStep>();
            step->Message = stepContent.message;
            // A target that is not found still produces a step, with null element and button, so
            // the number and order of steps match the content.
            const auto [element, button] = menu.Find(stepContent.target);
            step->Transform = element;
            step->stepDoneButton = button;
            onboard->allSteps.push_back(step);
        }
        if (sequence.hasParentOfWeapons)
            if (Transform* container = menu.Find(sequence.parentOfWeapons).first)
                onboard->parentOfWeapons = container->gameObject();
        // Every sequence adds exactly one entry, so its position equals i, the index its starter
        // is given below. Skipping a sequence here would make later starters launch the wrong one.
        onboards->onboards.emplace_back(onboard);

        // Only the onboard component was disabled, not its object, so the starter beside it can
        // still run.
        auto* starter = object->AddComponent<MenuOnboardStarter>();
        starter->onboardIndex = static_cast<int>(i);
        starter->tabs = menu.tabs;
        // Every start value other than TankTabUnlocked takes the weapon lesson, so a new kind of
        // start needs its own branch.
        if (sequence.start == OnboardingStart::TankTabUnlocked) {
            starter->lesson = MenuOnboardStarter::Lesson::TankUpgrade;
            starter->unlockedTab = 3;
            if (menu.tank) starter->tankUpgrade = menu.tank->tankUpgrade;
        } else {
            starter->lesson = MenuOnboardStarter::Lesson::WeaponUpgrade;
            starter->unlockedTab = 1;
            // The empty check must come first, because front() on an empty vector is undefined.
            // Without a card, firstCardType keeps its default.
            if (menu.weapons && !menu.weapons->weaponsCardToSpawn.empty())
                starter->firstCardType = menu.weapons->weaponsCardToSpawn.front();
        }
    }
    root->SetActive(true);

    // Created active and outside the root above, so its fields are filled only after the component
    // is added. Nothing it does while being added can rely on them.
    auto* guide = GameObject::Create("FirstMergesOnboard")->AddComponent<FirstMergesOnboard>();
    guide->spawner = menu.menu->weaponSpawner;
    guide->playButton = menu.menu->startGameBtn;
    guide->continueButton = menu.menu->startFromCheckpointBtn;
    guide->attachMessage = content.onboarding.firstMergesAttach;
    guide->attachMergedMessage = content.onboarding.firstMergesAttachMerged;
    guide->playMessage = content.onboarding.firstMergesPlay;
    guide->continueMessage = content.onboarding.firstMergesContinue;
}
