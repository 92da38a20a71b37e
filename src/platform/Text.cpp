#include "platform/Text.h"

#include <cmath>

namespace engine {

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);  // reuses the capacity: counters that change every frame don't allocate
    MarkDrawnChanged();
}

void Text::SetFontSize(float size) {
    if (!(size > 0)) size = 0;
    if (size == fontSize_) return;
    fontSize_ = size;
    MarkDrawnChanged();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    MarkDrawnChanged();
}

}  // namespace engine
