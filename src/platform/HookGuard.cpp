/*
 * Turns the exception being handled into one error line in the log.
 */
#include "platform/HookGuard.h"

#include <exception>
#include <string>

#include "platform/Log.h"

namespace engine {

void LogCurrentException(std::string_view what, std::string_view object) {
    std::string line = "Exception in ";
    line += what;
    if (!object.empty()) {
        line += " of '";
        line += object;
        line += "'";
    }
    line += ": ";
    try {
        // Rethrowing lets the handlers below tell its type; with no exception in flight this would
        // call std::terminate.
        throw;
    } catch (const std::exception& e) {
        line += e.what();
    } catch (...) {
        line += "an exception that is not a std::exception";
    }
    Log::Error(line);
}

}  // namespace engine
