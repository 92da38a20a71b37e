// Stored counters read within the range the game can write: an edited or damaged file may
// hold any int, and INT_MAX or INT_MIN must neither overflow nor hang what reads them.
#include <gtest/gtest.h>

#include <climits>

#include "core/StoredInt.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/ScopedServices.h"

using namespace engine;

namespace {

TEST(StoredInt, ValuesOutsideTheRangeAreClampedWithOneWarningPerValue) {
    MemoryPrefs prefs;
    MemoryFileStore files;
    ScopedServices services{{&prefs, &files, nullptr, nullptr}};
    const struct {
        int stored;
        int read;
    } cases[] = {{INT_MAX, 1000}, {INT_MIN, 0}, {10'000'000, 1000}, {-1, 0}, {7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs.SetInt("StoredIntTest", c.stored);
        LogCapture log;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadStoredInt("StoredIntTest", 0, 0, 1000), c.read);
        if (c.read == c.stored) {
            EXPECT_TRUE(log.Entries().empty());
        } else {
            ASSERT_EQ(log.Entries().size(), 1u) << "one warning however often it is read";
            EXPECT_EQ(log.Entries()[0].message, "Stored \"StoredIntTest\" is " + std::to_string(c.stored) +
                                                    ", outside 0 to 1000; using " + std::to_string(c.read));
        }
    }
    EXPECT_EQ(ReadStoredInt("absent", 1, 1, 3), 1);
}

}  // namespace
