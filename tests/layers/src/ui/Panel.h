#pragma once
// A higher folder that names a lower one, beside it and from the root: both allowed.
#include "../core/State.h"
#include "core/State.h"
