#pragma once
// Plays short visual effects (particle bursts, floating texts) by type at a world position.
// On creation it makes `effectPerType` inactive copies of every authored template; a
// request takes the first copy that is not active in the hierarchy, places and activates
// it, and configures its controller. A copy is free again once the effect has deactivated
// its own object. Copies are never destroyed; when all copies of a type are busy the pool
// grows by one. Once the pool is warm, a request allocates nothing.
//
// Authoring: fill `effectModels` before the manager wakes (in a scene build, or on an
// inactive object), or call RegisterEffect, which also builds the copies of a type added
// after the pool was made.
#include <map>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "fx/EffectModel.h"
#include "fx/EffectType.h"
#include "platform/Maths.h"
#include "platform/Transform.h"
#include "platform/World.h"

class EffectsManager : public MonoSingleton<EffectsManager> {
public:
    static constexpr const char* kTypeName = "EffectsManager";

    // --- authored ----------------------------------------------------------------------
    int effectPerType = 3;
    // One entry per type that the scene can play; each type at most once.
    std::vector<EffectModel> effectModels;
    // The pool: for each authored type, its copies in order of creation.
    std::map<EffectType, std::vector<EffectModel>> spawnedEffects;

    // Adds the authored entry of a type. A type that already has an entry is refused with an
    // error in the log. After the pool was built, the type's copies are made at once.
    void RegisterEffect(EffectType type, engine::Template objTemplate);

    // --- requests (never fail visibly; a type without an entry is ignored) -------------
    // The general form. `parent` null keeps the copy's current parent; `textValue` is shown
    // by the floating texts; `value` above 0 is the coin earnings; `targetToMove` is where a
    // floating text flies (null: it drifts up). Returns the copy shown (null: none).
    engine::GameObject* RequestEffect(EffectType type, engine::Vector3 atPos, engine::Vector3 rot,
                                      engine::Transform* parent, std::string_view textValue, float value,
                                      engine::Transform* targetToMove);
    // Also tints EquipedItem white.
    void RequestEffect(EffectType type, engine::Vector3 atPos, engine::Vector3 rot, int mergeableType,
                       engine::Transform* parent);
    // Position only: rotation and parent stay as they are. Tints GrassCut.
    void RequestEffect(EffectType type, engine::Vector3 atPos, engine::Color color);

    // --- hooks ---------------------------------------------------------------------------
    // Its own creation step: builds the pool. The manager is registered by its first lookup.
    void Awake();

private:
    // The first free copy of the type, growing the pool when all are busy; null when the
    // type has no entry.
    EffectModel* Acquire(EffectType type);
    EffectModel MakeCopy(const EffectModel& entry);
    void BuildPoolOf(const EffectModel& entry);
    // Steps shared by the first two overloads: place, re-parent, activate.
    static void PlaceAndActivate(EffectModel& effect, engine::Vector3 atPos, engine::Vector3 rot,
                                 engine::Transform* parent);

    bool poolBuilt_ = false;
};
