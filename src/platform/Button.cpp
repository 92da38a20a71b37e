#include "platform/Button.h"

#include <exception>
#include <string>

#include "platform/HookGuard.h"
#include "platform/Log.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    // A listener that throws must not take the frame down with it.
    Guarded("onClick", name(), [&] { onClick.Invoke(); });
    return true;
}

void Button::OnUIPointerUp(Vector2, bool over) {
    if (over) Click();
}

}  // namespace engine
