#pragma once
// The one UTF-8 check of the engine: stored texts (preferences, the data file's names) must
// be valid UTF-8 so that whatever is stored can be written out and read back.
#include <string_view>

namespace engine {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated
// sequence.
bool IsValidUtf8(std::string_view text);

}  // namespace engine
