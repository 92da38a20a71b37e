// A main for a fuzz target without libFuzzer: every file named on the command line, or found
// directly in a folder named there, goes through the target's LLVMFuzzerTestOneInput once, in
// name order, as libFuzzer reads its seed corpus before it starts mutating. The test run builds
// each target with it under the sanitizers (cmake/TurretDeckFuzz.cmake), so a target that no
// longer builds, or a loader that crashes on a shipped file, fails the run rather than the next
// `./turretdeck fuzz`.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg = argv[i];
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            std::vector<fs::path> found;
            for (const fs::directory_entry& entry : fs::directory_iterator(arg, ec))
                if (entry.is_regular_file()) found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            inputs.insert(inputs.end(), found.begin(), found.end());
        } else {
            inputs.push_back(arg);
        }
        if (ec) {
            std::fprintf(stderr, "%s: cannot list %s: %s\n", argv[0], arg.c_str(), ec.message().c_str());
            return 1;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "%s: no seed files: name the target's corpus folder or files\n", argv[0]);
        return 1;
    }
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], input.c_str());
            return 1;
        }
        // Copied into a buffer of its own size, so the sanitizer sees a read past its end.
        const std::vector<char> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<uint8_t> bytes(text.begin(), text.end());
        std::printf("%s\n", input.c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu seed file%s, none crashed\n", inputs.size(), inputs.size() == 1 ? "" : "s");
    return 0;
}
