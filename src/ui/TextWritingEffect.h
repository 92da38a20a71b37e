#pragma once
// Types a text into a label one character at a time.
#include <string>

#include "core/MonoSingleton.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Text.h"

class TextWritingEffect : public MonoSingleton<TextWritingEffect> {
public:
    static constexpr const char* kTypeName = "TextWritingEffect";

    float delayBetweenCharacters = 0.1f;
    engine::RoutineHandle textWritingCor;

    void Init() override;

    // Stops any writing in progress and writes fullText into displayText from an empty label:
    // the first character at once, then one per delay. The delay is overrideDefaultDelay, or
    // delayBetweenCharacters when it is -1. A character is a whole UTF-8 sequence.
    void WriteText(engine::Text* displayText, std::string fullText, float overrideDefaultDelay);

private:
    engine::Routine Write(engine::Ref<engine::Text> label, std::string fullText, float delay);
};
