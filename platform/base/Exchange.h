#pragma once
// The configuration exchange between the console and the bank's configuration service, both
// sides: the Base64 line codec, the challenge and its proof, the confirmation, the identity the
// console sends, the sixteen check layers around the reply, the record cipher, the account record
// and the machine token kept in security.dat. Everything here is pure (no sockets, no settings
// files) so that the client, the service and the fuzzers share one implementation.
//
// Values both sides agree on (they are part of the protocol; changing one breaks every console):
//   - challenge length test: the Base64 line's length modulo kChallengeModulus is kChallengeRemainder;
//   - selector v drawn with equal chance from [kSelectorMin, kSelectorMax], one hexadecimal digit;
//     rotation r = v mod 4;
//   - proof line L = MD5 hex of M, then M[kSliceStart .. kSliceStart+6] (0-based), then v as one
//     lower-case hexadecimal digit;
//   - confirmation = SHA-1 hex of L followed by the suffix (a deployment secret of at least nine
//     characters; a new deployment makes it 32 random hexadecimal digits, 128 bits);
//   - record key K = the first 32 characters of the lower-case hex HMAC-SHA256 of M keyed with the
//     deployment secret, so a captured exchange reveals nothing without the secret.
// The two secrets are read from each side's settings file; there is no built-in value.
//
// Record cipher: AES-256 in GCM mode. The 256-bit key is HKDF-SHA256 of K (its 32 characters as
// bytes, empty salt, info "gvb exchange record v1"). The ciphertext E is the Base64 text (no line
// breaks) of: one version byte 0x01, a fresh random 12-byte nonce, the encrypted record, and the
// 16-byte authentication tag; the version byte is authenticated as additional data. A record that
// was altered or encrypted under another key fails to decrypt instead of yielding garbage.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gvb::exchange {

// ---- Agreed values -----------------------------------------------------------------------------
inline constexpr std::size_t kMaxLineLength = 65535;     // longest line either side accepts
inline constexpr std::size_t kBase64LineLength = 76;     // the encoder breaks lines after this many characters
inline constexpr std::size_t kChallengeModulus = 8;
inline constexpr std::size_t kChallengeRemainder = 4;
inline constexpr unsigned kSelectorMin = 1;
inline constexpr unsigned kSelectorMax = 12;
inline constexpr std::size_t kSliceStart = 11;
inline constexpr std::size_t kSliceLength = 7;
inline constexpr std::size_t kMinSuffixLength = 9;
inline constexpr std::size_t kMinSecretLength = 16;
inline constexpr int kReplyLayers = 16;
inline constexpr int kTokenLayers = 15;
inline constexpr std::size_t kTokenLength = 33;
inline constexpr std::string_view kRecordSeparator = ":::";
inline constexpr std::string_view kStatusValid = "VALIDO";

unsigned rotationOf(unsigned selector);

// The deployment's two secrets, as both sides read them from their settings.
struct Secrets {
    std::string secret;   // keys the record key K
    std::string suffix;   // the confirmation suffix, at least kMinSuffixLength characters
};
// What is wrong with the secrets ("" when they are usable). Never includes the values.
std::string checkSecrets(const Secrets& secrets);

// ---- Base64 ------------------------------------------------------------------------------------
// Standard alphabet with "=" padding. With lineBreaks, CR LF follows every 76th output character,
// counted from the start (so an output that fills its last line ends with CR LF).
std::string base64Encode(std::string_view data, bool lineBreaks = true);
// Ignores CR and LF; anything else outside the alphabet, a length that is not a multiple of four,
// misplaced padding or non-zero padding bits make it fail.
std::optional<std::string> base64Decode(std::string_view text);

// ---- Challenge, proof, confirmation, key --------------------------------------------------------
bool challengeLengthOk(std::size_t length);
// Service side: a fresh challenge line (four random parts) that passes the length test.
std::string makeChallenge();
// The first four ";"-separated parts of a decoded challenge; further parts are ignored.
std::optional<std::array<std::string, 4>> challengeParts(std::string_view decoded);
// The mix M of a decoded challenge for a selector (40 characters); nullopt with fewer than four parts.
std::optional<std::string> newHash(std::string_view decodedChallenge, unsigned selector);
// Client side: a selector drawn from the agreed range.
unsigned drawSelector();
std::string proofLine(std::string_view mix, unsigned selector);
// Service side: the mix M that a proof line stands for when the line is right for the challenge.
std::optional<std::string> checkProof(std::string_view proof, std::string_view decodedChallenge);
std::string confirmationOf(std::string_view proof, std::string_view suffix);
std::string recordKey(std::string_view mix, std::string_view secret);

// ---- Reply: record cipher and check layers ------------------------------------------------------
std::optional<std::string> encryptRecord(std::string_view record, std::string_view key);
std::optional<std::string> decryptRecord(std::string_view ciphertext, std::string_view key);
// Service side: the reply line around a ciphertext (sixteen layers, one line without breaks).
std::string wrapLayers(std::string_view ciphertext);
// Client side: the ciphertext inside a reply, only when the sixteen check pairs match its MD5.
std::optional<std::string> peelLayers(std::string_view reply);

// ---- Identity the console sends -----------------------------------------------------------------
struct IdentityFields {
    std::string machine;   // SHA-1 hex of the volume digest and the hardware text
    std::string ip;        // local IPv4 address
    std::string host;      // local host name
    std::string token;     // the machine token of security.dat
    std::string date;      // dd/mm/yyyy
    std::string time;      // hh:mm:ss
};
std::string machineIdentity(std::string_view volumeDigest, std::string_view hardwareText);
// The identity as the client sends it: with CR LF breaks, to be followed by one more line end.
std::string identityText(const IdentityFields& fields);
// Service side: the identity arrives as lines of 76 characters; the first shorter line (possibly
// empty) is its last.
inline bool isLastIdentityLine(std::string_view line) { return line.size() < kBase64LineLength; }
inline constexpr std::size_t kMaxIdentityLength = 8192;
std::optional<IdentityFields> parseIdentity(std::string_view text);
bool isTokenText(std::string_view text);

// ---- Account record -----------------------------------------------------------------------------
struct ConfigRecord {
    std::string user, password, database, status, bank, token;
};
std::string joinRecord(const ConfigRecord& record);
// Trims the text and splits it at ":::"; nullopt with fewer than six fields.
std::optional<ConfigRecord> splitRecord(std::string_view text);

// ---- Machine token (security.dat) ---------------------------------------------------------------
// 32 characters drawn from the Base64 alphabet by the cryptographic random source, then "=".
std::string newToken();
// The token as security.dat holds it: encoded fifteen times with line breaks.
std::string encodeToken(std::string_view token);
// The token inside security.dat's text (lines joined with CR LF or LF): fifteen decodings.
std::optional<std::string> decodeToken(std::string_view fileText);
// The machine token of the installation in dir: read from dir/security.dat, or created there
// (readable by its owner only) when the file is missing. nullopt, with *error, when the file cannot
// be read, decoded or written.
std::optional<std::string> GetValida(const std::string& dir, std::string* error = nullptr);

}  // namespace gvb::exchange
