#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

// A command-line number: the whole text must be the number, or there is none.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
