#pragma once
// The separators that texts of numbers use, and the few number patterns of the interface:
//   "N0", "N1", "N2" ... group separators every three digits, exactly that many decimals;
//   "F0", "F1", "F2" ... the same without group separators;
//   "0.#"                at least one integer digit, at most one decimal, no trailing zero.
// A shown digit is rounded half away from zero on the exact value of the float (7.5 with
// "N0" is "8"). The format is a setting of the host, like a phone's region; the default is
// the full-stop decimal and comma group form.
#include <string>
#include <string_view>

struct NumberFormat {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    // Throws std::invalid_argument for a pattern other than the ones above.
    std::string Format(float value, std::string_view pattern) const;

    // The format every game text uses.
    static const NumberFormat& Current();
    // Throws std::invalid_argument when the decimal separator is empty, the two are equal,
    // or either holds a digit or a minus sign (the text could not be read back).
    static void SetCurrent(NumberFormat format);

    bool operator==(const NumberFormat&) const = default;
};

// Sets the current format for its lifetime and restores the previous one, for tests and
// hosts that switch it.
class ScopedNumberFormat {
public:
    explicit ScopedNumberFormat(NumberFormat format) : previous_(NumberFormat::Current()) {
        NumberFormat::SetCurrent(std::move(format));
    }
    ~ScopedNumberFormat() { NumberFormat::SetCurrent(previous_); }
    ScopedNumberFormat(const ScopedNumberFormat&) = delete;
    ScopedNumberFormat& operator=(const ScopedNumberFormat&) = delete;

private:
    NumberFormat previous_;
};
