#pragma once
// A console's side of the configuration exchange from a chosen loopback address (any of 127/8), for
// the service's tests and benchmark: the service limits and logs per client address, so these speak
// as many different machines. Header-only: the benchmarks include it without the test harness.
#include "platform/base/Exchange.h"
#include "platform/base/LineSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace gvb::test {

// A connection to the service on 127.0.0.1:port from the given local address (closed on failure).
inline net::LineSocket connectFrom(const std::string& source, unsigned port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in local{}, remote{};
    local.sin_family = remote.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    remote.sin_port = htons(static_cast<uint16_t>(port));
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return {};
    }
    return net::LineSocket(fd);
}

// A whole exchange from the given local address, as a console runs it: the status of the record it
// receives, "" when the exchange failed. With idle, the connection stops after the confirmation and
// is handed over open ("idle" is answered).
inline std::string exchangeFrom(const std::string& source, unsigned port, const exchange::IdentityFields& f,
                                const exchange::Secrets& secrets, int ms = 10000, net::LineSocket* idle = nullptr) {
    using namespace exchange;
    net::LineSocket sock = connectFrom(source, port);
    std::string line;
    if (sock.readLine(line, ms, kMaxLineLength) != net::LineSocket::Read::Line) return "";
    const auto decoded = base64Decode(line);
    const unsigned v = drawSelector();
    const auto mix = decoded ? newHash(*decoded, v) : std::nullopt;
    if (!mix) return "";
    const std::string proof = proofLine(*mix, v);
    if (!sock.writeAll(proof + "\r\n", ms) || sock.readLine(line, ms, kMaxLineLength) != net::LineSocket::Read::Line ||
        line != confirmationOf(proof, secrets.suffix))
        return "";
    if (idle) {
        *idle = std::move(sock);
        return "idle";
    }
    if (!sock.writeAll(identityText(f) + "\r\n", ms) ||
        sock.readLine(line, ms, kMaxLineLength) != net::LineSocket::Read::Line)
        return "";
    const auto ciphertext = peelLayers(line);
    const auto plain = ciphertext ? decryptRecord(*ciphertext, recordKey(*mix, secrets.secret)) : std::nullopt;
    const auto record = plain ? splitRecord(*plain) : std::nullopt;
    return record ? record->status : "";
}

}  // namespace gvb::test
