/*
 * Types text into a label through a coroutine that appends one UTF-8 sequence and then waits. One
 * handle is kept for the whole object, so a new text cancels the previous one even when it was
 * meant for another label.
 */
#include "ui/TextWritingEffect.h"

#include <string_view>
#include <utility>

using namespace engine;

namespace {
// Bytes in the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
size_t SequenceLength(unsigned char lead) {
    // The lead byte gives the length: 0xE2 yields 3, while a continuation byte such as 0x82 falls
    // through to 1.
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

void TextWritingEffect::Init() { persistOnSceneLoad = false; }

void TextWritingEffect::WriteText(Text* displayText, std::string fullText, float overrideDefaultDelay) {
    // Without this stop, two routines could append to the same label in turn and mix their texts.
    if (textWritingCor) StopRoutine(textWritingCor);
    const float delay = overrideDefaultDelay == -1.f ? delayBetweenCharacters : overrideDefaultDelay;
    textWritingCor = StartRoutine(Write(displayText, std::move(fullText), delay));
}

Routine TextWritingEffect::Write(Ref<Text> label, std::string fullText, float delay) {
    if (Text* text = label.Get()) text->SetText("");
    size_t at = 0;
    while (at < fullText.size()) {
        // Looked up again after each wait, because the label may have been destroyed meanwhile;
        // the writing then ends quietly.
        Text* text = label.Get();
        if (!text) co_return;
        size_t length = SequenceLength(static_cast<unsigned char>(fullText[at]));
        // A sequence cut off at the end is clamped: a lead asking for 3 bytes with 1 left takes 1.
        if (length > fullText.size() - at) length = fullText.size() - at;
        std::string shown = text->text();
        shown.append(fullText, at, length);
        text->SetText(shown);
        at += length;
        co_await WaitForSeconds{delay};
    }
}
