/*
 * Keeps typed parameters in one small list, searched by hash. Setters go through Writable, which
 * finds or makes the entry, and call Touch only when the value really differs; getters use Find
 * and never create one. The marks gather until ConsumeChanges clears them.
 */
#include "platform/Animator.h"

#include <string>

#include "platform/Log.h"

namespace engine {

namespace {
const char* TypeName(Animator::ParameterType t) {
    switch (t) {
        case Animator::ParameterType::Float:
            return "Float";
        case Animator::ParameterType::Int:
            return "Int";
        case Animator::ParameterType::Bool:
            return "Bool";
        case Animator::ParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}
}  // namespace

const Animator::Parameter* Animator::Find(int hash) const {
    for (const auto& p : parameters_)
        if (p.hash == hash) return &p;
    return nullptr;
}

void Animator::AddParameter(int hash, ParameterType type) {
    // A parameter already there keeps its type and value, even if another type is asked for.
    if (Find(hash)) return;
    parameters_.push_back({hash, type});
}

Animator::Parameter* Animator::Writable(int hash, ParameterType type) {
    for (auto& p : parameters_) {
        if (p.hash != hash) continue;
        if (p.type == type) return &p;
        Log::Warning("Animator on '" + name() + "': parameter " + std::to_string(hash) + " is a " +
                     TypeName(p.type) + ", not a " + TypeName(type));
        return nullptr;
    }
    parameters_.push_back({hash, type});
    // Points into the vector, so it holds only until another parameter is added; the setters use
    // it at once.
    return &parameters_.back();
}

void Animator::Touch(Parameter& p) {
    p.changed = true;
    anyChanged_ = true;
    MarkDrawnChanged();
}

void Animator::SetBool(int hash, bool value) {
    Parameter* p = Writable(hash, ParameterType::Bool);
    if (!p || p->boolValue == value) return;
    p->boolValue = value;
    Touch(*p);
}

void Animator::SetFloat(int hash, float value) {
    Parameter* p = Writable(hash, ParameterType::Float);
    if (!p || p->floatValue == value) return;
    p->floatValue = value;
    Touch(*p);
}

void Animator::SetInteger(int hash, int value) {
    Parameter* p = Writable(hash, ParameterType::Int);
    if (!p || p->intValue == value) return;
    p->intValue = value;
    Touch(*p);
}

void Animator::SetTrigger(int hash) {
    Parameter* p = Writable(hash, ParameterType::Trigger);
    if (!p || p->boolValue) return;
    p->boolValue = true;
    Touch(*p);
}

void Animator::ResetTrigger(int hash) {
    Parameter* p = Writable(hash, ParameterType::Trigger);
    if (!p || !p->boolValue) return;
    p->boolValue = false;
    // A trigger set and reset between two builds stays marked as changed, with its value false.
    Touch(*p);
}

bool Animator::GetBool(int hash) const {
    const Parameter* p = Find(hash);
    return p && (p->type == ParameterType::Bool || p->type == ParameterType::Trigger) && p->boolValue;
}

float Animator::GetFloat(int hash) const {
    const Parameter* p = Find(hash);
    // A parameter of another type also reads as 0, without the warning a set would log.
    return p && p->type == ParameterType::Float ? p->floatValue : 0.f;
}

int Animator::GetInteger(int hash) const {
    const Parameter* p = Find(hash);
    return p && p->type == ParameterType::Int ? p->intValue : 0;
}

void Animator::ConsumeChanges() {
    if (!anyChanged_) return;
    anyChanged_ = false;
    for (auto& p : parameters_) {
        if (!p.changed) continue;
        p.changed = false;
        // Cleared directly, because ResetTrigger would mark the parameter as changed again. Other
        // types keep their values.
        if (p.type == ParameterType::Trigger) p.boolValue = false;
    }
}

}  // namespace engine
