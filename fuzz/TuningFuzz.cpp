// Feeds arbitrary text to the tuning-file reader and then reads every value of it in every
// way the game's loaders do. A bad file may only ever end in a ContentError that names the
// file; anything else (a crash, another exception) is a fault. Tuning files are never
// written, so there is no round trip to check.
// sources: src/content/AssetReader.cpp src/platform/AtomicFile.cpp src/platform/FileSteps.cpp
// src/platform/JsonLimits.cpp src/platform/Log.cpp
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/AssetReader.h"

namespace {

template <class Read>
void Try(Read read) {
    try {
        read();
    } catch (const ContentError& e) {
        if (e.file() != "assets/fuzz.json" || e.problem().empty()) __builtin_trap();
    }
}

void Walk(const AssetNode& node, int depth) {
    Try([&] { (void)node.Int(); });
    Try([&] { (void)node.Int(0, 10); });
    Try([&] { (void)node.Float(); });
    Try([&] { (void)node.Float(0.f, 1.f); });
    Try([&] { (void)node.Bool(); });
    Try([&] { (void)node.String(); });
    Try([&] { (void)node.Vector3(); });
    Try([&] { (void)node.Colour(); });
    Try([&] { (void)node.OneOf({"Rifle", "Animated", "Multishot"}); });
    Try([&] { (void)node.IntOr("level", 1, 0, 3); });
    Try([&] { (void)node.FloatOr("damage", 1.f); });
    Try([&] { (void)node.BoolOr("isAoD", false); });
    Try([&] { (void)node["weapons"]; });
    if (depth > 40) return;
    Try([&] {
        for (const std::string& key : node.Keys()) Walk(node[key], depth + 1);
    });
    Try([&] {
        for (std::size_t i = 0; i < node.Size(); ++i) Walk(node.At(i), depth + 1);
        (void)node.At(node.Size());
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Try([&] { Walk(ParseAsset("fuzz.json", text), 0); });
    return 0;
}
