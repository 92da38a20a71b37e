/*
 * Moves and ends subscriptions, which hold their source weakly, so one may outlive the event it
 * belongs to.
 */
#include "platform/Event.h"

namespace engine {

Subscription::Subscription(Subscription&& other) noexcept
    : source_(std::move(other.source_)), alive_(std::move(other.alive_)), id_(std::exchange(other.id_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Ends the subscription held so far, which would otherwise stay registered with no handle
        // to end it.
        Reset();
        source_ = std::move(other.source_);
        alive_ = std::move(other.alive_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Subscription::Reset() noexcept {
    // When the source is gone there is nothing to unsubscribe. Clearing the fields makes a second
    // Reset harmless.
    if (const auto source = source_.lock()) source->Unsubscribe(id_);
    source_.reset();
    alive_.reset();
    id_ = 0;
}

bool Subscription::IsActive() const noexcept {
    const auto alive = alive_.lock();
    return alive && *alive;
}

SubscriptionBag& SubscriptionBag::operator=(SubscriptionBag&& other) noexcept {
    if (this != &other) {
        Clear();
        subscriptions_ = std::move(other.subscriptions_);
    }
    return *this;
}

void SubscriptionBag::Clear() noexcept { subscriptions_.clear(); }

}  // namespace engine
