#pragma once
// A TCP connection that speaks text lines, with a time limit on every operation: lines end in LF
// (a CR before it is dropped) and have a maximum length. Used by both sides of the configuration
// exchange. IPv4 only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gvb::net {

class LineSocket {
public:
    LineSocket() = default;
    explicit LineSocket(int fd);   // takes an accepted socket
    ~LineSocket();
    LineSocket(LineSocket&& other) noexcept;
    LineSocket& operator=(LineSocket&& other) noexcept;
    LineSocket(const LineSocket&) = delete;
    LineSocket& operator=(const LineSocket&) = delete;

    // Connects to host:port (a name or a dotted address) within timeoutMs.
    bool connect(const std::string& host, unsigned port, int timeoutMs, std::string* error = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    void close();

    enum class Read { Line, Closed, Timeout, TooLong, Error };
    // Reads one line (without its line end) within timeoutMs. A line longer than maxLength, or a
    // connection closed in the middle of a line, is not a line.
    Read readLine(std::string& line, int timeoutMs, std::size_t maxLength);
    // Writes every byte within timeoutMs.
    bool writeAll(std::string_view data, int timeoutMs);

    // The peer's dotted address ("" when unknown).
    std::string peerAddress() const;

private:
    int fd_ = -1;
    std::string buffer_;
};

// The first whole line of buffer (without its line end), taken out of it: Read::Line; Read::TooLong
// when it is, or already must be, longer than maxLength; nullopt while no line end has come yet.
// scanned: how much of buffer an earlier call found without a line end (kept up to date).
std::optional<LineSocket::Read> takeLine(std::string& buffer, std::size_t& scanned, std::string& line,
                                         std::size_t maxLength);

// A listening socket on address:port (port 0 picks a free one, reported in *boundPort); -1 on failure.
int listenTcp(const std::string& address, unsigned port, unsigned* boundPort, std::string* error);

const char* describe(LineSocket::Read r);

}  // namespace gvb::net
