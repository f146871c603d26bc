#pragma once
// The back ends' makers, private to the platform library (Inflater.cpp chooses among them): each is
// defined in its back end's file, and ISA-L's is declared only in a build that holds it.
#include "platform/base/Inflater.h"

namespace gvb::inflate::backends {

std::unique_ptr<Inflater> makeZlib();
#if GVB_HAVE_ISAL
std::unique_ptr<Inflater> makeIsal();
#endif

}   // namespace gvb::inflate::backends
