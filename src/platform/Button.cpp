#include "platform/Button.h"

#include <exception>
#include <string>

#include "platform/Log.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    // A listener that throws must not take the frame down with it.
    try {
        onClick.Invoke();
    } catch (const std::exception& e) {
        Log::Error("Exception in onClick of '" + name() + "': " + e.what());
    }
    return true;
}

void Button::OnUIPointerUp(Vector2, bool over) {
    if (over) Click();
}

}  // namespace engine
