/*
 * Each getter decides anew on every call: the installed pointer if there is one, otherwise the
 * matching member of a default set built on first need, so a partly filled ServiceSet mixes
 * installed services with defaults.
 */
#include "platform/Services.h"

#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/NullHaptics.h"
#include "platform/RecordingAnalytics.h"

namespace engine {
namespace {

ServiceSet g_current;

// Created on first use, never destroyed, so they are usable from any static destructor.
struct Defaults {
    MemoryPrefs prefs;
    MemoryFileStore files;
    NullHaptics haptics;
    RecordingAnalytics analytics;
};

Defaults& GetDefaults() {
    static Defaults* defaults = new Defaults();
    return *defaults;
}

}  // namespace

IPrefs& Services::Prefs() { return g_current.prefs ? *g_current.prefs : GetDefaults().prefs; }
IFileStore& Services::Files() { return g_current.files ? *g_current.files : GetDefaults().files; }
IHaptics& Services::Haptics() { return g_current.haptics ? *g_current.haptics : GetDefaults().haptics; }
IAnalytics& Services::Analytics() {
    return g_current.analytics ? *g_current.analytics : GetDefaults().analytics;
}

// The old set is copied before it is overwritten. A reference taken from a getter earlier still
// names the old service afterwards.
ServiceSet Services::Set(const ServiceSet& set) {
    const ServiceSet previous = g_current;
    g_current = set;
    return previous;
}

ServiceSet Services::Current() { return g_current; }

}  // namespace engine
