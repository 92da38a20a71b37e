#pragma once
// The one guard around game code that the engine calls (hooks, notices, builds, routines,
// delayed calls, listeners): an exception of any type is logged once, as
// "Exception in <what> of '<object>': <message>", and the caller goes on with the frame.
#include <string_view>
#include <utility>

namespace engine {

// Logs the exception being handled; call it only inside a catch block.
void LogCurrentException(std::string_view what, std::string_view object);

// Runs the call; true when it returned, false when it threw (and was logged).
template <class F>
bool Guarded(std::string_view what, std::string_view object, F&& call) {
    try {
        std::forward<F>(call)();
        return true;
    } catch (...) {
        LogCurrentException(what, object);
        return false;
    }
}

}  // namespace engine
