#pragma once
// Decimal numbers of the stored files, converted without the C library: under wasm its
// printf and strtod work in a software long double, which made a float's text cost several
// microseconds. Each result is exactly what the C library gives (tests hold them to it).
#include <optional>
#include <string_view>

namespace engine {

// The shortest of the float's decimals of 6 to 9 significant digits that reads back as the
// float (the first of "%.6g" to "%.9g" that strtof turns back into it), as the nearest double
// (what strtod makes of that text). Finite values only; -0 stays -0.
double ShortFloatDecimal(float value);

// A JSON number's text (the grammar already checked) as the nearest double, as strtod reads
// it; nothing when it is out of the double's range.
std::optional<double> ParseDecimal(std::string_view number);

}  // namespace engine
