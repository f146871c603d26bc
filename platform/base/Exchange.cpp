/*
 * Implements the exchange primitives declared in the header on top of one strict Base64 codec: the
 * challenge, proof and confirmation hashes, the HMAC record key, the AES-256-GCM record cipher and
 * its MD5 check layers, the identity and account-record text formats, and the machine token file.
 * On the client, data flows from the decoded challenge through newHash to the mix M, which feeds
 * proofLine and recordKey; the reply then passes through peelLayers and decryptRecord. The service
 * runs makeChallenge, checkProof, encryptRecord and wrapLayers in the mirror order. The only
 * persistent state is security.dat, which GetValida creates once per folder and otherwise reads.
 * Random bytes come from RAND_bytes, and a failure there throws instead of returning.
 */
#include "platform/base/Exchange.h"

#include "platform/base/Hashes.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace gvb::exchange {

namespace {

// Standard Base64 alphabet in value order: index 0 to 63 gives the character, and base64Value is
// its inverse. newToken also draws token characters from it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Written as the blob's first byte and fed to GCM as additional data, so altering it breaks the
// tag. decryptRecord refuses any other value before it derives a key.
constexpr unsigned char kCipherVersion = 0x01;
// Set explicitly through EVP_CTRL_GCM_SET_IVLEN on both sides. The tag length must match between
// GET_TAG and SET_TAG.
constexpr std::size_t kNonceLength = 12;
constexpr std::size_t kTagLength = 16;
// HKDF info string for the cipher key. Both sides must use the same text, or every record fails
// its tag.
constexpr char kKeyInfo[] = "gvb exchange record v1";

// Throws rather than returning a status, so callers such as makeChallenge, drawSelector and
// newToken never see unfilled bytes.
void randomBytes(unsigned char* out, std::size_t n) {
    if (RAND_bytes(out, static_cast<int>(n)) != 1) throw std::runtime_error("the random source failed");
}

// Returns -1 for anything outside the alphabet, including '=', CR and LF. Callers handle those
// before calling it, or treat them as errors.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Accepts the empty string. parseIdentity pairs it with a length check of 40.
bool isLowerHex(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Printable single-byte text (no control characters), at most max bytes.
bool isPlainText(std::string_view s, std::size_t max) {
    if (s.size() > max) return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Splits at every occurrence of sep and always returns at least one part. An empty text gives one
// empty part, and a trailing separator gives a trailing empty part: "a;b;" yields a, b and "". sep
// must not be empty, since an empty match would not advance from.
std::vector<std::string_view> splitAt(std::string_view text, std::string_view sep) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(sep, from);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + sep.size();
    }
}

// Deleter that lets unique_ptr free the cipher context on every return path of encryptRecord and
// decryptRecord.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// The AES-256 key of the record cipher from the password K.
bool deriveCipherKey(std::string_view password, unsigned char key[32]) {
    // Fetches HKDF from the default library context. The fetched algorithm is released once the
    // context has been created from it.
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    if (!kdf) return false;
    EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
    EVP_KDF_free(kdf);
    if (!ctx) return false;
    char digest[] = "SHA256";
    // Mutable copies of the password and the info string back the OSSL_PARAM entries. The password
    // copy is wiped after derivation. No salt parameter is passed.
    std::string ikm(password);
    std::string info(kKeyInfo);
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, ikm.data(), ikm.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, info.data(), info.size()),
        OSSL_PARAM_construct_end(),
    };
    // Asks for exactly 32 bytes, the AES-256 key size. On failure, callers only return nullopt and
    // never use key.
    const bool ok = EVP_KDF_derive(ctx, key, 32, params) == 1;
    EVP_KDF_CTX_free(ctx);
    OPENSSL_cleanse(ikm.data(), ikm.size());
    return ok;
}

}  // namespace

// Example: selector 7 gives rotation 3, and selector 12 gives 0. newHash uses the rotation to pick
// which digest starts the interleave.
unsigned rotationOf(unsigned selector) { return selector % 4; }

// Emptiness is tested before length only to give a more specific message. Both checks passing
// returns an empty string.
std::string checkSecrets(const Secrets& s) {
    if (s.secret.empty()) return "the exchange secret is missing";
    if (s.secret.size() < kMinSecretLength)
        return "the exchange secret must have at least " + std::to_string(kMinSecretLength) + " characters";
    if (s.suffix.empty()) return "the confirmation suffix is missing";
    if (s.suffix.size() < kMinSuffixLength)
        return "the confirmation suffix must have at least " + std::to_string(kMinSuffixLength) + " characters";
    return {};
}

// ---- Base64 ------------------------------------------------------------------------------------

std::string base64Encode(std::string_view data, bool lineBreaks) {
    std::string out;
    // Four output characters per started group of three bytes: 10 bytes make 4 groups and 16
    // characters. The reserve adds room for CR LF pairs when lineBreaks is set.
    const std::size_t chars = (data.size() + 2) / 3 * 4;
    out.reserve(chars + (lineBreaks ? chars / kBase64LineLength * 2 + 2 : 0));
    std::size_t onLine = 0;
    // Emits one character. With line breaks, it also inserts CR LF each time the count reaches
    // kBase64LineLength and then restarts the count, so padding characters count toward a line
    // too.
    auto put = [&](char c) {
        out.push_back(c);
        if (lineBreaks && ++onLine == kBase64LineLength) {
            out += "\r\n";
            onLine = 0;
        }
    };
    std::size_t i = 0;
    // Whole groups: 24 bits split into four 6-bit indexes, most significant first.
    for (; i + 3 <= data.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                           (static_cast<unsigned char>(data[i + 1]) << 8) | static_cast<unsigned char>(data[i + 2]);
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    // One leftover byte yields two characters and "==", and two leftover bytes yield three
    // characters and "=". The unused low bits stay zero, as base64Decode requires.
    const std::size_t rest = data.size() - i;
    if (rest) {
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(data[i + 1]) << 8;
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        put('=');
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned quad[4];
    int have = 0;
    int padding = 0;   // '=' seen in the current group
    bool ended = false;   // a padded group closed the text
    // Collects four 6-bit values at a time. CR and LF are skipped wherever they appear, and any
    // other character after a padded group fails the decode.
    for (unsigned char c : text) {
        if (c == '\r' || c == '\n') continue;
        if (ended) return std::nullopt;
        if (c == '=') {
            // Padding may only fill the third and fourth positions of a group. Once it appears,
            // only more padding may follow within that group.
            if (have < 2) return std::nullopt;
            ++padding;
            quad[have++] = 0;
        } else {
            const int v = base64Value(c);
            if (v < 0 || padding) return std::nullopt;
            quad[have++] = static_cast<unsigned>(v);
        }
        if (have == 4) {
            const unsigned v = (quad[0] << 18) | (quad[1] << 12) | (quad[2] << 6) | quad[3];
            out.push_back(static_cast<char>((v >> 16) & 0xff));
            // One '=' drops the last byte and two drop the last two. For example, "QQ==" gives v =
            // 0x410000, one byte 'A' and zero low 16 bits, so it is accepted.
            if (padding < 2) out.push_back(static_cast<char>((v >> 8) & 0xff));
            if (padding < 1) out.push_back(static_cast<char>(v & 0xff));
            // Bits below the last whole byte must be zero: one encoding per text.
            if ((padding == 1 && (v & 0xff)) || (padding == 2 && (v & 0xffff))) return std::nullopt;
            if (padding) ended = true;
            have = 0;
            padding = 0;
        }
    }
    // A leftover partial group means the length, after CR and LF are dropped, was not a multiple
    // of four. An empty text decodes to an empty string.
    if (have != 0) return std::nullopt;
    return out;
}

// ---- Challenge, proof, confirmation, key --------------------------------------------------------

bool challengeLengthOk(std::size_t length) {
    // Base64 lengths are multiples of four, so this holds exactly when the group count is odd: 140
    // characters (35 groups) pass, and 136 characters (34 groups) fail.
    return length > 0 && length % kChallengeModulus == kChallengeRemainder;
}

// Each part is 12 plus (random byte mod 13) random bytes, so 12 to 24 bytes, hex-encoded to 24 to
// 48 characters.
std::string makeChallenge() {
    std::array<std::string, 4> parts;
    for (auto& p : parts) {
        unsigned char len = 0;
        randomBytes(&len, 1);
        std::string bytes(12 + len % 13, '\0');
        randomBytes(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
        p = toHex(bytes);
    }
    static constexpr char hex[] = "0123456789abcdef";
    // Each appended hex digit grows the joined text by one byte, and the group count rises every
    // third byte, so at most three appends reach an odd count. Example: a joined length of 100
    // gives 34 groups and fails, while 103 gives 35 groups and 140 characters, which passes.
    for (;;) {
        const std::string joined = parts[0] + ";" + parts[1] + ";" + parts[2] + ";" + parts[3];
        std::string line = base64Encode(joined, false);
        if (challengeLengthOk(line.size())) return line;
        unsigned char c = 0;
        randomBytes(&c, 1);
        parts[3].push_back(hex[c & 15]);
    }
}

// Parts are copied out because the views point into decoded, which the caller owns. Fewer than
// four parts fail.
std::optional<std::array<std::string, 4>> challengeParts(std::string_view decoded) {
    const auto parts = splitAt(decoded, ";");
    if (parts.size() < 4) return std::nullopt;
    return std::array<std::string, 4>{std::string(parts[0]), std::string(parts[1]), std::string(parts[2]),
                                      std::string(parts[3])};
}

// Both sides must call this with the same decoded challenge and selector to arrive at the same M.
std::optional<std::string> newHash(std::string_view decodedChallenge, unsigned selector) {
    const auto parts = challengeParts(decodedChallenge);
    if (!parts) return std::nullopt;
    std::array<std::string, 4> d;
    for (int i = 0; i < 4; ++i) {
        // Each part is hashed to the 40-character digest. Any other length is refused, so the
        // interleave below never reads out of range.
        d[i] = HashStringHex((*parts)[i], true);
        if (d[i].size() != 40) return std::nullopt;
    }
    const unsigned r = rotationOf(selector);
    std::string mix(40, '0');
    // Character j comes from digest (r + j mod 4) mod 4 at the same position. With r = 1,
    // positions 0, 1, 2, 3 and 4 come from digests 1, 2, 3, 0 and 1.
    for (unsigned j = 0; j < 40; ++j) mix[j] = d[(r + j % 4) % 4][j];
    return mix;
}

unsigned drawSelector() {
    constexpr unsigned span = kSelectorMax - kSelectorMin + 1;
    // span is 12, so limit is 252. Bytes 252 to 255 are drawn again, and the other bytes map 21
    // each onto 1 to 12; for example, byte 13 gives selector 2.
    constexpr unsigned limit = 256 / span * span;   // rejection keeps every value equally likely
    for (;;) {
        unsigned char b = 0;
        randomBytes(&b, 1);
        if (b < limit) return kSelectorMin + b % span;
    }
}

std::string proofLine(std::string_view mix, unsigned selector) {
    static constexpr char hex[] = "0123456789abcdef";
    // The 32-character digest of M, then seven characters of M from index 11, then one hex digit.
    // Within the agreed range 1 to 12, selector & 15 is the selector itself, so the line is 40
    // characters long.
    return HashStringHex(mix, false) + std::string(mix.substr(kSliceStart, kSliceLength)) + hex[selector & 15];
}

std::optional<std::string> checkProof(std::string_view proof, std::string_view decodedChallenge) {
    // Exactly 40 characters: the 32-character digest, the 7-character slice and the selector
    // digit.
    if (proof.size() != 32 + kSliceLength + 1) return std::nullopt;
    const char last = proof.back();
    unsigned v;
    // Only lower-case digits are accepted, matching proofLine's output.
    if (last >= '0' && last <= '9') v = static_cast<unsigned>(last - '0');
    else if (last >= 'a' && last <= 'f') v = static_cast<unsigned>(last - 'a' + 10);
    else return std::nullopt;
    if (v < kSelectorMin || v > kSelectorMax) return std::nullopt;
    auto mix = newHash(decodedChallenge, v);
    if (!mix) return std::nullopt;
    const std::string expected = proofLine(*mix, v);
    // The whole line is rebuilt from the recomputed mix and compared in constant time, so a wrong
    // digest, slice or selector digit all fail alike.
    if (CRYPTO_memcmp(expected.data(), proof.data(), expected.size()) != 0) return std::nullopt;
    // Returned so the service can derive the same record key as the client.
    return mix;
}

// The client compares its own result with the service's line, so both must hash the identical
// proof text, sent without its CR LF.
std::string confirmationOf(std::string_view proof, std::string_view suffix) {
    std::string text(proof);
    text += suffix;
    return HashStringHex(text, true);
}

std::string recordKey(std::string_view mix, std::string_view secret) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // An HMAC failure makes the result an empty string.
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(mix.data()), mix.size(), md, &n))
        return {};
    // SHA-256 gives 32 bytes, or 64 hex characters. Only the first 32 characters (128 bits) form
    // K, and the raw digest is wiped afterwards.
    std::string key = toHex(std::string_view(reinterpret_cast<const char*>(md), n)).substr(0, 32);
    OPENSSL_cleanse(md, sizeof md);
    return key;
}

// ---- Reply ---------------------------------------------------------------------------------------

std::optional<std::string> encryptRecord(std::string_view record, std::string_view password) {
    unsigned char key[32];
    if (!deriveCipherKey(password, key)) return std::nullopt;
    // Blob layout: version byte, nonce, ciphertext of the record's own length, tag. A 100-byte
    // record gives 129 bytes and 172 Base64 characters.
    std::string blob(1 + kNonceLength + record.size() + kTagLength, '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    out[0] = kCipherVersion;
    randomBytes(out + 1, kNonceLength);
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // Key and nonce come in a second init, after the nonce length is set. The version byte is
    // passed with a null output as additional data, so it is authenticated but not encrypted. The
    // tag is written right after the ciphertext.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key, out + 1) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, out, 1) == 1 &&
              EVP_EncryptUpdate(ctx.get(), out + 1 + kNonceLength, &len,
                                reinterpret_cast<const unsigned char*>(record.data()), static_cast<int>(record.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), out + 1 + kNonceLength + len, &len) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLength,
                                  out + 1 + kNonceLength + record.size()) == 1;
    // The key is wiped on success and failure alike, before either return.
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) return std::nullopt;
    return base64Encode(blob, false);
}

std::optional<std::string> decryptRecord(std::string_view ciphertext, std::string_view password) {
    auto blob = base64Decode(ciphertext);
    // 29 bytes is the minimum: version byte, nonce and tag around an empty record.
    if (!blob || blob->size() < 1 + kNonceLength + kTagLength) return std::nullopt;
    auto* in = reinterpret_cast<unsigned char*>(blob->data());
    if (in[0] != kCipherVersion) return std::nullopt;
    // The record length is whatever lies between the nonce and the tag.
    const std::size_t n = blob->size() - 1 - kNonceLength - kTagLength;
    unsigned char key[32];
    if (!deriveCipherKey(password, key)) return std::nullopt;
    std::string plain(n, '\0');
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // Mirrors encryptRecord. The expected tag is set before Final, which is where a changed
    // ciphertext, version byte or wrong key makes the chain fail.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key, in + 1) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, in, 1) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                                in + 1 + kNonceLength, static_cast<int>(n)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, in + 1 + kNonceLength + n) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
    OPENSSL_cleanse(key, sizeof key);
    // Bytes already decrypted are wiped, so nothing from an unauthenticated record is handed back.
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

std::string wrapLayers(std::string_view ciphertext) {
    // The 32-character MD5 hex of the ciphertext supplies 16 two-character pairs. Layer k prefixes
    // pair k and re-encodes, so the outermost layer carries the last pair.
    const std::string m = HashStringHex(ciphertext, false);
    std::string x(ciphertext);
    for (int k = 0; k < kReplyLayers; ++k) x = base64Encode(m.substr(2 * k, 2) + x, false);
    return x;
}

std::optional<std::string> peelLayers(std::string_view reply) {
    std::string check;
    std::string x(reply);
    for (int k = 0; k < kReplyLayers; ++k) {
        auto decoded = base64Decode(x);
        if (!decoded || decoded->size() < 2) return std::nullopt;
        // Peeling starts at the outermost layer, which holds the last pair. Inserting each pair at
        // the front therefore rebuilds the digest in order.
        check.insert(0, decoded->substr(0, 2));
        x = decoded->substr(2);
    }
    const std::string digest = HashStringHex(x, false);
    // A size mismatch fails first; otherwise the rebuilt pairs are compared in constant time with
    // the digest of what remains.
    if (digest.size() != check.size() || CRYPTO_memcmp(digest.data(), check.data(), digest.size()) != 0)
        return std::nullopt;
    return x;
}

// ---- Identity ------------------------------------------------------------------------------------

std::string machineIdentity(std::string_view volumeDigest, std::string_view hardwareText) {
    // The two inputs are concatenated without a separator before hashing.
    std::string text(volumeDigest);
    text += hardwareText;
    return HashStringHex(text, true);
}

std::string identityText(const IdentityFields& f) {
    std::string joined;
    // Each field is encoded on its own, and ';' lies outside the Base64 alphabet, so a ';' inside
    // a field never reaches the outer text.
    for (const std::string* v : {&f.machine, &f.ip, &f.host, &f.token, &f.date, &f.time}) {
        if (!joined.empty()) joined += ';';
        joined += base64Encode(*v, true);
    }
    return base64Encode(joined, true);
}

bool isTokenText(std::string_view t) {
    // 33 characters: 32 from the alphabet, then a final '='. A '=' anywhere else fails, because
    // base64Value rejects it.
    if (t.size() != kTokenLength || t.back() != '=') return false;
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (base64Value(static_cast<unsigned char>(t[i])) < 0) return false;
    return true;
}

std::optional<IdentityFields> parseIdentity(std::string_view text) {
    // The size limit is applied before any decoding work.
    if (text.size() > kMaxIdentityLength) return std::nullopt;
    const auto joined = base64Decode(text);
    if (!joined) return std::nullopt;
    const auto parts = splitAt(*joined, ";");
    // Exactly six parts are required, one per field in identityText's order.
    if (parts.size() != 6) return std::nullopt;
    std::array<std::string, 6> v;
    for (int i = 0; i < 6; ++i) {
        auto d = base64Decode(parts[i]);
        if (!d) return std::nullopt;
        v[i] = std::move(*d);
    }
    IdentityFields f{v[0], v[1], v[2], v[3], v[4], v[5]};
    // machine must be 40 lower-case hex characters and token must pass isTokenText. The other four
    // fields only need printable bytes within their byte limits.
    if (f.machine.size() != 40 || !isLowerHex(f.machine)) return std::nullopt;
    if (!isTokenText(f.token)) return std::nullopt;
    if (!isPlainText(f.ip, 45) || !isPlainText(f.host, 255) || !isPlainText(f.date, 32) || !isPlainText(f.time, 32))
        return std::nullopt;
    return f;
}

// ---- Account record ------------------------------------------------------------------------------

std::string joinRecord(const ConfigRecord& r) {
    std::string out;
    for (const std::string* v : {&r.user, &r.password, &r.database, &r.status, &r.bank, &r.token}) {
        // The separator goes before every field except the first. A field that itself contains
        // ":::" would shift the later fields when split again.
        if (v != &r.user) out += kRecordSeparator;
        out += *v;
    }
    return out;
}

std::optional<ConfigRecord> splitRecord(std::string_view text) {
    // Bytes up to and including space, CR and LF among them, are trimmed from both ends. Fields
    // beyond the sixth are dropped.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    const auto parts = splitAt(text, kRecordSeparator);
    if (parts.size() < 6) return std::nullopt;
    return ConfigRecord{std::string(parts[0]), std::string(parts[1]), std::string(parts[2]),
                        std::string(parts[3]), std::string(parts[4]), std::string(parts[5])};
}

// ---- Machine token -------------------------------------------------------------------------------

std::string newToken() {
    // One random byte per character, 32 in all; the final '=' makes the 33 that isTokenText
    // requires.
    unsigned char bytes[kTokenLength - 1];
    randomBytes(bytes, sizeof bytes);
    std::string token;
    for (unsigned char b : bytes) token.push_back(kAlphabet[b & 63]);   // 256 = 4 * 64: uniform
    token.push_back('=');
    return token;
}

std::string encodeToken(std::string_view token) {
    std::string text(token);
    // Each round encodes the previous text, line breaks included, so the text grows by about a
    // third per round.
    for (int i = 0; i < kTokenLayers; ++i) text = base64Encode(text, true);
    return text;
}

std::optional<std::string> decodeToken(std::string_view fileText) {
    std::string text(fileText);
    for (int i = 0; i < kTokenLayers; ++i) {
        // Each decode undoes one encodeToken round, outermost first. CR and LF from every round
        // are skipped by the decoder.
        auto d = base64Decode(text);
        if (!d) return std::nullopt;
        text = std::move(*d);
    }
    return text;
}

namespace {

std::optional<std::string> readToken(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Reports the path and the errno text when the file cannot be opened.
        if (error) *error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Lines joined with CR LF, whatever line ends the file uses.
    std::string joined, line;
    bool first = true;
    while (std::getline(in, line)) {
        // Stripping CR makes LF-only and CR LF files read the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!first) joined += "\r\n";
        joined += line;
        first = false;
    }
    auto token = decodeToken(joined);
    // A file that decodes, but not to a valid token, is treated like one that does not decode.
    if (!token || !isTokenText(*token)) {
        if (error) *error = path + " does not hold a machine token";
        return std::nullopt;
    }
    return token;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // Loops over partial writes and retries after EINTR. Any other error returns false with
        // errno still set.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> GetValida(const std::string& dir, std::string* error) {
    // An empty dir means the current directory.
    const std::string path = (dir.empty() ? std::string(".") : dir) + "/security.dat";
    // An existing file is only read, never replaced, even when it does not decode.
    if (::access(path.c_str(), F_OK) == 0) return readToken(path, error);

    const std::string token = newToken();
    // Written as lines, each ending in CR LF: the encoded text split at its own CR LF breaks.
    std::string text = encodeToken(token);
    // Drops the CR LF the encoder adds after a full last line, so the file always ends in exactly
    // one.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    text += "\r\n";

    // A private temporary file, then a link under the final name: the file appears complete or not
    // at all, and of two consoles starting together in one folder the second reads the first's token.
    std::string tmp = path + ".XXXXXX";
    // mkstemp replaces the six X characters in tmp in place and creates the file exclusively.
    const int fd = ::mkstemp(tmp.data());   // mode 0600
    if (fd < 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // errno is saved before close can change it, so the message reports the write or fsync error.
    const int saved = errno;
    ::close(fd);
    if (!written) {
        ::unlink(tmp.c_str());
        if (error) *error = path + ": " + std::strerror(saved);
        return std::nullopt;
    }
    // Unlike rename, link fails when path already exists. A file made meanwhile by another process
    // is therefore kept, and its token is read.
    if (::link(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        if (e == EEXIST) {
            ::unlink(tmp.c_str());
            return readToken(path, error);
        }
        // File systems without hard links: a rename (which replaces) is the next best.
        if (::rename(tmp.c_str(), path.c_str()) != 0) {
            if (error) *error = path + ": " + std::strerror(errno);
            ::unlink(tmp.c_str());
            return std::nullopt;
        }
        return token;
    }
    ::unlink(tmp.c_str());
    return token;
}

}  // namespace gvb::exchange
