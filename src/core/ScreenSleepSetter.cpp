/*
 * Sets the platform's sleep timeout to never, once, in Start.
 */
#include "core/ScreenSleepSetter.h"

#include "platform/Screen.h"

void ScreenSleepSetter::Start() { engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep); }
