// The console's parsers of what the configuration service sends, and of the local texts it reads.
// Input: "challenge\nconfirmation\nreply"; every parser also sees the whole input.
// fuzz-sources: platform/base/Exchange.cpp platform/base/Hashes.cpp platform/base/MachineIdentity.cpp
// fuzz-libs: -lcrypto
#include "platform/base/Exchange.h"
#include "platform/base/MachineIdentity.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace gvb::exchange;

namespace {

// The record key of the seed corpus: selector 1 over the seeds' challenge, this secret.
constexpr char kSecret[] = "fuzz-secret-0123456789";

std::string stripBreaks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

std::string_view nextLine(std::string_view& rest) {
    const auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The decoder accepts exactly the encoder's output (line breaks aside).
    if (const auto decoded = base64Decode(input)) {
        if (base64Encode(*decoded, false) != stripBreaks(input)) std::abort();
        if (base64Decode(base64Encode(*decoded, true)) != decoded) std::abort();
    }

    std::string_view rest = input;
    const std::string_view challenge = nextLine(rest);
    nextLine(rest);   // confirmation: compared, never parsed
    const std::string_view reply = nextLine(rest);

    std::string key;
    if (!challenge.empty() && challenge.size() <= kMaxLineLength && challengeLengthOk(challenge.size())) {
        if (const auto decoded = base64Decode(challenge)) {
            for (unsigned v = kSelectorMin; v <= kSelectorMax; ++v) {
                const auto mix = newHash(*decoded, v);
                if (!mix) break;
                if (mix->size() != 40 || proofLine(*mix, v).size() != 40) std::abort();
                if (checkProof(proofLine(*mix, v), *decoded) != mix) std::abort();
                if (v == 1) key = recordKey(*mix, kSecret);
            }
        }
    }
    if (const auto inner = peelLayers(reply)) {
        if (!key.empty())
            if (const auto record = decryptRecord(*inner, key)) splitRecord(*record);
    }
    decryptRecord(input, "0123456789abcdef0123456789abcdef");
    splitRecord(input);
    if (const auto token = decodeToken(input)) isTokenText(*token);
    gvb::parseCpuInfo(input);
    return 0;
}
