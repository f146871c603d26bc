// The inflater on zlib: a raw stream (negative window bits, no header), its CRC-32 kept beside it.
#include "platform/base/InflaterBackends.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace gvb::inflate {

namespace {

class ZlibInflater final : public Inflater {
public:
    ZlibInflater() {
        if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    }
    ~ZlibInflater() override { inflateEnd(&z_); }
    ZlibInflater(const ZlibInflater&) = delete;
    ZlibInflater& operator=(const ZlibInflater&) = delete;

    Result inflate(const std::uint8_t*& in, std::size_t& inLeft, std::uint8_t*& out, std::size_t& outLeft) override {
        constexpr std::size_t kMost = std::numeric_limits<uInt>::max();
        z_.next_in = const_cast<Bytef*>(in);   // zlib's interface is not const; it only reads
        z_.avail_in = static_cast<uInt>(std::min(inLeft, kMost));
        z_.next_out = out;
        z_.avail_out = static_cast<uInt>(std::min(outLeft, kMost));
        const uInt inBefore = z_.avail_in, outBefore = z_.avail_out;
        const int rc = ::inflate(&z_, Z_NO_FLUSH);
        const std::size_t used = inBefore - z_.avail_in, written = outBefore - z_.avail_out;
        if (written > 0) crc_ = crc32_z(crc_, out, written);
        in += used, inLeft -= used;
        out += written, outLeft -= written;
        switch (rc) {
        case Z_STREAM_END: return Result::End;
        case Z_OK:
        case Z_BUF_ERROR: return Result::More;   // no progress possible with what it was given
        default: return Result::Damaged;         // Z_DATA_ERROR, Z_NEED_DICT, Z_MEM_ERROR
        }
    }
    std::uint32_t crc() const override { return static_cast<std::uint32_t>(crc_); }

private:
    z_stream z_{};
    uLong crc_ = crc32_z(0, nullptr, 0);
};

}   // namespace

std::unique_ptr<Inflater> backends::makeZlib() { return std::make_unique<ZlibInflater>(); }

}   // namespace gvb::inflate
