#include "tests/support/BuildPaths.h"

#include "GeneratedPaths.h"  // written by tests/CMakeLists.txt

namespace gvb::test {

std::string sourceDir() { return GVB_SOURCE_DIR; }

std::string stateDir() { return GVB_STATE_DIR; }

std::string buildDir() { return GVB_BUILD_DIR; }

std::string builtConfigd() {
#ifdef GVB_CONFIGD_PROGRAM
    return GVB_CONFIGD_PROGRAM;
#else
    return {};
#endif
}

}  // namespace gvb::test
