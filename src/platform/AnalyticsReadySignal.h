#pragma once
// The ready-listener bookkeeping every analytics implementation shares: listeners wait until
// the signal is set, then each is called once, from Dispatch().
#include <functional>
#include <vector>

namespace engine {

class AnalyticsReadySignal {
public:
    // Throws std::invalid_argument for an empty function.
    void Add(std::function<void()> listener);
    void SetReady() { ready_ = true; }
    bool IsReady() const { return ready_; }
    // Once ready: calls the waiting listeners in the order they were added. One added by a
    // listener waits for the next Dispatch. If a listener throws, the exception propagates
    // and those after it stay waiting, so none is lost or called twice.
    void Dispatch();

private:
    std::vector<std::function<void()>> waiting_;
    bool ready_ = false;
};

}  // namespace engine
