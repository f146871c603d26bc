#pragma once
// A raw deflate stream (the data of a zip entry) inflated piece by piece, with the CRC-32 of what
// came out, behind one small interface with a back end per library:
//   zlib  (InflaterZlib.cpp): always built; the library libzip itself inflates with.
//   ISA-L (InflaterIsal.cpp): built when CMake finds libisal (and GVB_ISAL is ON); its inflater and
//          CRC are about three times as fast as zlib's on x86-64 and aarch64, the bulk of reading a
//          large sheet. Elsewhere it runs portable C, no faster than zlib.
// preferred() is ISA-L where it is built, else zlib; both give the same bytes and the same CRC.
//
//   auto in = gvb::inflate::make();
//   const std::uint8_t* next = raw; std::size_t left = rawSize;
//   std::uint8_t* to = out;         std::size_t room = outSize;
//   switch (in->inflate(next, left, to, room)) { ... }   // next/left and to/room advanced
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gvb::inflate {

enum class Backend { Zlib, Isal };

enum class Result {
    More,      // consumed or produced what it could: give it more input or more room
    End,       // the stream's last block is inflated
    Damaged,   // the data is no valid deflate stream
};

class Inflater {
public:
    virtual ~Inflater() = default;
    // Inflates from [in, in + inLeft) into [out, out + outLeft); both advanced by what was used and
    // written. Neither moving means it needs what it was not given (input, or room).
    virtual Result inflate(const std::uint8_t*& in, std::size_t& inLeft, std::uint8_t*& out, std::size_t& outLeft) = 0;
    // The CRC-32 (as zip entries carry it) of everything inflated so far.
    virtual std::uint32_t crc() const = 0;
};

// The back ends this build holds, the preferred first.
std::vector<Backend> available();
Backend preferred();
const char* name(Backend b);   // "zlib", "ISA-L"
// A fresh stream on that back end; one not built falls back to zlib.
std::unique_ptr<Inflater> make(Backend b = preferred());

// Each back end's own maker, in its own file (makeIsal exists only where ISA-L is built).
std::unique_ptr<Inflater> makeZlib();
std::unique_ptr<Inflater> makeIsal();

}   // namespace gvb::inflate
