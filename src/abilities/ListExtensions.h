#pragma once
// List helpers with one shared shuffle source, made on first use. The ability draw uses
// neither; they are kept for authored lists that want a shuffled order.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/Random.h"

struct ListExtensions {
    static engine::ShuffleRandom& rng() {
        static engine::ShuffleRandom source;
        return source;
    }
    // For n = count down to 2: swap the items at a uniform k in [0, n) and n - 1.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (std::size_t n = list.size(); n > 1; --n) {
            const auto k = static_cast<std::size_t>(rng().Next(static_cast<int>(n)));
            std::swap(list[k], list[n - 1]);
        }
    }
    template <class T>
    static void Add3(std::vector<T>& list, T a, T b, T c) {
        list.push_back(std::move(a));
        list.push_back(std::move(b));
        list.push_back(std::move(c));
    }
};
