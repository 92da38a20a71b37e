/*
 * Checks how events reach their handlers, by having handlers append to a vector or bump a counter
 * and comparing that after each Raise or Invoke. Event and ListenerList share the rules for
 * changes made mid-broadcast: a handler added then waits for the next broadcast, and one removed
 * before its turn is not called. They differ in ownership: Event hands out a Subscription whose
 * lifetime is the registration, while ListenerList hands out an id that the caller passes to
 * Remove. SubscriptionBag gathers tokens so that they end together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Event.h"

using namespace engine;

TEST(Event, CallsSubscribersInRegistrationOrderWithTheArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    // The tokens must be kept in variables: a discarded one would unsubscribe at once and the
    // count below would be 0.
    auto a =
        event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    auto b =
        event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    EXPECT_EQ(event.SubscriberCount(), 2);
    event.Raise(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));

    Event<> silent;
    silent.Raise();  // nobody listening: nothing happens
    EXPECT_EQ(silent.SubscriberCount(), 0);
}

TEST(Event, HandlerThatUnsubscribesItselfLetsTheOthersRunOnce) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the handler so that the lambda can capture it by reference; it receives
    // its token before the first Raise.
    Subscription self;
    auto first = event.Subscribe([&] { calls.push_back("first"); });
    self = event.Subscribe([&] {
        calls.push_back("self");
        // Takes the running handler out in the middle of the walk, which must still go on to
        // "last" without skipping or repeating it.
        self.Reset();
    });
    auto last = event.Subscribe([&] { calls.push_back("last"); });

    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "last"}));
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(event.SubscriberCount(), 2);

    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
}

TEST(Event, SubscriberAddedDuringABroadcastWaitsForTheNext) {
    Event<> event;
    int lateCalls = 0;
    std::optional<Subscription> late;
    auto adder = event.Subscribe([&] {
        // The check keeps the second Raise from subscribing again, which would replace the token
        // and with it the handler being counted.
        if (!late) late = event.Subscribe([&] { ++lateCalls; });
    });
    event.Raise();
    EXPECT_EQ(lateCalls, 0);
    event.Raise();
    EXPECT_EQ(lateCalls, 1);
}

TEST(Event, HandlerThatUnsubscribesALaterOneStopsIt) {
    Event<> event;
    int laterCalls = 0;
    Subscription later;
    auto killer = event.Subscribe([&] { later.Reset(); });
    later = event.Subscribe([&] { ++laterCalls; });
    event.Raise();
    // The later handler was registered when the broadcast began, yet a removal counts at once, so
    // it gets no call even in this round.
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(event.SubscriberCount(), 1);
}

TEST(Event, BroadcastsNestAndEachUsesItsOwnSnapshot) {
    Event<int> event;
    std::vector<int> calls;
    auto sub = event.Subscribe([&](int depth) {
        calls.push_back(depth);
        // Raise(0) records 0 and raises 1, which records 1 and raises 2; at 2 the condition fails
        // and the three broadcasts unwind.
        if (depth < 2) event.Raise(depth + 1);
    });
    event.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
}

TEST(Event, TokenOutlivingItsEventIsHarmless) {
    // Lives outside the block so that the event is destroyed first and the token is left without
    // one.
    Subscription token;
    {
        Event<> event;
        token = event.Subscribe([] {});
        EXPECT_TRUE(token.IsActive());
    }
    EXPECT_FALSE(token.IsActive());
    token.Reset();
    token.Reset();
}

TEST(Event, EventDestroyedByAHandlerCallsNoOneAfterwards) {
    auto event = std::make_unique<Event<>>();
    bool laterCalled = false;
    // Destroys the event while its own Raise is on the stack, so once this handler returns Raise
    // must not touch the event's members again.
    auto destroyer = event->Subscribe([&] { event.reset(); });
    auto later = event->Subscribe([&] { laterCalled = true; });
    event->Raise();
    EXPECT_EQ(event, nullptr);
    EXPECT_FALSE(laterCalled);
    EXPECT_FALSE(later.IsActive());
}

TEST(Event, TokensUnsubscribeWhenDestroyedAndMoveWithoutDoingSo) {
    Event<> event;
    int calls = 0;
    {
        auto scoped = event.Subscribe([&] { ++calls; });
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(calls, 1);

    Subscription moved = event.Subscribe([&] { ++calls; });
    Subscription target = std::move(moved);
    // The registration has passed to `target`; if the source still counted as active, two tokens
    // would claim the same handler.
    EXPECT_FALSE(moved.IsActive());
    event.Raise();
    EXPECT_EQ(calls, 2);

    // Assigning over a live token unsubscribes its old handler.
    int otherCalls = 0;
    target = event.Subscribe([&] { ++otherCalls; });
    event.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(event.SubscriberCount(), 1);
}

// Removed subscribers stay in the list until they are half of it: the order, the count and
// who is called must not show it, in or out of a broadcast.
TEST(Event, ManySubscribersLeavingInAnyOrderKeepTheOthersInOrder) {
    Event<> e;
    std::vector<int> calls;
    std::vector<Subscription> tokens;
    for (int i = 0; i < 100; ++i) tokens.push_back(e.Subscribe([&calls, i] { calls.push_back(i); }));
    // Resets 0, 3, ... 99, which is 34 tokens. That leaves 66, and 34 of 100 is still short of the
    // half at which the list is tidied.
    for (int i = 0; i < 100; i += 3) tokens[static_cast<size_t>(i)].Reset();
    EXPECT_EQ(e.SubscriberCount(), 66);
    e.Raise();
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i)
        if (i % 3 != 0) expected.push_back(i);
    EXPECT_EQ(calls, expected);

    // During a broadcast: the first handler removes all but the last two of the others.
    Event<> f;
    calls.clear();
    std::vector<Subscription> later;
    // Registered first, so it runs before the ten handlers it thins out. Removing 8 of 11 entries
    // passes the half mark while the walk is under way, and 3 stay: this one, 8 and 9.
    Subscription remover = f.Subscribe([&] {
        for (int i = 0; i < 8; ++i) later[static_cast<size_t>(i)].Reset();
    });
    for (int i = 0; i < 10; ++i) later.push_back(f.Subscribe([&calls, i] { calls.push_back(i); }));
    f.Raise();
    EXPECT_EQ(calls, (std::vector<int>{8, 9}));
    EXPECT_EQ(f.SubscriberCount(), 3);
    later[9].Reset();
    calls.clear();
    // The remover runs again and resets tokens 0 to 7 a second time, which must change nothing.
    f.Raise();
    EXPECT_EQ(calls, (std::vector<int>{8}));
}

TEST(Event, EmptyHandlersAreRefused) {
    Event<> event;
    // Calling an empty std::function would throw only at the first Raise; refusing it here reports
    // the mistake where it is made.
    EXPECT_THROW((void)event.Subscribe(std::function<void()>()), std::invalid_argument);
    ListenerList<> listeners;
    EXPECT_THROW(listeners.Add(nullptr), std::invalid_argument);
    EXPECT_EQ(listeners.Count(), 0);
}

TEST(SubscriptionBag, ClearingOrDestroyingItUnsubscribesEverything) {
    Event<> a;
    Event<int> b;
    int calls = 0;
    {
        SubscriptionBag bag;
        bag += a.Subscribe([&] { ++calls; });
        // One bag takes tokens from events with different argument types, because Subscription
        // does not depend on them.
        bag.Add(b.Subscribe([&](int) { ++calls; }));
        EXPECT_EQ(bag.Count(), 2u);
        a.Raise();
        b.Raise(1);
        EXPECT_EQ(calls, 2);
        bag.Clear();
        EXPECT_EQ(bag.Count(), 0u);
        EXPECT_EQ(a.SubscriberCount() + b.SubscriberCount(), 0);

        // Shows that a cleared bag can be used again; this token is ended by the bag's destructor
        // instead of Clear.
        bag += a.Subscribe([&] { ++calls; });
    }
    a.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a.SubscriberCount(), 0);
}

TEST(ListenerList, AddRemoveRemoveAllAndInvoke) {
    ListenerList<int> listeners;
    std::vector<std::string> calls;
    const int a = listeners.Add([&](int n) { calls.push_back("a" + std::to_string(n)); });
    const int b = listeners.Add([&](int n) { calls.push_back("b" + std::to_string(n)); });
    EXPECT_NE(a, b);
    EXPECT_EQ(listeners.Count(), 2);
    listeners.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));

    EXPECT_TRUE(listeners.Remove(a));
    // An id that is already removed, like one never given out, yields false and leaves the other
    // listeners alone.
    EXPECT_FALSE(listeners.Remove(a));
    EXPECT_FALSE(listeners.Remove(12345));
    listeners.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));

    listeners.RemoveAll();
    EXPECT_EQ(listeners.Count(), 0);
    listeners.Invoke(3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST(ListenerList, ChangesDuringInvokeFollowTheSnapshotRules) {
    ListenerList<> listeners;
    std::vector<std::string> calls;
    int added = 0;
    listeners.Add([&] {
        calls.push_back("clear");
        // Drops the running handler as well, which then goes on using its captures, so Invoke must
        // keep it alive until it returns. The new listener is added after the clearing and
        // therefore survives it.
        listeners.RemoveAll();
        if (added++ == 0) listeners.Add([&] { calls.push_back("new"); });
    });
    listeners.Add([&] { calls.push_back("removed"); });
    listeners.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"clear"}));
    listeners.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "new"}));
}
