#pragma once
// A text label. The string may carry rich-text tags (<color=#RRGGBB>, <size=N%>, <size=N>);
// they are kept byte for byte and the front end parses them into styled runs.
#include <string>
#include <string_view>

#include "platform/Graphic.h"
#include "platform/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    Text() : Graphic(DrawnKind::Text) {}

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);  // negative sizes are taken as 0
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);

private:
    std::string text_;
    float fontSize_ = 36.f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

}  // namespace engine
