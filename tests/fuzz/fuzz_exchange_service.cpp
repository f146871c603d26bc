// The configuration service's parsers of what a console sends: the proof line and the identity.
// Input: "proof\nidentity lines..." against a fixed challenge, read as the service reads them.
// fuzz-sources: platform/base/Exchange.cpp platform/base/Hashes.cpp
// fuzz-libs: -lcrypto
#include "platform/base/Exchange.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace gvb::exchange;

namespace {
// The challenge of the seed corpus, decoded.
constexpr std::string_view kChallenge = "uno;dos;tres;cuatro";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    auto nextLine = [&](std::string_view& line) {
        if (rest.empty()) return false;
        const auto nl = rest.find('\n');
        line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    };

    std::string_view proof;
    if (!nextLine(proof) || proof.size() > kMaxLineLength) return 0;
    if (const auto mix = checkProof(proof, kChallenge)) {
        if (proofLine(*mix, static_cast<unsigned>(std::stoul(std::string(1, proof.back()), nullptr, 16))) != proof)
            std::abort();
    }

    // Identity: lines up to the first shorter than 76 characters, within the service's limit.
    std::string text;
    std::string_view line;
    bool complete = false;
    while (nextLine(line)) {
        if (line.size() > kMaxLineLength) return 0;
        text += line;
        if (text.size() > kMaxIdentityLength) return 0;
        if (isLastIdentityLine(line)) {
            complete = true;
            break;
        }
    }
    if (!complete) return 0;
    if (const auto fields = parseIdentity(text)) {
        // What the service accepts, it can store and answer for.
        if (fields->machine.size() != 40 || !isTokenText(fields->token)) std::abort();
        if (parseIdentity(identityText(*fields)).has_value() == false) std::abort();
        joinRecord({"", "", "", "CODE-0001", "", fields->token});
    }
    return 0;
}
