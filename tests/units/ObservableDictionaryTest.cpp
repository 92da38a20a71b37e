/*
 * Pins down what the dictionary tells its subscribers and how it behaves as an ordered container.
 * A Recorder turns both kinds of notification into one list of lines, so a test can compare
 * contents and order in a single check; the other tests cover lookups, insertion order, live
 * views, changes during enumeration and copying. A Recorder hears only what happens after it is
 * built, so the place where a test creates it decides which calls are logged.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "units/ObservableDictionary.h"

namespace {

using Dictionary = ObservableDictionary<std::string, int>;

// Writes every notification as one line, e.g. "Replace a=2" or "Count".
class Recorder {
public:
    // Both handlers capture this, so a Recorder must stay at one address while subscribed. The
    // tests build it after the dictionary, so it is destroyed before it.
    explicit Recorder(Dictionary& d) {
        bag_ += d.CollectionChanged.Subscribe([this](const Dictionary::CollectionChangedEventArgs& e) {
            // Indexed by the action's numeric value, so the order here must match the enum's.
            static const char* names[] = {"Add", "Remove", "Replace", "Reset"};
            std::string line = names[static_cast<int>(e.action)];
            if (e.item) line += " " + e.item->first + "=" + std::to_string(e.item->second);
            lines.push_back(line);
        });
        bag_ += d.PropertyChanged.Subscribe([this](std::string_view name) { lines.emplace_back(name); });
    }
    std::vector<std::string> lines;

private:
    engine::SubscriptionBag bag_;
};

std::vector<std::string> Keys(const Dictionary& d) {
    std::vector<std::string> keys;
    for (const std::string& key : d.Keys()) keys.push_back(key);
    return keys;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(ObservableDictionary, AddAnnouncesAddOrReplaceThenCount) {
    Dictionary d;
    Recorder r(d);
    d.Add("a", 1);
    d.Add("a", 2);  // present: replaced, not an error
    d.Set("b", 3);
    d.Set("b", 4);
    d.Add({"c", 5});
    // Ten lines for five calls: each write is followed by Count, even a replacement that leaves
    // the count alone, so the five writes end at 3 keys.
    EXPECT_EQ(r.lines, (Lines{"Add a=1", "Count", "Replace a=2", "Count", "Add b=3", "Count", "Replace b=4",
                              "Count", "Add c=5", "Count"}));
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d["a"], 2);
    EXPECT_EQ(d.Get("b"), 4);
    EXPECT_FALSE(d.IsReadOnly());
}

TEST(ObservableDictionary, RemoveAnnouncesOnlyWhatItRemoved) {
    Dictionary d;
    d.Add("a", 1);
    d.Add("b", 2);
    Recorder r(d);

    EXPECT_FALSE(d.Remove(std::string("zzz")));
    EXPECT_TRUE(r.lines.empty());

    // Present key, other value: the pair is not in the map.
    EXPECT_FALSE(d.Contains({"a", 9}));
    // The type is written out because a bare {"a", 9} could also build a std::string from a
    // pointer and a length, leaving it open whether a key or a pair is meant.
    EXPECT_FALSE(d.Remove(Dictionary::KeyValuePair{"a", 9}));
    EXPECT_TRUE(d.ContainsKey("a"));
    EXPECT_TRUE(r.lines.empty());

    EXPECT_TRUE(d.Contains({"a", 1}));
    EXPECT_TRUE(d.Remove(Dictionary::KeyValuePair{"a", 1}));
    EXPECT_TRUE(d.Remove(std::string("b")));
    EXPECT_EQ(r.lines, (Lines{"Remove a=1", "Count", "Remove b=2", "Count"}));
    EXPECT_EQ(d.Count(), 0);
}

TEST(ObservableDictionary, ClearAnnouncesResetWithoutAPair) {
    Dictionary d;
    d.Add("a", 1);
    Recorder r(d);
    d.Clear();
    // The dictionary is already empty here and still announces Reset and Count.
    d.Clear();
    EXPECT_EQ(r.lines, (Lines{"Reset", "Count", "Reset", "Count"}));
    EXPECT_EQ(d.Count(), 0);

    // Called directly, Reset still carries no pair.
    d.OnCollectionChanged(CollectionChangeAction::Reset, "x", 1);
    d.OnCollectionChanged(CollectionChangeAction::Add, "y", 2);
    EXPECT_EQ(r.lines, (Lines{"Reset", "Count", "Reset", "Count", "Reset", "Add y=2"}));
}

TEST(ObservableDictionary, LookupsOfMissingKeys) {
    Dictionary d;
    d.Add("a", 1);
    EXPECT_THROW((void)d["missing"], std::out_of_range);
    int value = 42;
    EXPECT_FALSE(d.TryGetValue("missing", value));
    // A failed lookup overwrites the 42 with 0; callers must not expect their old value to
    // survive.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(d.TryGetValue("a", value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(d.ContainsKey("missing"));
}

TEST(ObservableDictionary, EnumeratesInInsertionOrderThroughLiveViews) {
    Dictionary d;
    // Both views are taken while the dictionary is empty, yet later show three entries, so they
    // read through to it and hold no copy.
    const auto keys = d.Keys();
    const auto values = d.Values();
    d.Add("c", 3);
    d.Add("a", 1);
    d.Add("b", 2);
    d.Remove(std::string("a"));
    // Removing a key and adding it again moves it to the end: c, a, b becomes c, b and then c, b,
    // a.
    d.Add("a", 10);
    d.Set("c", 30);  // replacing keeps the place
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(keys.Count(), 3);
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{30, 2, 10}));

    std::vector<Dictionary::KeyValuePair> pairs(d.GetEnumerator().begin(), d.GetEnumerator().end());
    EXPECT_EQ(pairs, (std::vector<Dictionary::KeyValuePair>{{"c", 30}, {"b", 2}, {"a", 10}}));
}

TEST(ObservableDictionary, ChangingTheKeysDuringEnumerationThrows) {
    Dictionary d;
    d.Add("a", 1);
    d.Add("b", 2);
    // The loop never gets as far as removing "b", which is why the last check still finds it: 2 *
    // 10 = 20.
    EXPECT_THROW(
        {
            for (const auto& pair : d) d.Remove(pair.first);
        },
        std::logic_error);
    EXPECT_THROW(
        {
            for (const auto& key : d.Keys()) d.Add(key + "x", 0);
        },
        std::logic_error);
    // Replacing a value leaves the keys alone and is fine.
    for (const auto& pair : d) d.Set(pair.first, pair.second * 10);
    EXPECT_EQ(d["b"], 20);
}

TEST(ObservableDictionary, CopyToChecksItsArguments) {
    Dictionary d;
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);

    std::vector<Dictionary::KeyValuePair> three(3);
    try {
        // Three pairs from index 1 need 1 + 3 = 4 places and there are 3.
        d.CopyTo(&three, 1);
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("arrayIndex"), std::string::npos) << e.what();
    }
    try {
        d.CopyTo(&three, -1);
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("arrayIndex"), std::string::npos) << e.what();
    }
    try {
        d.CopyTo(nullptr, 0);
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("array"), std::string::npos) << e.what();
    }
    EXPECT_EQ(three, std::vector<Dictionary::KeyValuePair>(3));  // nothing written on error

    // 1 + 3 = 4 fits exactly, and the filler in place 0 shows that entries before the index are
    // left alone.
    std::vector<Dictionary::KeyValuePair> four(4, {"keep", -1});
    d.CopyTo(&four, 1);
    EXPECT_EQ(four, (std::vector<Dictionary::KeyValuePair>{{"keep", -1}, {"a", 1}, {"b", 2}, {"c", 3}}));
    d.CopyTo(&three, 0);
    EXPECT_EQ(three[2], (Dictionary::KeyValuePair{"c", 3}));

    Dictionary empty;
    std::vector<Dictionary::KeyValuePair> none;
    EXPECT_NO_THROW(empty.CopyTo(&none, 0));
}

TEST(ObservableDictionary, PointerKeysAsTheGameUsesThem) {
    // Both ints are 0, so the entries stay apart only because keys are compared by address and not
    // by what they point to.
    int soldierA = 0, soldierB = 0;
    ObservableDictionary<int*, std::string> inRange;
    inRange.Add(&soldierA, "colliderA");
    inRange.Add(&soldierB, "colliderB");
    EXPECT_TRUE(inRange.Remove(&soldierA));
    EXPECT_FALSE(inRange.ContainsKey(&soldierA));
    EXPECT_EQ(inRange[&soldierB], "colliderB");
}
