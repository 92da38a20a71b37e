#pragma once
// A manager that a lower folder needs but may not name, since it lives in a folder above
// (docs/ARCHITECTURE.md, Layers). The lower folder declares what it needs as an interface I
// and asks `Provider<I>::Get()` each time, as it would ask `instance()`; the manager that
// implements I names its lookup once, in its own .cpp, when the program starts:
//
//     const bool MenuManager::kProvidesMenu = Provider<IMenu>::Set([]() -> IMenu* { return instance(); });
//
// So the lower folder gets exactly what the manager's own `instance()` gives (the registered
// manager, else the one found among the active objects, else null with a warning), and a
// program that leaves the manager out gets null.
template <class I>
class Provider {
public:
    using Lookup = I* (*)();
    static I* Get() { return lookup_ ? lookup_() : nullptr; }
    static bool Set(Lookup lookup) {
        lookup_ = lookup;
        return true;
    }

private:
    // Constant-initialised, so a provider set during static initialisation is never undone.
    static inline Lookup lookup_ = nullptr;
};
