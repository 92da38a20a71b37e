#pragma once
// Animation parameters by hashed name: bool, float, int and trigger. The animation itself
// is the front end's: it hears each parameter change through the snapshot. A parameter is
// made by its first set (or declared up front) and keeps its type. A trigger stays set
// until ResetTrigger or until the snapshot has carried it to the front end, which consumes
// it; setting it twice before that fires it once.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/DrawnBehaviour.h"
#include "platform/PoolAllocator.h"

namespace engine {

class Animator : public DrawnBehaviour {
public:
    enum class ParameterType : uint8_t { Float, Int, Bool, Trigger };

    struct Parameter {
        int hash;
        ParameterType type;
        float floatValue = 0;
        int intValue = 0;
        bool boolValue = false;  // bools and triggers
        bool changed = false;    // since the last snapshot
    };

    // A parameter is added when first set, often in play (a death flag): room for a
    // combatant's few, so that costs no allocation then.
    Animator() : DrawnBehaviour(DrawnKind::Animator) { parameters_.reserve(8); }

    // 32-bit FNV-1a of the name's bytes, read as a signed int: stable across runs and
    // platforms, so the front end can hash the same names.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    void AddParameter(int hash, ParameterType type);
    void AddParameter(std::string_view name, ParameterType type) { AddParameter(StringToHash(name), type); }

    // A set on a parameter of another type is logged and ignored.
    void SetBool(int hash, bool value);
    void SetFloat(int hash, float value);
    void SetInteger(int hash, int value);
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    // Unknown parameters read as false / 0.
    bool GetBool(int hash) const;  // also whether a trigger is set
    float GetFloat(int hash) const;
    int GetInteger(int hash) const;
    bool HasParameter(int hash) const { return Find(hash) != nullptr; }

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    using Parameters = std::vector<Parameter, PoolAllocator<Parameter>>;
    const Parameters& parameters() const { return parameters_; }

private:
    friend class SnapshotBuilder;
    const Parameter* Find(int hash) const;
    // The parameter to write, made if absent; null (and logged) on a type mismatch.
    Parameter* Writable(int hash, ParameterType type);
    void Touch(Parameter& p);
    // After a build: clears the change marks and consumes the triggers the build carried.
    void ConsumeChanges();

    Parameters parameters_;  // beside the animator: a crowd's movers set one every frame
    bool anyChanged_ = false;
};

}  // namespace engine
