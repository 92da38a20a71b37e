#pragma once
// The interface builders every screen of the content uses: a widget anchored at one point, a
// panel over the whole of its parent, a label, a button with its caption, and a bar that shows
// a value. One of each, so that a change of look (a size, a contrast) reaches every screen.
#include <string_view>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Slider.h"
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

// A widget stretched over the whole of its parent: a screen's panel, a bar's fill.
inline engine::GameObject* Panel(const char* name, engine::Transform* parent) {
    engine::GameObject* panel = engine::CreateUIObject(name, parent);
    auto* rect = panel->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->SetSizeDelta({0.f, 0.f});
    return panel;
}

// Words to read. A label never takes a press: what it lies on (a button, a sheet) does.
inline engine::Text* Label(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, float fontSize,
                           std::string_view text,
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    engine::GameObject* object = Widget(name, parent, anchor, position, size);
    auto* label = object->AddComponent<engine::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetText(text);
    label->SetRaycastTarget(false);
    return label;
}

// A button in one colour (or a tinted sprite) with its caption, the child "Label", across it
// (callers restyle it or write a price into it).
inline engine::Button* ButtonWidget(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                                    engine::Vector2 position, engine::Vector2 size,
                                    const engine::Color& colour, std::string_view caption,
                                    std::string_view sprite = {}) {
    engine::GameObject* object = Widget(name, parent, anchor, position, size);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(colour);
    if (!sprite.empty()) image->SetSprite(sprite);
    auto* button = object->AddComponent<engine::Button>();
    Label("Label", object->transform(), {0.5f, 0.5f}, {0.f, 0.f}, size, 56.f, caption);
    return button;
}

// A bar that shows a value from 0 to 1 (progress, a rate): a dark track and the fill the slider
// stretches across it. Only shows: a player cannot drag it.
inline engine::Slider* Bar(const char* name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, const engine::Color& fill) {
    engine::GameObject* object = Widget(name, parent, anchor, position, size);
    object->AddComponent<engine::Image>()->SetColor(engine::Color{0.1f, 0.1f, 0.1f, 0.6f});
    engine::GameObject* fillObject = Panel("Fill", object->transform());
    fillObject->AddComponent<engine::Image>()->SetColor(fill);
    auto* slider = object->AddComponent<engine::Slider>();
    slider->SetFillRect(fillObject->GetComponent<engine::RectTransform>());
    slider->SetMinValue(0.f);
    slider->SetMaxValue(1.f);
    slider->SetValueWithoutNotify(0.f);
    slider->SetInteractable(false);
    return slider;
}

}  // namespace content_ui
