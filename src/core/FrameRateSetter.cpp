/*
 * Sets the target once, in Start; a later display change is not followed.
 */
#include "core/FrameRateSetter.h"

#include "platform/Application.h"
#include "platform/Screen.h"

void FrameRateSetter::Start() {
    engine::Application::SetTargetFrameRate(engine::Screen::currentResolution().refreshRate());
}
