// assets/audio.json: the shipped file reads, and a bad one names its field and fault.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/AssetReader.h"
#include "content/AudioContent.h"
#include "content/GameContent.h"

namespace {

// Builds a file whose entry 0 is `firstCue` and whose entry i, from 1 up, has haptic type i and
// clip "c<i>", so a case varies just the first cue or the music clip. Both arguments are pasted in
// as raw JSON, so a string must bring its own quotes.
std::string FileWith(const std::string& firstCue, const std::string& music = R"("music_loop")") {
    std::string cues = firstCue;
    for (int i = 1; i < kHapticTypeCount; ++i)
        cues += R"(, {"hapticType": ")" + std::string(HapticTypeName(static_cast<HapticType>(i))) +
                R"(", "clip": "c)" + std::to_string(i) + R"(", "length": 0.2})";
    return R"({"maxSFXVolume": 0.3, "sources": 4, "cues": [)" + cues + R"(], "music": {"clip": )" + music +
           R"(, "length": 10, "volume": 0.5}})";
}

// "no error" stands for a successful read, which lets good and bad files be checked by the same
// comparison.
std::string MessageOf(const std::string& text) {
    try {
        AudioContent::Read(ParseAsset("audio.json", text));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(AudioContent, TheShippedFileGivesEveryCueADistinctClip) {
    const AudioContent& audio = GameContent::Get().audio;
    ASSERT_EQ(audio.cues.size(), static_cast<size_t>(kHapticTypeCount));
    std::set<std::string> clips;
    for (const CueSoundContent& cue : audio.cues) clips.insert(cue.clip);
    clips.insert(audio.music.clip);
    // The set drops duplicates, so it reaches cues + 1 only when no two cues share a clip and the
    // music uses none of theirs.
    EXPECT_EQ(clips.size(), audio.cues.size() + 1);
    // The generated file must itself read without error; otherwise the failures expected in the
    // next test could come from the template.
    EXPECT_EQ(MessageOf(FileWith(R"({"hapticType": "CloseMenu", "clip": "c0", "length": 0.2})")), "no error");
}

TEST(AudioContent, BadEntriesNameTheFieldAndTheFault) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Duplicates are reported at the later entry: with "Upgrade" in entry 0, the fault appears at
    // cues[4], the generated Upgrade entry, and clip "c5" in entry 0 is likewise faulted at
    // cues[5].
    const Case cases[] = {
        {FileWith(R"({"hapticType": "Closemenu", "clip": "c0", "length": 0.2})"),
         "assets/audio.json: cues[0].hapticType: must be one of"},
        {FileWith(R"({"hapticType": "Upgrade", "clip": "c0", "length": 0.2})"),
         "assets/audio.json: cues[4].hapticType: repeats Upgrade"},
        {FileWith(R"({"hapticType": "CloseMenu", "clip": "Close Menu", "length": 0.2})"),
         "assets/audio.json: cues[0].clip: \"Close Menu\" may hold only a-z, 0-9 and _"},
        {FileWith(R"({"hapticType": "CloseMenu", "clip": "c5", "length": 0.2})"),
         "assets/audio.json: cues[5].clip: \"c5\" is the clip of another cue"},
        {FileWith(R"({"hapticType": "CloseMenu", "clip": "c0", "length": 0})"),
         "assets/audio.json: cues[0].length: must be at least 0.05, got 0"},
        {FileWith(R"({"hapticType": "CloseMenu", "clip": "c0"})"),
         "assets/audio.json: cues[0].length: is missing"},
        {FileWith(R"({"hapticType": "CloseMenu", "clip": "c0", "length": 0.2})", R"("c3")"),
         "assets/audio.json: music.clip: \"c3\" is the clip of a cue"},
    };
    // Just the beginning is compared, so the list of allowed types after "must be one of" can
    // change without touching this test.
    for (const Case& c : cases) EXPECT_EQ(MessageOf(c.text).rfind(c.expected, 0), 0u) << MessageOf(c.text);

    // A type left out.
    EXPECT_EQ(MessageOf(R"({"maxSFXVolume": 0.3, "sources": 4, "cues": [], "music": {}})"),
              "assets/audio.json: cues: has no entry for CloseMenu");
}

}  // namespace
