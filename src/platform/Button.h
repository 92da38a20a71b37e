#pragma once
// A button: clicked when pressed and released over it while interactable.
#include "platform/Event.h"
#include "platform/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Button() : Selectable(DrawnKind::Button) {}

    // The press listeners, bound by the interface code.
    ListenerList<> onClick;

    // Clicks the button as a finger would (for the bot and for tests); nothing when it is
    // not interactable. Returns whether it clicked.
    bool Click();

    void OnUIPointerUp(Vector2 screen, bool over) override;
    void OnDestroy() { onClick.RemoveAll(); }
};

}  // namespace engine
