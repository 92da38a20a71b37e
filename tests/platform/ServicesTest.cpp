#include <gtest/gtest.h>

#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/NullHaptics.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingHaptics.h"
#include "platform/ScopedServices.h"
#include "platform/Services.h"

using namespace engine;

namespace {

// Code run without a host must never reach real data: the stand-ins live in memory.
TEST(Services, WithNothingInstalledEveryServiceIsAnInMemoryStandIn) {
    // The installed slot is null, yet the accessors below still return usable references. This
    // test needs to run with no host or scope alive.
    ASSERT_EQ(Services::Current().prefs, nullptr);
    EXPECT_NE(dynamic_cast<MemoryPrefs*>(&Services::Prefs()), nullptr);
    EXPECT_NE(dynamic_cast<MemoryFileStore*>(&Services::Files()), nullptr);
    EXPECT_FALSE(Services::Haptics().HasVibrator());
    EXPECT_NE(dynamic_cast<RecordingAnalytics*>(&Services::Analytics()), nullptr);
}

TEST(Services, ScopesInstallTheirSetAndPutThePreviousBack) {
    IPrefs& defaultPrefs = Services::Prefs();
    MemoryPrefs outerPrefs, innerPrefs;
    MemoryFileStore outerFiles;
    RecordingHaptics haptics;
    RecordingAnalytics analytics;
    {
        // The services are declared outside the block, so they outlive the scope that points to
        // them and can be read after it ends.
        ScopedServices outer({&outerPrefs, &outerFiles, &haptics, &analytics});
        EXPECT_EQ(&Services::Prefs(), &outerPrefs);
        EXPECT_EQ(&Services::Files(), &outerFiles);
        EXPECT_EQ(&Services::Haptics(), &haptics);
        EXPECT_EQ(&Services::Analytics(), &analytics);
        {
            // A set is installed whole: what it leaves out is the stand-in, not the outer one.
            ScopedServices inner({.prefs = &innerPrefs});
            EXPECT_EQ(&Services::Prefs(), &innerPrefs);
            EXPECT_NE(&Services::Files(), &outerFiles);
            EXPECT_NE(&Services::Haptics(), &haptics);
        }
        EXPECT_EQ(&Services::Prefs(), &outerPrefs);
        EXPECT_EQ(&Services::Files(), &outerFiles);
        // Written after the inner scope has ended, so the value must land in outerPrefs and leave
        // the default store untouched.
        Services::Prefs().SetInt("ServicesTest.scoped", 1);
    }
    EXPECT_EQ(&Services::Prefs(), &defaultPrefs);
    EXPECT_EQ(outerPrefs.GetInt("ServicesTest.scoped"), 1);
    EXPECT_FALSE(defaultPrefs.HasKey("ServicesTest.scoped"));
}

TEST(Haptics, RecordingKeepsTheOrderOfCallsAndTheDesktopHasNoVibrator) {
    RecordingHaptics haptics;
    haptics.Initialize();
    if (haptics.HasVibrator()) haptics.Peek();
    haptics.Pop();
    using Call = RecordingHaptics::Call;
    // Asking HasVibrator is recorded as a call too, but it is not a pulse, so Pulses drops it
    // along with Initialize.
    EXPECT_EQ(haptics.Calls(), (std::vector{Call::Initialize, Call::HasVibrator, Call::Peek, Call::Pop}));
    EXPECT_EQ(haptics.Pulses(), (std::vector{Call::Peek, Call::Pop}));

    EXPECT_FALSE(RecordingHaptics(false).HasVibrator());

    NullHaptics desktop;
    desktop.Initialize();
    EXPECT_FALSE(desktop.HasVibrator());
    desktop.Pop();
    desktop.Peek();
}

}  // namespace
