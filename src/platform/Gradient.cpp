/*
 * Keeps two separate key lists, colour and alpha, and samples each on its own, so their counts and
 * times need not match. SetKeys leaves both lists sorted and non-empty, which Sample relies on.
 */
#include "platform/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

Gradient::Gradient()
    : colorKeys_{{Colors::white, 0.f}, {Colors::white, 1.f}}, alphaKeys_{{1.f, 0.f}, {1.f, 1.f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // NaN has to go before the sort, because it would break the ordering the comparison needs. The
    // stable sort keeps keys of equal time in the order given, which makes a hard step possible.
    for (auto& k : colorKeys) k.time = std::isnan(k.time) ? 0.f : Mathf::Clamp01(k.time);
    for (auto& k : alphaKeys) k.time = std::isnan(k.time) ? 0.f : Mathf::Clamp01(k.time);
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    if (colorKeys.empty()) colorKeys.push_back({Colors::white, 0.f});
    if (alphaKeys.empty()) alphaKeys.push_back({1.f, 0.f});
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

namespace {
// Value of keys at t, as the mode says; V is read from a key by get.
template <class K, class Get>
auto Sample(const std::vector<K>& keys, float t, Gradient::Mode mode, Get get) {
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        const K& b = keys[i];
        if (t > b.time) continue;
        if (mode == Gradient::Mode::Fixed) return get(b);
        // Here a.time < t <= b.time. Keys at 0.2 and 0.6 with t = 0.3 give u = 0.25. With two keys
        // at 0.5, t = 0.5 yields the first and anything later blends from the second.
        const K& a = keys[i - 1];
        const float span = b.time - a.time;
        const float u = span > 0 ? (t - a.time) / span : 1.f;
        return get(a) + (get(b) - get(a)) * u;
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    t = std::isnan(t) ? 0.f : Mathf::Clamp01(t);
    const Vector3 rgb =
        Sample(colorKeys_, t, mode_, [](const GradientColorKey& k) { return Vector3(k.color); });
    const float a = Sample(alphaKeys_, t, mode_, [](const GradientAlphaKey& k) { return k.alpha; });
    return Color(rgb, a);
}

}  // namespace engine
