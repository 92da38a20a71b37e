#pragma once
// Where game code reaches the current services. The host installs its set at start; tests
// install recording ones with ScopedServices. A service that nobody installed is an in-memory
// stand-in, so code run without a host (a unit test that forgot) can never touch real data.
// The registry does not own what it holds: installed services must outlive their installation.
#include "platform/IAnalytics.h"
#include "platform/IFileStore.h"
#include "platform/IHaptics.h"
#include "platform/IPrefs.h"

namespace engine {

// A null member stands for the in-memory default.
struct ServiceSet {
    IPrefs* prefs = nullptr;
    IFileStore* files = nullptr;
    IHaptics* haptics = nullptr;
    IAnalytics* analytics = nullptr;
};

class Services {
public:
    static IPrefs& Prefs();
    static IFileStore& Files();
    static IHaptics& Haptics();
    static IAnalytics& Analytics();

    // Installs `set` as a whole and returns the set it replaced, for restoring it.
    static ServiceSet Set(const ServiceSet& set);
    static ServiceSet Current();
};

}  // namespace engine
