#pragma once
// A lower folder that names a higher one: the include check must refuse this.
#include "core/State.h"
#include "ui/Panel.h"
