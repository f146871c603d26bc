// The inflater on ISA-L's igzip: a raw stream whose CRC-32 ISA-L computes as it inflates. Built only
// where CMake found the library (GVB_HAVE_ISAL); without it this file holds nothing.
#if GVB_HAVE_ISAL
#include "platform/base/InflaterBackends.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <limits>

namespace gvb::inflate {

namespace {

class IsalInflater final : public Inflater {
public:
    IsalInflater() {
        isal_inflate_init(&s_);
        s_.crc_flag = ISAL_GZIP_NO_HDR;   // no header, the CRC-32 of what comes out
    }
    Result inflate(const std::uint8_t*& in, std::size_t& inLeft, std::uint8_t*& out, std::size_t& outLeft) override {
        constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max() / 2;
        s_.next_in = const_cast<std::uint8_t*>(in);   // only read
        s_.avail_in = static_cast<std::uint32_t>(std::min(inLeft, kMost));
        s_.next_out = out;
        s_.avail_out = static_cast<std::uint32_t>(std::min(outLeft, kMost));
        const std::uint32_t inBefore = s_.avail_in, outBefore = s_.avail_out;
        const int rc = isal_inflate(&s_);
        const std::size_t used = inBefore - s_.avail_in, written = outBefore - s_.avail_out;
        in += used, inLeft -= used;
        out += written, outLeft -= written;
        if (rc != ISAL_DECOMP_OK) return Result::Damaged;
        return s_.block_state == ISAL_BLOCK_FINISH ? Result::End : Result::More;
    }
    std::uint32_t crc() const override { return s_.crc; }

    // The stream's state (some 87 kB) in a block kept from the last entry's stream.
    static void* operator new(std::size_t size) { return backends::takeBlock(size); }
    static void operator delete(void* p, std::size_t size) noexcept { backends::giveBackBlock(p, size); }

private:
    inflate_state s_;
};

}   // namespace

std::unique_ptr<Inflater> backends::makeIsal() { return std::make_unique<IsalInflater>(); }

}   // namespace gvb::inflate
#endif
