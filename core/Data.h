#pragma once
// Forms include the data layer through this name; it lives in core/base (no Qt Widgets).
#include "core/base/Data.h"
