#pragma once
// Bytes looked at eight at a time (a little-endian word: its first byte is its lowest).
//
//   std::uint64_t w = gvb::words::load(p);                          // p .. p + 7 must be readable
//   if (gvb::words::zeroBytes(w ^ gvb::words::repeated('<'))) ...   // a '<' among them
#include <bit>
#include <cstdint>
#include <cstring>

namespace gvb::words {

static_assert(std::endian::native == std::endian::little, "a word's first byte is read as its lowest");

constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;

inline std::uint64_t load(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The byte c in every byte of a word.
constexpr std::uint64_t repeated(char c) { return kOnes * static_cast<unsigned char>(c); }

// The high bit of every zero byte of w marked. The first zero byte's mark is exact; a mark after it
// may be false (a borrow), so only the lowest mark says where.
constexpr std::uint64_t zeroBytes(std::uint64_t w) { return (w - kOnes) & ~w & kHighs; }

// Where in the word its lowest marked byte is (0 .. 7); `marks` not 0.
constexpr int firstMarked(std::uint64_t marks) { return std::countr_zero(marks) >> 3; }

}   // namespace gvb::words
