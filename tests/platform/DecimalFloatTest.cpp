// The stored files' number conversions against the C library they replace: the same double,
// bit for bit, on the hard cases and on a large random sample.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/BitCast.h"
#include "platform/DecimalFloat.h"

using namespace engine;

namespace {

// What the preferences file stored before: the first of "%.6g" to "%.9g" that strtof reads
// back as the float, read by strtod.
double LibraryShortDecimal(float value) {
    char text[32];
    // Nine significant digits are enough to bring back any finite float, so the loop ends with a
    // text that reads back. 0.3f stops at six digits with "0.3", and the result is the double 0.3,
    // not 0.30000001192092896.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return std::strtod(text, nullptr);
}

// Comparing bits instead of values tells -0.0 from 0.0 and allows no rounding slack.
uint64_t Bits(double value) { return engine::BitCast<uint64_t>(value); }
float FloatOf(uint32_t bits) { return engine::BitCast<float>(bits); }

void ExpectShortDecimalAsLibrary(float value) {
    const double expected = LibraryShortDecimal(value);
    const double got = ShortFloatDecimal(value);
    EXPECT_EQ(Bits(got), Bits(expected)) << std::hexfloat << value << ": " << got << " vs " << expected;
}

TEST(DecimalFloat, ShortDecimalOfHardFloatsIsTheLibrarys) {
    std::vector<float> cases = {
        0.0f,          -0.0f,
        0.3f,          1.f / 3.f,
        0.1f,          0.25f,
        1.0f,          100.f,
        1e10f,         1e-10f,
        123456.f,      1234567.5f,
        1048576.5f,  // ties at 7 and 8 digits: half to even
        8388609.f,     16777215.f,
        16777216.f,    3.14159265f,
        2.5e-8f,       9.999999e-5f,
        999999.94f,    9999999.f,
        FLT_MAX,       -FLT_MAX,
        FLT_MIN,       -FLT_MIN,
        FLT_TRUE_MIN,  std::nextafter(FLT_MIN, 0.f),
        1e-40f,        1e38f,
        3.4028234e38f, 1.17549435e-38f,
        7.038531e-26f,
    };
    // Every power of two and its neighbours: where the lower step is half the upper one.
    for (int e = -149; e <= 127; ++e) {
        const float p = std::ldexp(1.f, e);
        for (const float v : {p, std::nextafter(p, 0.f), std::nextafter(p, INFINITY)}) cases.push_back(v);
    }
    // Decimals of 6 to 9 digits and their neighbours: where the shortest text is near a midpoint.
    for (const double d : {0.1, 0.7, 1.1, 2.675, 5e-5, 123456.5, 1234567.5, 12345678.5, 8.5e9, 3.333335e-3}) {
        // The cast may already round: 12345678.5 becomes 12345678, as floats of that size are
        // whole numbers.
        const float f = static_cast<float>(d);
        for (const float v : {f, std::nextafter(f, 0.f), std::nextafter(f, INFINITY)}) cases.push_back(v);
    }
    for (const float v : cases) ExpectShortDecimalAsLibrary(v);
}

TEST(DecimalFloat, ShortDecimalOfRandomFloatsIsTheLibrarys) {
    // A fixed seed keeps the generator's sequence the same from run to run, so a failure can be
    // repeated.
    std::mt19937 random(20270103);
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_real_distribution<float> everyday(-1000.f, 1000.f);
    int checked = 0;
    for (int i = 0; i < 150000; ++i) {
        // Random bits spread the samples over all exponents, subnormals included, while the second
        // distribution adds values of ordinary size.
        const float any = FloatOf(bits(random));
        if (std::isfinite(any)) ExpectShortDecimalAsLibrary(any), ++checked;
        ExpectShortDecimalAsLibrary(everyday(random));
        // Stops at the first mismatch instead of printing thousands.
        if (::testing::Test::HasFailure()) break;
    }
    // Guards against a loop that skips nearly everything. About one pattern in 256 is infinite or
    // NaN, so some 149,400 of the 150,000 should count.
    EXPECT_GT(checked, 140000);
}

void ExpectParsedAsLibrary(const std::string& text) {
    const double expected = std::strtod(text.c_str(), nullptr);
    const std::optional<double> got = ParseDecimal(text);
    // Overflow is the one place where the two differ by design: strtod gives infinity for "1e309",
    // ParseDecimal gives no value. Underflow is no error, so "1e-400" must give zero.
    if (!std::isfinite(expected)) {
        EXPECT_FALSE(got) << text;
        return;
    }
    // Returns from this helper before the empty optional would be read below.
    ASSERT_TRUE(got) << text;
    EXPECT_EQ(Bits(*got), Bits(expected)) << text << ": " << *got << " vs " << expected;
}

TEST(DecimalFloat, ParsesHardNumbersAsTheLibrary) {
    // Many of these sit on a rounding edge. 9007199254740993 is 2^53 + 1, halfway between two
    // doubles, and goes to the even one, 9007199254740992. 2.4e-324 is less than half the smallest
    // subnormal and becomes zero, while 4.9e-324 becomes that subnormal. 1.7976931348623159e308 is
    // just far enough past the largest double to overflow.
    for (const char* text : {"0",
                             "-0",
                             "0.0",
                             "-0.0",
                             "0e999",
                             "1",
                             "-1",
                             "0.3",
                             "0.1",
                             "2.5",
                             "1e22",
                             "1e23",
                             "9007199254740993",
                             "9007199254740992",
                             "9007199254740993.0",
                             "123456789012345678901234567890",
                             "0.000000000000000000001",
                             "1.7976931348623157e308",
                             "1.7976931348623159e308",
                             "1e309",
                             "-1e999",
                             "2.2250738585072014e-308",
                             "4.9e-324",
                             "2.4e-324",
                             "1e-400",
                             "3.4028235e38",
                             "1.40129846e-45",
                             "0.30000001192092896",
                             "7.0385307e-26",
                             "1.00000000000000000000001",
                             "100000000000000000000000e-23",
                             "1E+2",
                             "1e-0",
                             "12345678901234567890",
                             "1234567890123456789",
                             "0.12345678901234567890",
                             "4.35679e-10"})
        ExpectParsedAsLibrary(text);
}

TEST(DecimalFloat, ParsesRandomNumbersAsTheLibrary) {
    std::mt19937 random(7);
    // Up to 24 digits, more than 64 bits can hold, so long inputs are covered too.
    std::uniform_int_distribution<int> digitCount(1, 24);
    std::uniform_int_distribution<int> digit(0, 9);
    // Runs past both ends of the double range, so overflow and underflow turn up as well.
    std::uniform_int_distribution<int> exponent(-340, 320);
    std::uniform_int_distribution<int> coin(0, 3);
    for (int i = 0; i < 100000 && !::testing::Test::HasFailure(); ++i) {
        std::string text = coin(random) == 0 ? "-" : "";
        const int count = digitCount(random);
        std::string digits;
        for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + digit(random));
        // Keeps at least one digit: "007" becomes "7", and "000", where the search finds nothing,
        // is cut by size - 1 = 2 to "0".
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));  // JSON: no leading zero
        // At least one digit stays before the point. For "1234", 1 gives "1.234", and 4 gives
        // "1234" with no point.
        const int point = std::uniform_int_distribution<int>(1, static_cast<int>(digits.size()))(random);
        text += digits.substr(0, static_cast<std::size_t>(point));
        if (point < static_cast<int>(digits.size()))
            text += "." + digits.substr(static_cast<std::size_t>(point));
        // Zero leaves the exponent out. Kind 1 takes its sign from the number, while the other two
        // write the sign themselves and keep the size between 0 and 24.
        const int kind = coin(random);
        if (kind == 1) text += "e" + std::to_string(exponent(random));
        if (kind == 2) text += "E+" + std::to_string(std::abs(exponent(random)) % 25);
        if (kind == 3) text += "e-" + std::to_string(std::abs(exponent(random)) % 25);
        ExpectParsedAsLibrary(text);
    }
}

}  // namespace
