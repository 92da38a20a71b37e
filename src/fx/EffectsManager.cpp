/*
 * Keeps a pool of effect copies per type and lends them out on request. Awake builds the pool from
 * effectModels; each RequestEffect overload then gets a copy from Acquire, places it, activates it
 * and passes the extra values to its controller if that has the fitting type. Nothing is handed
 * back explicitly: a copy's active state alone tells whether it is free.
 */
#include "fx/EffectsManager.h"

#include <utility>

#include "fx/EquipedItemFXController.h"
#include "fx/GrassCutFXController.h"
#include "fx/ICoinEffect.h"
#include "fx/ITextEffect.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/DrawnBehaviour.h"
#include "platform/LayoutGroup.h"
#include "platform/Log.h"
#include "platform/Rigidbody.h"

using namespace engine;

namespace {

// The engine's own components sit beside the game's on a template's root (renderers,
// emitters, colliders); the controller is the first component that is none of them.
bool IsEngineComponent(Component* component) {
    return dynamic_cast<Transform*>(component) || dynamic_cast<DrawnBehaviour*>(component) ||
           dynamic_cast<Collider*>(component) || dynamic_cast<Rigidbody*>(component) ||
           dynamic_cast<Camera*>(component) || dynamic_cast<LayoutGroup*>(component);
}

Component* FirstGameComponent(GameObject* object) {
    for (const auto& component : object->components())
        if (!component->IsDestroyed() && !IsEngineComponent(component.get())) return component.get();
    return nullptr;
}

bool IsFloatingText(EffectType type) {
    return type == EffectType::CoinsEarnedText || type == EffectType::SpendMoneyOnItem ||
           type == EffectType::DamageText;
}

}  // namespace

void EffectsManager::Awake() {
    // The pool is built afresh from the list, and the flag set at the end makes later
    // registrations build their own copies.
    spawnedEffects.clear();
    for (const EffectModel& entry : effectModels) BuildPoolOf(entry);
    poolBuilt_ = true;
}

void EffectsManager::RegisterEffect(EffectType type, Template objTemplate) {
    for (const EffectModel& entry : effectModels)
        if (entry.effectType == type) {
            Log::Error("EffectsManager: effect type " + std::to_string(static_cast<int>(type)) +
                       " already has a template; the second one is ignored");
            return;
        }
    EffectModel entry;
    entry.effectType = type;
    entry.objTemplate = std::move(objTemplate);
    effectModels.push_back(std::move(entry));
    // Before Awake the entry only waits in the list. Building it here as well would make its
    // copies twice, because BuildPoolOf replaces the type's list without destroying the earlier
    // copies.
    if (poolBuilt_) BuildPoolOf(effectModels.back());
}

void EffectsManager::BuildPoolOf(const EffectModel& entry) {
    std::vector<EffectModel> copies;
    // A negative count would turn into a huge unsigned size and make reserve throw. With zero or
    // less the type still gets an empty list, which Acquire needs in order to find the type and
    // grow it on demand.
    copies.reserve(effectPerType > 0 ? effectPerType : 0);
    for (int i = 0; i < effectPerType; ++i) copies.push_back(MakeCopy(entry));
    spawnedEffects[entry.effectType] = std::move(copies);
}

EffectModel EffectsManager::MakeCopy(const EffectModel& entry) {
    GameObject* copy = Instantiate(entry.objTemplate, transform());
    // Inactive means free, so a new copy has to start switched off to be available.
    copy->SetActive(false);
    EffectModel model;
    model.effectType = entry.effectType;
    model.obj = copy;
    model.effectController = FirstGameComponent(copy);
    return model;
}

EffectModel* EffectsManager::Acquire(EffectType type) {
    auto found = spawnedEffects.find(type);
    if (found == spawnedEffects.end()) return nullptr;
    // The result points into this vector, so it must be used at once and not stored: a later
    // push_back may move the elements.
    std::vector<EffectModel>& copies = found->second;
    // A copy destroyed along with a parent that a request gave it is skipped, never reused.
    for (EffectModel& effect : copies)
        if (GameObject* obj = effect.obj.Get(); obj && !obj->activeInHierarchy()) return &effect;
    for (const EffectModel& entry : effectModels)
        if (entry.effectType == type) {
            // With three copies all busy, the fourth request adds a fourth copy, which stays in
            // the pool for later use.
            copies.push_back(MakeCopy(entry));
            return &copies.back();
        }
    return nullptr;
}

void EffectsManager::PlaceAndActivate(EffectModel& effect, Vector3 atPos, Vector3 rot, Transform* parent) {
    GameObject* obj = effect.obj.Get();
    obj->transform()->SetPositionAndRotation(atPos, Quat::Euler(rot));
    if (parent) obj->transform()->SetParent(parent, true);
    // Activation comes last, so the copy is already placed and under its new parent when it
    // switches on.
    obj->SetActive(true);
}

GameObject* EffectsManager::RequestEffect(EffectType type, Vector3 atPos, Vector3 rot, Transform* parent,
                                          std::string_view textValue, float value, Transform* targetToMove) {
    EffectModel* effect = Acquire(type);
    if (!effect) return nullptr;
    PlaceAndActivate(*effect, atPos, rot, parent);
    // The text is given after activation. A controller that is missing or does not implement
    // ITextEffect makes the cast null, and the effect plays without text.
    if (!textValue.empty() && IsFloatingText(type))
        if (auto* text = dynamic_cast<ITextEffect*>(effect->effectController.Get()))
            text->InitText(textValue, targetToMove);
    if (value > 0.f && (type == EffectType::Coin || type == EffectType::HitCoin))
        if (auto* coins = dynamic_cast<ICoinEffect*>(effect->effectController.Get()))
            coins->SetEarnings(value);
    return effect->obj.Get();
}

void EffectsManager::RequestEffect(EffectType type, Vector3 atPos, Vector3 rot, int mergeableType,
                                   Transform* parent) {
    EffectModel* effect = Acquire(type);
    if (!effect) return;
    PlaceAndActivate(*effect, atPos, rot, parent);
    if (type == EffectType::EquipedItem)
        if (auto* fx = dynamic_cast<EquipedItemFXController*>(effect->effectController.Get()))
            fx->InitFX(mergeableType);
}

void EffectsManager::RequestEffect(EffectType type, Vector3 atPos, Color color) {
    EffectModel* effect = Acquire(type);
    if (!effect) return;
    GameObject* obj = effect->obj.Get();
    // Skips PlaceAndActivate because a reused copy is meant to keep its rotation and parent from
    // before.
    obj->transform()->SetPosition(atPos);
    obj->SetActive(true);
    if (type == EffectType::GrassCut)
        if (auto* fx = dynamic_cast<GrassCutFXController*>(effect->effectController.Get())) fx->InitFX(color);
}
