#pragma once
// The small bank of the core tests lives with the other fixtures, so every test binary can use it.
#include "tests/support/CoreFixture.h"
