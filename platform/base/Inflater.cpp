#include "platform/base/Inflater.h"

namespace gvb::inflate {

std::vector<Backend> available() {
#if GVB_HAVE_ISAL
    return {Backend::Isal, Backend::Zlib};
#else
    return {Backend::Zlib};
#endif
}

Backend preferred() { return available().front(); }

const char* name(Backend b) { return b == Backend::Isal ? "ISA-L" : "zlib"; }

std::unique_ptr<Inflater> make(Backend b) {
#if GVB_HAVE_ISAL
    if (b == Backend::Isal) return makeIsal();
#else
    (void)b;
#endif
    return makeZlib();
}

}   // namespace gvb::inflate
