#pragma once
// One effect of the pool: in the authored list, a type and the template its copies are
// built from; in the pool, a type, one copy and that copy's controller.
#include "fx/EffectType.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/World.h"

struct EffectModel {
    EffectType effectType = EffectType::Confetti;
    // The copy, for a pooled effect.
    engine::Ref<engine::GameObject> obj;
    // The first of the game's components on the copy's root object; empty if there is none.
    engine::Ref<engine::Component> effectController;
    // The object template, for an authored entry. Templates here are code rather than scene
    // objects, so the authored list keeps them beside `obj` instead of in it.
    engine::Template objTemplate;
};
