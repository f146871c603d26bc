#pragma once
// The folders of this checkout and of its build. They are compiled into one small source of their own,
// the only one that differs between two clones, so every other source compiles the same in any folder
// and shares the compiler cache.
#include <string>

namespace gvb::test {

std::string sourceDir();     // the checkout
std::string stateDir();      // the private database server's state (scripts/dbctl)
std::string buildDir();      // the build these tests belong to (its programs, e.g. bench/sim/gvb-sim)
std::string builtConfigd();  // the gvb-configd program of this build; empty when it is not built

}  // namespace gvb::test
