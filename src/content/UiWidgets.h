#pragma once
// The interface builders the content's templates and scenes share: a widget anchored at one
// point, and a centred label on one.
#include <string_view>

#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/TextAnchor.h"

namespace content_ui {

// A widget under `parent`, anchored at a point of it (0..1 each way) with its own size.
inline engine::GameObject* Widget(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* object = engine::CreateUIObject(name, parent);
    auto* rect = object->GetComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

inline engine::Text* Label(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, float fontSize, std::string_view text) {
    engine::GameObject* object = Widget(name, parent, anchor, position, size);
    auto* label = object->AddComponent<engine::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetText(text);
    return label;
}

}  // namespace content_ui
