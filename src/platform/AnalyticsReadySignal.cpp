/*
 * Holds listeners until the signal is set, then calls them from a batch moved out of the waiting
 * list.
 */
#include "platform/AnalyticsReadySignal.h"

#include <stdexcept>
#include <utility>

namespace engine {

void AnalyticsReadySignal::Add(std::function<void()> listener) {
    if (!listener) throw std::invalid_argument("cannot add an empty analytics ready listener");
    waiting_.push_back(std::move(listener));
}

void AnalyticsReadySignal::Dispatch() {
    if (!ready_ || waiting_.empty()) return;
    // Moved out first, so an Add made by a listener cannot disturb the vector being walked.
    std::vector<std::function<void()>> batch = std::move(waiting_);
    waiting_.clear();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // Taken out before the call, so a throwing listener is not called again.
        const std::function<void()> listener = std::move(batch[i]);
        try {
            listener();
        } catch (...) {
            // If A throws with B behind it, B goes ahead of anything A added.
            waiting_.insert(waiting_.begin(),
                            std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                            std::make_move_iterator(batch.end()));
            throw;
        }
    }
}

}  // namespace engine
