/*
 * Wraps one non-blocking IPv4 TCP descriptor for a line-based exchange in which every operation
 * has a time limit. Each public operation turns its timeoutMs into a single deadline up front, and
 * every poll waits only for the time still left, so retries after EINTR or after partial progress
 * share one budget. readLine keeps any bytes received past the returned line in buffer_ for the
 * next call, and leaves the splitting and the length check to takeLine. connect tries each
 * resolved address in turn. listenTcp produces listening descriptors, whose accepted sockets are
 * meant for the LineSocket(int) constructor.
 */
#include "platform/base/LineSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace gvb::net {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 so that an expired deadline makes poll return at once; a negative timeout would
// make poll wait without limit.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for events on fd until the deadline: 1 ready, 0 timed out, -1 failed.
int waitFor(int fd, short events, Clock::time_point deadline) {
    // After EINTR the remaining time is computed again, so a signal neither shortens nor extends
    // the wait. A result of 1 also covers POLLERR and POLLHUP, which the caller then learns of
    // from getsockopt, recv or send.
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, msLeft(deadline));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return r;
        return 1;
    }
}

// The existing flags are ORed in rather than replaced. If F_GETFL fails, the descriptor is left
// unchanged.
void setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace

const char* describe(LineSocket::Read r) {
    switch (r) {
    case LineSocket::Read::Line: return "line";
    case LineSocket::Read::Closed: return "connection closed";
    case LineSocket::Read::Timeout: return "timed out";
    case LineSocket::Read::TooLong: return "line too long";
    case LineSocket::Read::Error: return "read failed";
    }
    return "?";
}

// The accepted socket is made non-blocking so that recv and send never block past a deadline. A
// negative fd gives a closed socket.
LineSocket::LineSocket(int fd) : fd_(fd) {
    if (fd_ >= 0) setNonBlocking(fd_);
}

LineSocket::~LineSocket() { close(); }

// The source's fd is set to -1 so that its destructor does not close the descriptor it handed
// over.
LineSocket::LineSocket(LineSocket&& o) noexcept : fd_(o.fd_), buffer_(std::move(o.buffer_)) { o.fd_ = -1; }

// The self-check matters because close() would otherwise shut this descriptor and then copy back
// the -1 that close() had just stored.
LineSocket& LineSocket::operator=(LineSocket&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = o.fd_;
        buffer_ = std::move(o.buffer_);
        o.fd_ = -1;
    }
    return *this;
}

// Clearing the buffer keeps unread bytes of an old connection from coming out as lines of the next
// one.
void LineSocket::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    buffer_.clear();
}

bool LineSocket::connect(const std::string& host, unsigned port, int timeoutMs, std::string* error) {
    close();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        close();
        return false;
    };
    if (host.empty()) return fail("no host");
    // One deadline covers every address, so a slow first address uses up time that later addresses
    // would otherwise have.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    addrinfo hints{};
    // Only IPv4 is resolved, which matches peerAddress and listenTcp.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0)
        return fail(host + ": " + ::gai_strerror(rc));
    std::string last = "no address";
    for (addrinfo* a = list; a; a = a->ai_next) {
        // SOCK_CLOEXEC keeps the descriptor from being inherited across exec.
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            last = std::strerror(errno);
            continue;
        }
        setNonBlocking(fd);
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        // A non-blocking connect returns EINPROGRESS. Writability means the attempt has finished,
        // and SO_ERROR tells whether it succeeded. If getsockopt itself fails, errno supplies the
        // reason.
        if (rc != 0 && errno == EINPROGRESS) {
            const int w = waitFor(fd, POLLOUT, deadline);
            int soError = 0;
            socklen_t len = sizeof soError;
            if (w == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0) rc = 0;
            else last = w == 0 ? "timed out" : std::strerror(soError ? soError : errno);
        } else if (rc != 0) {
            last = std::strerror(errno);
        }
        // fd_ is set only on success, so every failure path leaves the object closed. TCP_NODELAY
        // sends short lines at once instead of waiting to coalesce them.
        if (rc == 0) {
            ::freeaddrinfo(list);
            fd_ = fd;
            int one = 1;
            ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            return true;
        }
        ::close(fd);
    }
    ::freeaddrinfo(list);
    // The error reports only the reason from the last address tried.
    return fail(host + ":" + service + ": " + last);
}

// Because of scanned, the search skips bytes that earlier calls already found without a line end.
// For example, with buffer "abc\r\nde" and maxLength 3: nl is 4, the CR is dropped so len is 3,
// line becomes "abc", buffer becomes "de", and scanned is reset to 0.
std::optional<LineSocket::Read> takeLine(std::string& buffer, std::size_t& scanned, std::string& line,
                                         std::size_t maxLength) {
    const auto nl = buffer.find('\n', scanned);
    if (nl != std::string::npos) {
        scanned = 0;
        std::size_t len = nl;
        if (len > 0 && buffer[len - 1] == '\r') --len;
        if (len > maxLength) return LineSocket::Read::TooLong;
        line.assign(buffer, 0, len);
        buffer.erase(0, nl + 1);
        return LineSocket::Read::Line;
    }
    // With maxLength 3, "abc\r" (size 4) still waits for its LF, but 5 bytes with no LF return
    // TooLong.
    scanned = buffer.size();
    // Room for the line and its CR: anything longer without a line end is too long already.
    if (buffer.size() > maxLength + 1) return LineSocket::Read::TooLong;
    return std::nullopt;
}

// scanned starts at 0 on each call. Lines already in buffer_ are returned before the socket is
// polled.
LineSocket::Read LineSocket::readLine(std::string& line, int timeoutMs, std::size_t maxLength) {
    line.clear();
    if (fd_ < 0) return Read::Closed;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t scanned = 0;
    for (;;) {
        if (const auto r = takeLine(buffer_, scanned, line, maxLength)) return *r;
        const int w = waitFor(fd_, POLLIN, deadline);
        if (w == 0) return Read::Timeout;
        if (w < 0) return Read::Error;
        char chunk[16384];
        // An EAGAIN after poll reported readiness just goes back to waiting. On Closed, the bytes
        // of an unfinished line stay in buffer_.
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n == 0) return Read::Closed;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            return errno == ECONNRESET ? Read::Closed : Read::Error;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

// send is tried first, and the call waits only when the kernel buffer is full. MSG_NOSIGNAL turns
// a closed peer into an EPIPE failure instead of SIGPIPE. On failure or timeout, part of data may
// already have been sent.
bool LineSocket::writeAll(std::string_view data, int timeoutMs) {
    if (fd_ < 0) return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!data.empty()) {
        const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        if (waitFor(fd_, POLLOUT, deadline) != 1) return false;
    }
    return true;
}

// Returns "" when the socket is closed, when getpeername fails, or when the peer is not IPv4.
std::string LineSocket::peerAddress() const {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return {};
    char buf[INET_ADDRSTRLEN] = {};
    return ::inet_ntop(AF_INET, &a.sin_addr, buf, sizeof buf) ? buf : "";
}

int listenTcp(const std::string& address, unsigned port, unsigned* boundPort, std::string* error) {
    auto fail = [&](int fd, const std::string& why) {
        if (error) *error = why + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return -1;
    };
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    // An empty address listens on every interface. Only dotted IPv4 text is accepted, never host
    // names.
    if (::inet_pton(AF_INET, address.empty() ? "0.0.0.0" : address.c_str(), &a.sin_addr) != 1) {
        if (error) *error = "not an IPv4 address: " + address;
        return -1;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(fd, "socket");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return fail(fd, "cannot listen on " + address + ":" + std::to_string(port));
    if (::listen(fd, 64) != 0) return fail(fd, "listen");
    // getsockname reports the port actually bound, which differs from port when port was 0.
    if (boundPort) {
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        *boundPort = ntohs(a.sin_port);
    }
    // Non-blocking, so an accept on it returns EAGAIN instead of blocking.
    setNonBlocking(fd);
    return fd;
}

}  // namespace gvb::net
