#include "content/AbilityTemplates.h"

#include "abilities/EnergyGenerator.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/TextAnchor.h"
#include "ui/MenuManager.h"

using namespace engine;

namespace {

GameObject* Widget(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* object = CreateUIObject(name, parent);
    auto* rect = object->GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
            std::string_view text) {
    GameObject* object = Widget(name, parent, anchor, position, size);
    auto* label = object->AddComponent<Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetText(text);
    return label;
}

// The menu's battle view (play, reroll): the energy upgrade sits in its free corner.
Transform* BattleView(MenuManager& menu) {
    if (!menu.menuPanel) return nullptr;
    Transform* views = menu.menuPanel->transform()->Find("Views");
    return views ? views->Find("BATTLE") : nullptr;
}

void BuildEnergyGenerator(const EnergyContent& energy, MenuManager* menu) {
    auto* generator = GameObject::Create("EnergyGenerator")->AddComponent<EnergyGenerator>();
    generator->timeToProduce = energy.timeToProduce;
    generator->energyUpgradeData = energy.energyUpgradeData;
    Transform* battle = menu ? BattleView(*menu) : nullptr;
    if (!battle) return;
    GameObject* object = Widget("EnergyUpgrade", battle, {1.f, 0.f}, {-190.f, 140.f}, {300.f, 150.f});
    object->AddComponent<Image>()->SetColor(Color{0.15f, 0.65f, 0.85f, 1.f});
    object->AddComponent<CanvasGroup>();
    auto* button = object->AddComponent<Button>();
    Label("Label", object->transform(), {0.5f, 0.5f}, {0.f, 15.f}, {290.f, 70.f}, 44.f, "ENERGY");
    generator->energyProductionPerSecond =
        Label("Rate", object->transform(), {0.5f, 0.5f}, {0.f, -40.f}, {290.f, 50.f}, 34.f, "");
    generator->energyCostText =
        Label("Cost", object->transform(), {0.5f, 0.f}, {0.f, -40.f}, {280.f, 70.f}, 44.f, "");
    generator->energyUpgradeButton = button;
    const Ref<EnergyGenerator> target(generator);
    button->onClick.Add([target] {
        if (EnergyGenerator* g = target.Get()) g->UpgradeGenerator();
    });
}

}  // namespace

void AbilityTemplates::BuildAbilities(const GameContent& content, GameObject* /*tank*/) {
    MenuManager* menu = FindObjectOfType<MenuManager>();
    BuildEnergyGenerator(content.abilities.energy, menu);
}
