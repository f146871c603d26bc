#pragma once
// MD5 and SHA-1 digests as lower-case hexadecimal text. Texts are hashed as the bytes given:
// callers holding a QString pass its Latin-1 form (toLatin1()), which is the single-byte text the
// exchange and the settlement reports hash.
#include <iosfwd>
#include <string>
#include <string_view>

namespace gvb {

// MD5 (useSha1 false, 32 characters) or SHA-1 (useSha1 true, 40 characters) of the bytes of text.
// The empty text when the digest cannot be computed; never throws.
std::string HashStringHex(std::string_view text, bool useSha1);

// The same digest over everything the stream still holds, read in blocks of 10,240 bytes.
std::string HashStreamHex(std::istream& stream, bool useSha1);

// Lower-case hexadecimal of raw bytes.
std::string toHex(std::string_view bytes);

}  // namespace gvb
