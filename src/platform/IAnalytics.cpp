/*
 * Turns a level type into its report name; other values give "?".
 */
#include "platform/IAnalytics.h"

namespace engine {

std::string_view ToString(AnalyticsLevelType type) {
    switch (type) {
        case AnalyticsLevelType::Regular:
            return "regular";
    }
    return "?";
}

}  // namespace engine
