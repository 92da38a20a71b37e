/*
 * Pins down the text made from money amounts, first through MoneyManager's two formatters and then
 * through the NumberFormat patterns and separators beneath them. The current number format is
 * shared by all callers, and the table expects the default one. Tests that change it therefore
 * restore it, either by the end of a scope or by setting the default again.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/MoneyManager.h"
#include "core/NumberFormat.h"

namespace {

struct Row {
    float amount;
    const char* money;       // FormatMoney
    const char* everyThird;  // FormatEveryThirdPower(amount, "N0")
};

// The examples of the money formatters, with the default full-stop / comma format.
const Row kTable[] = {
    {0.f, "0", "0"},
    {7.5f, "7.5", "8"},
    {57.4f, "57.4", "57"},
    {999.f, "999", "999"},
    {999.96f, "1000", "1,000"},
    {1000.f, "1k", "1.0k"},
    {1500.f, "1.5k", "1.5k"},
    {12345.f, "12.3k", "12.3k"},
    {999499.f, "999.5k", "999.5k"},
    {999500.f, "1M", "1.00M"},
    {2500000.f, "2.5M", "2.50M"},
    {1500000000.f, "1.5B", "1.50B"},
    {1234000000000.f, "1.2T", "1.23T"},
    {-5000.f, "-5000", "-5,000"},
    // Beyond the table: every negative amount is tier 0, and the top suffix is the last.
    {-0.5f, "-0.5", "-1"},
    {-1234567.f, "-1234567", "-1,234,567"},
    {100.f, "100", "100"},
    {99.5f, "99.5", "100"},
    {1e33f, "1Dc", "1.00Dc"},
    {1e36f, "", ""},
    {INFINITY, "", ""},
};

}  // namespace

// Both formatters divide by a thousand per suffix but differ in decimals: 2500000 is "2.5M" in one
// and "2.50M" in the other. The next suffix starts where rounding would fill the tier: 999499 is
// still "999.5k", while 999500 is already a million.
TEST(MoneyFormat, TableOfBothFormatters) {
    for (const Row& row : kTable) {
        // Names the amount in a failure, since all rows fail on the same two lines.
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(MoneyManager::FormatMoney(row.amount), row.money);
        EXPECT_EQ(MoneyManager::FormatEveryThirdPower(row.amount, "N0"), row.everyThird);
    }
}

// The caller's pattern counts below 100 only: 7.5 with N2 keeps two decimals, while 150.25 with
// the same pattern drops them and gives "150".
TEST(MoneyFormat, LowDecimalFormatAppliesOnlyBelowOneHundred) {
    EXPECT_EQ(MoneyManager::FormatEveryThirdPower(7.5f, "N2"), "7.50");
    EXPECT_EQ(MoneyManager::FormatEveryThirdPower(57.44f, "0.#"), "57.4");
    EXPECT_EQ(MoneyManager::FormatEveryThirdPower(-250.5f, "0.#"), "-250.5")
        << "negative amounts are below 100";
    EXPECT_EQ(MoneyManager::FormatEveryThirdPower(150.25f, "N2"), "150");
}

TEST(MoneyFormat, SeparatorsFollowTheCurrentNumberFormat) {
    // The first string separates the decimals, the second the groups of thousands. Scopes nest:
    // the inner one gives back this format, not the default.
    ScopedNumberFormat german(NumberFormat{",", "."});
    EXPECT_EQ(MoneyManager::FormatMoney(1500.f), "1,5k");
    EXPECT_EQ(MoneyManager::FormatEveryThirdPower(999.96f, "N0"), "1.000");
    EXPECT_EQ(MoneyManager::FormatEveryThirdPower(2500000.f, "N0"), "2,50M");
    {
        ScopedNumberFormat swiss(NumberFormat{".", "\u2019"});
        EXPECT_EQ(MoneyManager::FormatEveryThirdPower(-5000.f, "N0"), "-5\u2019000");
    }
    EXPECT_EQ(NumberFormat::Current(), (NumberFormat{",", "."})) << "the scope restores the previous format";
}

// Ties are judged on the value the float really holds. 1.25 is held exactly, so it is a true tie
// and goes up to 1.3, and -2.5 goes away from zero to -3.
TEST(NumberFormat, PatternsRoundHalfAwayFromZeroOnTheExactValue) {
    const NumberFormat format;
    const struct {
        float value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {2.5f, "N0", "3"},
        {-2.5f, "N0", "-3"},
        {0.5f, "N0", "1"},
        {1.25f, "N1", "1.3"},
        {1.35f, "N1", "1.4"},
        {1.45f, "0.#", "1.5"},  // 1.45f is just above 1.45
        {0.05f, "F1", "0.1"},
        {2.675f, "F2", "2.67"},  // 2.675f is just below 2.675
        {1234567.f, "N0", "1,234,567"},
        {1234567.f, "F2", "1234567.00"},
        {123.f, "N2", "123.00"},
        {10.f, "0.#", "10"},
        {0.04f, "0.#", "0"},
        {-0.04f, "0.#", "0"},  // no sign on a zero
        {FLT_MAX, "F0", "340282346638528859811704183484516925440"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(format.Format(c.value, c.pattern), c.text);
    }
}

TEST(NumberFormat, RefusesUnknownPatternsAndUnreadableSeparators) {
    EXPECT_THROW(NumberFormat().Format(1.f, "C2"), std::invalid_argument);
    EXPECT_THROW(NumberFormat().Format(1.f, "N"), std::invalid_argument);
    // Each of these would make a number unreadable: no decimal separator, the same sign for both
    // jobs, a digit, or a minus sign between groups.
    for (const NumberFormat& bad :
         {NumberFormat{"", ","}, NumberFormat{".", "."}, NumberFormat{"0", ","}, NumberFormat{".", "-"}}) {
        EXPECT_THROW(NumberFormat::SetCurrent(bad), std::invalid_argument);
    }
    EXPECT_EQ(NumberFormat::Current(), NumberFormat{}) << "a refused format changes nothing";
    NumberFormat::SetCurrent(NumberFormat{".", ""});  // no grouping is a valid choice
    EXPECT_EQ(MoneyManager::FormatEveryThirdPower(-5000.f, "N0"), "-5000");
    // SetCurrent has no scope to undo it, so the default is put back by hand for later tests.
    NumberFormat::SetCurrent(NumberFormat{});
}
