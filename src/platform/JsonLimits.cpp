/*
 * Scans a JSON text in one pass without building any values and returns an empty string or a
 * message naming the broken limit; size is tested first, so the scan never walks more than
 * maxBytes characters.
 */
#include "platform/JsonLimits.h"

namespace engine {

std::string CheckJsonLimits(std::string_view text, const JsonLimits& limits, std::string_view what) {
    if (text.size() > limits.maxBytes)
        return std::string(what) + " is " + std::to_string(text.size()) +
               " bytes; the game never writes more than " + std::to_string(limits.maxBytes);
    // Brackets inside strings do not count; a malformed text is left for the parser to name.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string: in "a\"[" the bracket stays uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    if (deepest > limits.maxDepth)
        return std::string(what) + " nests " + std::to_string(deepest) +
               " levels deep; the game never writes more than " + std::to_string(limits.maxDepth);
    return {};
}

}  // namespace engine
