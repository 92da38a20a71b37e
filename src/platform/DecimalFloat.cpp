#include "platform/DecimalFloat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/BitCast.h"

namespace engine {
namespace {

// A nonnegative integer of 32-bit limbs, lowest first: room for the exact value of any float
// times a power of two or five (2^26 * 5^151 is under 2^378).
struct BigInt {
    uint32_t limb[14] = {};
    int size = 0;

    explicit BigInt(uint64_t value) {
        limb[0] = static_cast<uint32_t>(value);
        limb[1] = static_cast<uint32_t>(value >> 32);
        size = limb[1] ? 2 : limb[0] ? 1 : 0;
    }
    void Multiply(uint32_t factor) {
        uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const uint64_t product = uint64_t{limb[i]} * factor + carry;
            limb[i] = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry) limb[size++] = static_cast<uint32_t>(carry);
    }
    void MultiplyPow5(int n) {
        static constexpr uint32_t kPow5[] = {1,       5,        25,        125,       625,
                                             3125,    15625,    78125,     390625,    1953125,
                                             9765625, 48828125, 244140625, 1220703125};
        for (; n >= 13; n -= 13) Multiply(kPow5[13]);
        if (n > 0) Multiply(kPow5[n]);
    }
    void ShiftLeft(int bits) {
        const int words = bits / 32;
        const int rest = bits % 32;
        if (size == 0) return;
        if (rest) {
            uint32_t carry = 0;
            for (int i = 0; i < size; ++i) {
                const uint32_t next = limb[i] >> (32 - rest);
                limb[i] = (limb[i] << rest) | carry;
                carry = next;
            }
            if (carry) limb[size++] = carry;
        }
        if (words) {
            for (int i = size - 1; i >= 0; --i) limb[i + words] = limb[i];
            for (int i = 0; i < words; ++i) limb[i] = 0;
            size += words;
        }
    }
    // Divides in place; returns the remainder.
    uint32_t Divide(uint32_t divisor) {
        uint64_t remainder = 0;
        for (int i = size - 1; i >= 0; --i) {
            const uint64_t current = (remainder << 32) | limb[i];
            limb[i] = static_cast<uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        while (size > 0 && limb[size - 1] == 0) --size;
        return static_cast<uint32_t>(remainder);
    }
};

// A positive decimal 0.d1d2...dn * 10^exponent, d1 not 0, no trailing zero, so that equal
// values have equal digits.
struct Decimal {
    char digit[128];  // 0-9, not characters
    int count = 0;
    int exponent = 0;
};

// The exact decimal of mantissa * 2^binaryExponent (mantissa > 0, below 2^27): every such
// number has a finite one.
Decimal Exact(uint64_t mantissa, int binaryExponent) {
    BigInt n(mantissa);
    int point = 0;  // value = n * 10^point
    if (binaryExponent >= 0) {
        n.ShiftLeft(binaryExponent);
    } else {
        n.MultiplyPow5(-binaryExponent);  // m / 2^k = m * 5^k / 10^k
        point = binaryExponent;
    }
    char reversed[128];
    int length = 0;
    while (n.size > 0) {
        uint32_t chunk = n.Divide(1000000000u);
        for (int i = 0; i < 9 && (n.size > 0 || chunk != 0); ++i) {
            reversed[length++] = static_cast<char>(chunk % 10);
            chunk /= 10;
        }
    }
    Decimal d;
    d.exponent = length + point;
    int low = 0;
    while (low < length && reversed[low] == 0) ++low;
    for (int i = length - 1; i >= low; --i) d.digit[d.count++] = reversed[i];
    return d;
}

// Rounded to `precision` significant digits, half to even (as printf rounds the exact value).
Decimal Round(const Decimal& x, int precision) {
    if (x.count <= precision) return x;
    Decimal r;
    r.exponent = x.exponent;
    r.count = precision;
    std::memcpy(r.digit, x.digit, static_cast<std::size_t>(precision));
    const int next = x.digit[precision];
    // Past `next` every digit left is significant (no trailing zero): any means more than half.
    const bool more = x.count > precision + 1;
    if (next > 5 || (next == 5 && (more || (r.digit[precision - 1] & 1)))) {
        int i = precision - 1;
        while (i >= 0 && r.digit[i] == 9) r.digit[i--] = 0;
        if (i < 0) {
            r.digit[0] = 1;
            r.count = 1;
            ++r.exponent;
        } else {
            ++r.digit[i];
        }
    }
    while (r.count > 0 && r.digit[r.count - 1] == 0) --r.count;
    return r;
}

int Compare(const Decimal& a, const Decimal& b) {
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    const int common = a.count < b.count ? a.count : b.count;
    for (int i = 0; i < common; ++i)
        if (a.digit[i] != b.digit[i]) return a.digit[i] < b.digit[i] ? -1 : 1;
    return a.count == b.count ? 0 : a.count < b.count ? -1 : 1;
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// significand * 10^exponent, correctly rounded. Exact operands and one division or product
// round once, exactly as the whole conversion must; beyond them the C library decides.
double Scale(uint64_t significand, int exponent) {
    if (significand == 0) return 0.0;
    if (significand <= (uint64_t{1} << 53) && exponent >= -22 && exponent <= 22)
        return exponent < 0 ? static_cast<double>(significand) / kPow10[-exponent]
                            : static_cast<double>(significand) * kPow10[exponent];
    const std::string text = std::to_string(significand) + "e" + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace

double ShortFloatDecimal(float value) {
    if (value == 0.0f) return std::signbit(value) ? -0.0 : 0.0;
    const uint32_t bits = BitCast<uint32_t>(value);
    const bool negative = bits >> 31;
    const int field = static_cast<int>((bits >> 23) & 0xff);
    const uint32_t fraction = bits & 0x7fffff;
    const uint64_t m = field == 0 ? fraction : fraction | (1u << 23);
    const int e = field == 0 ? -149 : field - 150;

    // Every decimal strictly between the midpoints to the neighbours reads back as the float;
    // one on a midpoint does when the mantissa is even (round half to even). Below a power of
    // two the lower neighbour is half as far.
    const Decimal x = Exact(m, e);
    const Decimal lower = (m == (1u << 23) && field > 1) ? Exact(4 * m - 1, e - 2) : Exact(2 * m - 1, e - 1);
    const Decimal upper = Exact(2 * m + 1, e - 1);
    const bool even = (m & 1) == 0;
    Decimal shown;
    for (int precision = 6; precision <= 9; ++precision) {
        shown = Round(x, precision);
        const int low = Compare(shown, lower);
        const int high = Compare(shown, upper);
        if ((low > 0 || (low == 0 && even)) && (high < 0 || (high == 0 && even))) break;
    }
    uint64_t significand = 0;
    for (int i = 0; i < shown.count; ++i)
        significand = significand * 10 + static_cast<uint64_t>(shown.digit[i]);
    const double magnitude = Scale(significand, shown.exponent - shown.count);
    return negative ? -magnitude : magnitude;
}

std::optional<double> ParseDecimal(std::string_view number) {
    std::size_t at = 0;
    const bool negative = at < number.size() && number[at] == '-';
    if (negative) ++at;
    // Up to 19 significant digits fit the significand exactly; zeros after the last nonzero
    // digit only move the exponent.
    uint64_t significand = 0;
    int digits = 0;
    int exponent = 0;
    int pendingZeros = 0;
    bool exact = true;
    bool fraction = false;
    for (; at < number.size(); ++at) {
        const char c = number[at];
        if (c == '.') {
            fraction = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        if (fraction) --exponent;
        if (c == '0') {
            if (digits > 0) ++pendingZeros;
            continue;
        }
        if (digits + pendingZeros + 1 > 19) {
            exact = false;
            break;
        }
        for (; pendingZeros > 0; --pendingZeros, ++digits) significand *= 10;
        significand = significand * 10 + static_cast<uint64_t>(c - '0');
        ++digits;
    }
    exponent += pendingZeros;
    if (exact && at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        ++at;
        const bool down = at < number.size() && number[at] == '-';
        if (at < number.size() && (number[at] == '-' || number[at] == '+')) ++at;
        int written = 0;
        for (; at < number.size() && number[at] >= '0' && number[at] <= '9'; ++at) {
            written = written * 10 + (number[at] - '0');
            if (written > 100000) {
                exact = false;
                break;
            }
        }
        exponent += down ? -written : written;
    }
    double magnitude;
    if (exact &&
        (significand == 0 || (significand <= (uint64_t{1} << 53) && exponent >= -22 && exponent <= 22))) {
        magnitude = Scale(significand, exponent);
    } else {
        const std::string text(number);
        const double read = std::strtod(text.c_str(), nullptr);
        if (!std::isfinite(read)) return std::nullopt;
        return read;
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace engine
