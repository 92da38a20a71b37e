#pragma once
// Synchronous broadcasts. A broadcast walks a snapshot of the subscriber list taken when it
// starts, so handlers may subscribe or unsubscribe anyone (themselves included) while it runs:
// one added during the broadcast waits for the next, one removed is never called after its
// removal. The list is copy-on-write: subscribing and unsubscribing replace it as a whole, and
// a broadcast only shares the current one, so raising an unchanged event never allocates.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
namespace detail {

// What a token needs from its event, whatever the event's arguments.
class SubscriptionSource {
public:
    virtual void Unsubscribe(uint64_t id) = 0;

protected:
    ~SubscriptionSource() = default;
};

template <class... Args>
class CallbackList {
public:
    struct Entry {
        uint64_t id;
        std::function<void(Args...)> callback;
        // Cleared on removal; a broadcast that still holds the entry checks it before each call.
        bool alive = true;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    // The list is changed in place unless a broadcast is walking it (it holds a share of
    // it then), in which case the change goes to a copy: subscribing costs a push, and
    // unsubscribing a binary search (the list is in id order), with the dead entries
    // dropped once they are half the list.
    std::shared_ptr<Entry> Add(std::function<void(Args...)> callback) {
        if (!callback) throw std::invalid_argument("cannot subscribe an empty handler");
        auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(callback)});
        Writable().push_back(entry);
        return entry;
    }

    bool Remove(uint64_t id) {
        if (!list_) return false;
        const auto it =
            std::lower_bound(list_->begin(), list_->end(), id,
                             [](const std::shared_ptr<Entry>& e, uint64_t key) { return e->id < key; });
        if (it == list_->end() || (*it)->id != id || !(*it)->alive) return false;
        (*it)->alive = false;
        if (++dead_ * 2 >= list_->size()) {
            List& list = Writable();
            std::erase_if(list, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
            dead_ = 0;
            if (list.empty()) list_.reset();
        }
        return true;
    }

    void RemoveAll() {
        if (!list_) return;
        for (const auto& entry : *list_) entry->alive = false;
        list_.reset();
        dead_ = 0;
    }

    void Invoke(Args... args) const {
        // Sharing the list keeps every entry (and its callback) alive to the end of the
        // broadcast, even if a handler unsubscribes it or destroys the owner of this list.
        const std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (const auto& entry : *snapshot)
            if (entry->alive) entry->callback(args...);
    }

    std::size_t Count() const { return list_ ? list_->size() - dead_ : 0; }

private:
    List& Writable() {
        if (!list_) {
            list_ = std::make_shared<List>();
        } else if (list_.use_count() > 1) {  // a broadcast holds this one
            list_ = std::make_shared<List>(*list_);
        }
        return *list_;
    }

    std::shared_ptr<List> list_;
    std::size_t dead_ = 0;  // entries removed but still in the list
    uint64_t nextId_ = 1;
};

}  // namespace detail

// A move-only token for one subscription: destroying it or calling Reset unsubscribes.
// Safe to keep after its event is gone.
class Subscription {
public:
    Subscription() noexcept = default;
    Subscription(std::weak_ptr<detail::SubscriptionSource> source, std::weak_ptr<const bool> alive,
                 uint64_t id) noexcept
        : source_(std::move(source)), alive_(std::move(alive)), id_(id) {}
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() noexcept;
    // True while the handler is subscribed to a live event.
    bool IsActive() const noexcept;

private:
    std::weak_ptr<detail::SubscriptionSource> source_;
    std::weak_ptr<const bool> alive_;
    uint64_t id_ = 0;
};

// Many tokens with one owner (a component keeps one); clearing or destroying it unsubscribes all.
class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(SubscriptionBag&&) noexcept = default;
    SubscriptionBag& operator=(SubscriptionBag&& other) noexcept;
    ~SubscriptionBag() { Clear(); }

    void Add(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
    SubscriptionBag& operator+=(Subscription subscription) {
        Add(std::move(subscription));
        return *this;
    }
    void Clear() noexcept;
    std::size_t Count() const noexcept { return subscriptions_.size(); }

private:
    std::vector<Subscription> subscriptions_;
};

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // A broadcast still running (a handler destroyed the event's owner) calls no one after this.
    ~Event() {
        if (core_) core_->callbacks.RemoveAll();
    }

    template <class F>
    [[nodiscard]] Subscription Subscribe(F&& handler) {
        if (!core_) core_ = std::make_shared<Core>();
        auto entry = core_->callbacks.Add(std::function<void(Args...)>(std::forward<F>(handler)));
        const uint64_t id = entry->id;
        std::shared_ptr<const bool> alive(entry, &entry->alive);
        return Subscription(core_, alive, id);
    }

    void Raise(Args... args) const {
        if (!core_) return;
        // Holds the core so that tokens reset by handlers still find it.
        const std::shared_ptr<Core> core = core_;
        core->callbacks.Invoke(args...);
    }

    int SubscriberCount() const { return core_ ? static_cast<int>(core_->callbacks.Count()) : 0; }

private:
    struct Core final : detail::SubscriptionSource {
        detail::CallbackList<Args...> callbacks;
        void Unsubscribe(uint64_t id) override { callbacks.Remove(id); }
    };
    // Made on the first subscription; tokens hold it weakly.
    std::shared_ptr<Core> core_;
};

// A class-wide broadcast that anyone may subscribe to and only `Owner` may raise, as the
// managers' state and balance broadcasts are.
template <class Owner, class... Args>
class OwnedEvent {
public:
    template <class F>
    [[nodiscard]] Subscription Subscribe(F&& handler) {
        return event_.Subscribe(std::forward<F>(handler));
    }
    int SubscriberCount() const { return event_.SubscriberCount(); }

private:
    friend Owner;
    void Raise(Args... args) const { event_.Raise(args...); }
    Event<Args...> event_;
};

// The actions bound in authored data (a button's press listeners): added and removed by id.
template <class... Args>
class ListenerList {
public:
    int Add(std::function<void(Args...)> listener) {
        return static_cast<int>(callbacks_.Add(std::move(listener))->id);
    }
    bool Remove(int id) { return id > 0 && callbacks_.Remove(static_cast<uint64_t>(id)); }
    void RemoveAll() { callbacks_.RemoveAll(); }
    // Same snapshot rules as Event::Raise.
    void Invoke(Args... args) const { callbacks_.Invoke(args...); }
    int Count() const { return static_cast<int>(callbacks_.Count()); }

private:
    detail::CallbackList<Args...> callbacks_;
};

}  // namespace engine
