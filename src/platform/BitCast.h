#pragma once
// The bits of a value read as another type of the same size (std::bit_cast is missing from the
// wasm toolchain's library).
#include <cstring>

namespace engine {

template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

}  // namespace engine
