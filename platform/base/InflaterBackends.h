#pragma once
// The back ends' makers, private to the platform library (Inflater.cpp chooses among them): each is
// defined in its back end's file, and ISA-L's is declared only in a build that holds it.
#include "platform/base/Inflater.h"

namespace gvb::inflate::backends {

// Blocks of memory given back by the readers of earlier entries, kept for the next: on this kind of
// machine a fresh page costs more than inflating a page's worth, and a block of some 64 to 90 kB
// freed goes back to the system (the heap's top trimmed) only to be asked for again by the next
// entry's reader. take() answers a kept block of exactly that size, or a new one; giveBack() keeps a
// few (readers of several workbooks at once) and frees the rest.
void* takeBlock(std::size_t size);
void giveBackBlock(void* block, std::size_t size) noexcept;

std::unique_ptr<Inflater> makeZlib();
#if GVB_HAVE_ISAL
std::unique_ptr<Inflater> makeIsal();
#endif

}   // namespace gvb::inflate::backends
