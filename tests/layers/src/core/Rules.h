#pragma once
// A lower folder that names a higher one: the include check must refuse this.
#include "ui/Panel.h"
#include "core/State.h"
