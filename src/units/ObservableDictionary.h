#pragma once
// A key-value map that announces its changes: CollectionChanged with the kind of change and
// the pair concerned, PropertyChanged with "Count" after every change.
//
// Storage is a vector of pairs kept in insertion order, searched with the key's ==. The game
// enumerates this map, and insertion order keeps runs reproducible. Searching by equality
// alone (no hash, no ordering) stays correct for keys whose identity can lapse, such as weak
// references that read empty once their target is destroyed; lookups are linear, which suits
// the small in-range caches it serves. Once the vector has grown to its working size, adding
// and removing allocate nothing. The vector lies in the scene objects' pool, beside the
// object that owns the map.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Event.h"
#include "platform/PoolAllocator.h"

enum class CollectionChangeAction { Add, Remove, Replace, Reset };

template <class TKey, class TValue, class KeyEqual = std::equal_to<TKey>>
class ObservableDictionary {
public:
    using KeyValuePair = std::pair<TKey, TValue>;

    struct CollectionChangedEventArgs {
        CollectionChangeAction action;
        // The pair concerned; none for Reset.
        std::optional<KeyValuePair> item;
    };

    // ---- state, in the declared order of the fields -----------------------------------------
private:
    // The wrapped map, made with the object and never replaced; it owns the pairs.
    std::vector<KeyValuePair, engine::PoolAllocator<KeyValuePair>> _dictionary;

public:
    engine::Event<const CollectionChangedEventArgs&> CollectionChanged;
    engine::Event<std::string_view> PropertyChanged;

private:
    // Bumped by structural changes (add, remove, clear) so running enumerations can tell.
    uint64_t version_ = 0;

    enum class Element { Pair, Key, Value };

    // Iterators hold an index and the structure version they started from: a structural change
    // under them throws instead of skipping entries or reading freed memory.
    template <Element E>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = std::conditional_t<E == Element::Pair, KeyValuePair,
                                              std::conditional_t<E == Element::Key, TKey, TValue>>;
        using pointer = const value_type*;
        using reference = const value_type&;

        Iterator() = default;
        Iterator(const ObservableDictionary* owner, std::size_t index)
            : owner_(owner), index_(index), version_(owner->version_) {}

        reference operator*() const {
            Check();
            const KeyValuePair& pair = owner_->_dictionary[index_];
            if constexpr (E == Element::Pair)
                return pair;
            else if constexpr (E == Element::Key)
                return pair.first;
            else
                return pair.second;
        }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            Check();
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const {
            return owner_ == other.owner_ && index_ == other.index_;
        }

    private:
        void Check() const {
            if (owner_->version_ != version_)
                throw std::logic_error("ObservableDictionary was changed during enumeration");
        }
        const ObservableDictionary* owner_ = nullptr;
        std::size_t index_ = 0;
        uint64_t version_ = 0;
    };

    // A live view: it always shows the dictionary's current content.
    template <Element E>
    class View {
    public:
        explicit View(const ObservableDictionary* owner) : owner_(owner) {}
        Iterator<E> begin() const { return {owner_, 0}; }
        Iterator<E> end() const { return {owner_, owner_->_dictionary.size()}; }
        int Count() const { return owner_->Count(); }
        bool empty() const { return owner_->_dictionary.empty(); }

    private:
        const ObservableDictionary* owner_;
    };

public:
    using KeyCollection = View<Element::Key>;
    using ValueCollection = View<Element::Value>;
    using Enumerator = View<Element::Pair>;

    ObservableDictionary() = default;
    ObservableDictionary(const ObservableDictionary&) = delete;
    ObservableDictionary& operator=(const ObservableDictionary&) = delete;

    // ---- map operations -------------------------------------------------------------------

    // Indexer get: throws std::out_of_range for a missing key.
    const TValue& operator[](const TKey& key) const { return Get(key); }
    const TValue& Get(const TKey& key) const {
        const std::size_t index = IndexOf(key);
        if (index == npos) throw std::out_of_range("ObservableDictionary: the key is not present");
        return _dictionary[index].second;
    }
    // Indexer set: replaces the value of a present key, adds the pair otherwise.
    void Set(const TKey& key, const TValue& value) { AddOrReplace(key, value); }

    int Count() const { return static_cast<int>(_dictionary.size()); }
    // Room for this many pairs, so a map that stays within it never allocates.
    void Reserve(int capacity) { _dictionary.reserve(static_cast<std::size_t>(capacity)); }
    bool IsReadOnly() const { return false; }
    KeyCollection Keys() const { return KeyCollection(this); }
    ValueCollection Values() const { return ValueCollection(this); }

    // Adding a present key replaces its value; it is never an error.
    void Add(const TKey& key, const TValue& value) { AddOrReplace(key, value); }

    bool Remove(const TKey& key) {
        const std::size_t index = IndexOf(key);
        if (index == npos) return false;
        RemoveAt(index);
        return true;
    }

    // Removes every pair whose key satisfies `gone`, keeping the order of the rest, with the
    // notices of a Remove for each. One pass when nobody listens; with listeners, one removal
    // at a time, so a handler always sees the map as the notice describes it.
    template <class Predicate>
    int RemoveWhere(Predicate gone) {
        if (CollectionChanged.SubscriberCount() > 0 || PropertyChanged.SubscriberCount() > 0) {
            int removed = 0;
            for (std::size_t i = 0; i < _dictionary.size();) {
                if (gone(_dictionary[i].first)) {
                    RemoveAt(i);
                    ++removed;
                } else {
                    ++i;
                }
            }
            return removed;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _dictionary.size(); ++i) {
            if (gone(_dictionary[i].first)) continue;
            if (kept != i) _dictionary[kept] = std::move(_dictionary[i]);
            ++kept;
        }
        const int removed = static_cast<int>(_dictionary.size() - kept);
        if (removed == 0) return 0;
        _dictionary.erase(_dictionary.begin() + static_cast<std::ptrdiff_t>(kept), _dictionary.end());
        version_ += static_cast<uint64_t>(removed);
        return removed;
    }

    void Clear() {
        _dictionary.clear();
        ++version_;
        if (CollectionChanged.SubscriberCount() > 0)
            CollectionChanged.Raise(CollectionChangedEventArgs{CollectionChangeAction::Reset, std::nullopt});
        OnPropertyChanged("Count");
    }

    bool ContainsKey(const TKey& key) const { return IndexOf(key) != npos; }

    // On a miss, value is reset to TValue's default (when it has one) and false returned.
    bool TryGetValue(const TKey& key, TValue& value) const {
        const std::size_t index = IndexOf(key);
        if (index == npos) {
            if constexpr (std::is_default_constructible_v<TValue>) value = TValue{};
            return false;
        }
        value = _dictionary[index].second;
        return true;
    }

    // The pairs in insertion order.
    Enumerator GetEnumerator() const { return Enumerator(this); }
    Iterator<Element::Pair> begin() const { return {this, 0}; }
    Iterator<Element::Pair> end() const { return {this, _dictionary.size()}; }

    // ---- pair-collection operations -------------------------------------------------------

    void Add(const KeyValuePair& pair) { AddOrReplace(pair.first, pair.second); }

    // The key is present and its value equals the pair's.
    bool Contains(const KeyValuePair& pair) const {
        const std::size_t index = IndexOf(pair.first);
        return index != npos && std::equal_to<TValue>{}(_dictionary[index].second, pair.second);
    }

    bool Remove(const KeyValuePair& pair) {
        const std::size_t index = IndexOf(pair.first);
        if (index == npos || !std::equal_to<TValue>{}(_dictionary[index].second, pair.second)) return false;
        RemoveAt(index);
        return true;
    }

    // Writes the pairs in enumeration order from arrayIndex on. A missing array is
    // std::invalid_argument naming "array"; arrayIndex < 0 or an array shorter than
    // arrayIndex + Count is std::out_of_range naming "arrayIndex". Nothing is written on error.
    void CopyTo(std::vector<KeyValuePair>* array, int arrayIndex) const {
        if (array == nullptr) throw std::invalid_argument("array: no destination array was given");
        CopyTo(std::span<KeyValuePair>(*array), arrayIndex);
    }
    void CopyTo(std::span<KeyValuePair> array, int arrayIndex) const {
        if (arrayIndex < 0 || array.size() < static_cast<std::size_t>(arrayIndex) + _dictionary.size())
            throw std::out_of_range(
                "arrayIndex: " + std::to_string(arrayIndex) + " with " + std::to_string(_dictionary.size()) +
                " entries does not fit an array of length " + std::to_string(array.size()));
        for (std::size_t i = 0; i < _dictionary.size(); ++i)
            array[static_cast<std::size_t>(arrayIndex) + i] = _dictionary[i];
    }

    // ---- notifications --------------------------------------------------------------------

    // Announces a change when anyone listens. Reset carries no pair, whatever is passed.
    void OnCollectionChanged(CollectionChangeAction action, const TKey& key, const TValue& value) {
        if (CollectionChanged.SubscriberCount() == 0) return;
        CollectionChangedEventArgs args{action, std::nullopt};
        if (action != CollectionChangeAction::Reset) args.item.emplace(key, value);
        CollectionChanged.Raise(args);
    }

protected:
    void OnPropertyChanged(std::string_view propertyName) {
        if (PropertyChanged.SubscriberCount() > 0) PropertyChanged.Raise(propertyName);
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t IndexOf(const TKey& key) const {
        const KeyEqual equal{};
        for (std::size_t i = 0; i < _dictionary.size(); ++i)
            if (equal(_dictionary[i].first, key)) return i;
        return npos;
    }

    void AddOrReplace(const TKey& key, const TValue& value) {
        const std::size_t index = IndexOf(key);
        CollectionChangeAction action;
        if (index != npos) {
            _dictionary[index].second = value;
            action = CollectionChangeAction::Replace;
        } else {
            _dictionary.emplace_back(key, value);
            ++version_;
            action = CollectionChangeAction::Add;
        }
        // Every change announces "Count", even a replacement that leaves it as it was.
        OnCollectionChanged(action, key, value);
        OnPropertyChanged("Count");
    }

    void RemoveAt(std::size_t index) {
        KeyValuePair removed = std::move(_dictionary[index]);
        _dictionary.erase(_dictionary.begin() + static_cast<std::ptrdiff_t>(index));
        ++version_;
        OnCollectionChanged(CollectionChangeAction::Remove, removed.first, removed.second);
        OnPropertyChanged("Count");
    }
};
