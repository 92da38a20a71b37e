/*
 * Turns a float into text by way of one whole number: the magnitude is scaled by the pattern's
 * decimals and rounded, and the digit string is then cut into integer and fraction, so a carry
 * such as 9.96 to 10.0 needs no handling of its own. Format uses the separators of the object it
 * is called on, while Current and SetCurrent reach the one shared format.
 */
#include "core/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

NumberFormat& CurrentFormat() {
    static NumberFormat format;
    return format;
}

struct Pattern {
    int decimals = 0;
    bool grouped = false;
    bool dropTrailingZeros = false;
};

// Only a single digit is accepted after N or F, which keeps the later index into kPowers within 0
// to 9.
Pattern ParsePattern(std::string_view pattern) {
    if (pattern == "0.#") return {1, false, true};
    if (pattern.size() == 2 && (pattern[0] == 'N' || pattern[0] == 'F') && pattern[1] >= '0' &&
        pattern[1] <= '9')
        return {pattern[1] - '0', pattern[0] == 'N', false};
    throw std::invalid_argument("unknown number pattern \"" + std::string(pattern) +
                                "\" (expected N0-N9, F0-F9 or 0.#)");
}

// The digits of |value| * 10^decimals rounded half away from zero, as a decimal integer.
std::string ScaledDigits(double magnitude, int decimals) {
    // 10^d is 2^d times 5^d, and 5^9 takes 21 bits: with a float's 24 the product stays
    // within a double's 53, so it is exact and the half test below sees the true remainder.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scaled = magnitude * kPowers[decimals];
    double rounded = scaled;
    if (scaled < 9007199254740992.0) {  // 2^53: above it every double is a whole number
        // 0.125 with two decimals scales to 12.5, floors to 12 and is lifted to 13 by the
        // remainder of 0.5. snprintf then gets a whole number and has no tie left to round its own
        // way.
        rounded = std::floor(scaled);
        if (scaled - rounded >= 0.5) rounded += 1.0;
    }
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}

bool HasDigitOrMinus(const std::string& text) {
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '-') return true;
    return false;
}

}  // namespace

std::string NumberFormat::Format(float value, std::string_view patternText) const {
    const Pattern pattern = ParsePattern(patternText);
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    std::string digits = ScaledDigits(std::fabs(static_cast<double>(value)), pattern.decimals);
    // Guarantees an integer digit: 0.05 with "N2" arrives as "5", is padded to "005" and cut into
    // "0" and "05".
    if (digits.size() <= static_cast<std::size_t>(pattern.decimals))
        digits.insert(0, pattern.decimals + 1 - digits.size(), '0');
    std::string integer = digits.substr(0, digits.size() - pattern.decimals);
    std::string fraction = digits.substr(digits.size() - pattern.decimals);
    if (pattern.dropTrailingZeros)
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    std::string text;
    // A value that rounds to zero shows no sign.
    const bool zero = integer.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero) text += '-';
    if (pattern.grouped) {
        for (std::size_t i = 0; i < integer.size(); ++i) {
            // Counts from the right: "1234567" gets a separator where 6 and where 3 digits remain.
            if (i > 0 && (integer.size() - i) % 3 == 0) text += groupSeparator;
            text += integer[i];
        }
    } else {
        text += integer;
    }
    if (!fraction.empty()) text += decimalSeparator + fraction;
    return text;
}

const NumberFormat& NumberFormat::Current() { return CurrentFormat(); }

// Every check comes before the assignment, so a rejected format leaves the current one in place.
// An empty group separator passes and makes the "N" patterns print ungrouped.
void NumberFormat::SetCurrent(NumberFormat format) {
    if (format.decimalSeparator.empty())
        throw std::invalid_argument("the decimal separator must not be empty");
    if (format.decimalSeparator == format.groupSeparator)
        throw std::invalid_argument("the decimal and group separators must differ");
    if (HasDigitOrMinus(format.decimalSeparator) || HasDigitOrMinus(format.groupSeparator))
        throw std::invalid_argument("number separators must not hold digits or a minus sign");
    CurrentFormat() = std::move(format);
}
