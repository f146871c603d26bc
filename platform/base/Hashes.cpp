/*
 * Computes MD5 or SHA-1 digests through OpenSSL's EVP interface and returns them as lower-case
 * hex. Each entry point hands digestHex a feeder that pushes its bytes into the context; a failure
 * at any step yields the empty string.
 */
#include "platform/base/Hashes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <istream>
#include <memory>

namespace gvb {

namespace {
constexpr std::size_t kBlock = 10240;

struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

template <typename Feed>
std::string digestHex(bool useSha1, Feed&& feed) {
    // CtxFree frees the context on every return path, the early failures included.
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), useSha1 ? EVP_sha1() : EVP_md5(), nullptr) != 1) return {};
    if (!feed(ctx.get())) return {};
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(ctx.get(), md, &n) != 1) return {};
    return toHex(std::string_view(reinterpret_cast<const char*>(md), n));
}
}  // namespace

std::string toHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        // High nibble first, so byte 0xA5 becomes "a5".
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::string HashStringHex(std::string_view text, bool useSha1) {
    return digestHex(useSha1, [&](EVP_MD_CTX* ctx) {
        // Fed in the same blocks as a stream would be; the digest does not depend on it.
        for (std::size_t at = 0; at < text.size(); at += kBlock)
            if (EVP_DigestUpdate(ctx, text.data() + at, std::min(kBlock, text.size() - at)) != 1) return false;
        return true;
    });
}

std::string HashStreamHex(std::istream& stream, bool useSha1) {
    return digestHex(useSha1, [&](EVP_MD_CTX* ctx) {
        char buf[kBlock];
        // A short last read sets eof and failbit, but gcount still counts its bytes, so they are
        // hashed before the loop ends.
        while (stream) {
            stream.read(buf, sizeof buf);
            const auto got = stream.gcount();
            if (got > 0 && EVP_DigestUpdate(ctx, buf, static_cast<std::size_t>(got)) != 1) return false;
        }
        // Only bad() is a failure; eof and failbit are the normal end of the data.
        return !stream.bad();
    });
}

}  // namespace gvb
