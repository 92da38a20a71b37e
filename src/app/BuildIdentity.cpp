/*
 * Walks the ELF notes of the running program once, turns its GNU build ID into hex and caches the
 * text for later calls. BuildIdentity hands dl_iterate_phdr a string that FindBuildId appends to;
 * an empty string afterwards becomes "unknown".
 */
#include "app/BuildIdentity.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>
#endif

namespace {

#if !defined(__EMSCRIPTEN__)
// The first object dl_iterate_phdr lists is the program itself: its notes hold the build ID.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
    std::string& hex = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        const auto* at = reinterpret_cast<const uint8_t*>(info->dlpi_addr + segment.p_vaddr);
        const uint8_t* end = at + segment.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const uint8_t* name = at + sizeof note;
            // Name and descriptor are each padded to 4 bytes: a 5-byte name takes (5 + 3) & ~3 =
            // 8, so the descriptor starts 8 bytes after the name.
            const uint8_t* desc = name + ((note.n_namesz + 3) & ~3u);
            const uint8_t* next = desc + ((note.n_descsz + 3) & ~3u);
            if (next > end) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                for (uint32_t k = 0; k < note.n_descsz; ++k) {
                    char digits[3];
                    std::snprintf(digits, sizeof digits, "%02x", desc[k]);
                    hex += digits;
                }
                // A non-zero return ends dl_iterate_phdr's walk, so no library's build ID is
                // appended.
                return 1;
            }
            at = next;
        }
    }
    return 1;  // only the program is asked
}
#endif

}  // namespace

const std::string& BuildIdentity() {
    // The static local runs the lookup on the first call, and later calls share the result.
    static const std::string identity = [] {
        std::string hex;
#if !defined(__EMSCRIPTEN__)
        dl_iterate_phdr(&FindBuildId, &hex);
#endif
        return hex.empty() ? std::string("unknown") : hex;
    }();
    return identity;
}
