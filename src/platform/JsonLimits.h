#pragma once
// Limits on a JSON text before it is parsed. The parser itself copes with any input, but the
// values it builds are copied and destroyed recursively: tens of thousands of nested arrays
// overflow the stack long after parsing succeeded. A text that nests deeper, or is larger,
// than anything the game writes is refused up front with a message that says so.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes;
    int maxDepth;  // arrays and objects inside each other; a bare value has depth 0
};

// Empty when `text` stays within `limits`; otherwise what is wrong, for example
// "nests 40000 levels deep; the game never writes more than 8". `what` names the text in
// the message ("the preferences file").
std::string CheckJsonLimits(std::string_view text, const JsonLimits& limits, std::string_view what);

}  // namespace engine
