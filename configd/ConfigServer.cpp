#include "configd/ConfigServer.h"

#include "configd/Installations.h"
#include "platform/base/Db.h"
#include "platform/base/Exchange.h"
#include "platform/base/Hashes.h"
#include "platform/base/LineSocket.h"

#include <openssl/crypto.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <exception>
#include <thread>

namespace gvb::configd {

namespace {

using Clock = std::chrono::steady_clock;
using Read = net::LineSocket::Read;

// A name for an installation in the log that does not reveal its token.
std::string installationRef(const std::string& token) { return HashStringHex(token, true).substr(0, 10); }

}  // namespace

ConfigServer::ConfigServer(ServerSettings settings, Log log)
    : settings_(std::move(settings)), log_(std::move(log)), waitLimit_(4LL * settings_.timeoutMs) {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

ConfigServer::~ConfigServer() {
    for (const auto& w : waiting_) ::close(w.fd);
    if (listenFd_ >= 0) ::close(listenFd_);
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

bool ConfigServer::listen(std::string* error) {
    if (wake_[0] < 0) {
        if (error) *error = "cannot create the wake-up pipe";
        return false;
    }
    // The longest record the service can send must fit in one reply line.
    const std::size_t statusWidth =
        std::max({std::size_t{20}, kStatusUnrecognised.size(), kStatusRegistrationClosed.size()});
    exchange::ConfigRecord widest{settings_.accountUser, settings_.accountPassword, settings_.accountDatabase,
                                  std::string(statusWidth, 'X'), std::string(10, 'X'),
                                  std::string(exchange::kTokenLength, 'X')};
    const auto e = exchange::encryptRecord(exchange::joinRecord(widest), std::string(32, '0'));
    if (!e || exchange::wrapLayers(*e).size() > exchange::kMaxLineLength) {
        if (error) *error = "the [account] values are too long for one reply line";
        return false;
    }
    listenFd_ = net::listenTcp(settings_.listenAddress, settings_.listenPort, &port_, error);
    if (listenFd_ < 0) return false;
    // A longer queue of connections not yet accepted, so that a burst of consoles is not refused
    // by the system before this service sees it (listen() again only changes the length).
    ::listen(listenFd_, SOMAXCONN);
    return true;
}

void ConfigServer::wake() {
    if (wake_[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] auto n = ::write(wake_[1], &b, 1);
    }
}

void ConfigServer::stop() {
    stopping_.store(true);
    wake();
}

int ConfigServer::pollTimeoutMs() const {
    if (waiting_.empty()) return -1;
    // The oldest waiting connection is the first to expire.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(waiting_.front().since + waitLimit_ -
                                                                            Clock::now())
                          .count();
    return static_cast<int>(std::clamp<long long>(left + 1, 0, 60000));
}

void ConfigServer::serve() {
    log_("listening on " + settings_.listenAddress + ":" + std::to_string(port_));
    while (!stopping_.load()) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(p, 2, pollTimeoutMs()) < 0) {
            if (errno == EINTR) continue;
            log_(std::string("poll failed: ") + std::strerror(errno));
            break;
        }
        if (p[1].revents) {
            char drain[256];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
            if (stopping_.load()) break;
        }
        if (p[0].revents & POLLIN) acceptAll();
        expireWaiting();
        dispatch();
    }
    for (const auto& w : waiting_) ::close(w.fd);
    waiting_.clear();
    waitingByPeer_.clear();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return active_ == 0; });
    log_("stopped");
}

void ConfigServer::acceptAll() {
    for (;;) {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) log_(std::string("accept failed: ") + std::strerror(errno));
            return;
        }
        char text[INET_ADDRSTRLEN] = {};
        const std::string peer =
            addr.sin_family == AF_INET && ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text) ? text : "";
        const unsigned long id = ++nextId_;
        ++waitingByPeer_[peer];
        waiting_.push_back({fd, id, peer, Clock::now()});
        auto waitingFromPeer = [this, &peer] {
            const auto it = waitingByPeer_.find(peer);
            return it == waitingByPeer_.end() ? 0u : it->second;
        };
        auto over = [&] {
            return waiting_.size() > settings_.maxWaiting || waitingFromPeer() > settings_.maxWaitingPerAddress;
        };
        if (over()) dispatch();   // those that can start now make room
        if (over() && waiting_.back().id == id) {
            waiting_.pop_back();
            if (--waitingByPeer_[peer] == 0) waitingByPeer_.erase(peer);
            ::close(fd);
            log_("session " + std::to_string(id) + " from " + peer + ": turned away, " +
                 std::to_string(waiting_.size()) + " connections waiting, " + std::to_string(waitingFromPeer()) +
                 " of them from this address");
        }
    }
}

void ConfigServer::expireWaiting() {
    const auto now = Clock::now();
    while (!waiting_.empty() && now - waiting_.front().since >= waitLimit_) {
        const Waiting w = waiting_.front();
        waiting_.pop_front();
        ::close(w.fd);
        if (--waitingByPeer_[w.peer] == 0) waitingByPeer_.erase(w.peer);
        log_("session " + std::to_string(w.id) + " from " + w.peer + ": dropped after waiting " +
             std::to_string(waitLimit_.count()) + " ms for its turn");
    }
}

void ConfigServer::dispatch() {
    std::unique_lock lock(mutex_);
    for (auto it = waiting_.begin(); it != waiting_.end() && active_ < settings_.maxClients;) {
        unsigned& running = activeByPeer_[it->peer];
        if (running >= settings_.maxPerAddress) {
            ++it;
            continue;
        }
        ++running;
        ++active_;
        Waiting w = *it;
        it = waiting_.erase(it);
        if (--waitingByPeer_[w.peer] == 0) waitingByPeer_.erase(w.peer);
        try {
            std::thread([this, fd = w.fd, id = w.id, peer = w.peer] { sessionThread(fd, id, peer); }).detach();
        } catch (const std::exception& e) {
            ::close(w.fd);
            if (--running == 0) activeByPeer_.erase(w.peer);
            --active_;
            lock.unlock();
            log_(std::string("cannot start a session: ") + e.what());
            return;
        }
    }
}

void ConfigServer::sessionThread(int fd, unsigned long id, std::string peer) {
    {
        net::LineSocket sock(fd);
        try {
            session(sock, id, peer);
        } catch (const std::exception& e) {
            log_("session " + std::to_string(id) + " from " + peer + ": failed: " + e.what());
        }
    }
    std::lock_guard g(mutex_);
    if (auto it = activeByPeer_.find(peer); it != activeByPeer_.end() && --it->second == 0) activeByPeer_.erase(it);
    // A slot is free: the accepting thread gives it to the next waiting connection. Still under the
    // lock, since serve() may return (and this object go) once the last session has ended.
    wake();
    if (--active_ == 0) idle_.notify_all();
}

void ConfigServer::session(net::LineSocket& sock, unsigned long id, const std::string& peer) {
    using namespace exchange;
    const std::string who = "session " + std::to_string(id) + " from " + peer + ": ";
    auto refuse = [&](const std::string& why) { log_(who + "refused: " + why); };
    const int timeout = settings_.timeoutMs;
    const auto deadline = Clock::now() + std::chrono::milliseconds(4LL * timeout);
    auto limit = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return static_cast<int>(std::max<long long>(0, std::min<long long>(left, timeout)));
    };

    // Challenge and proof.
    const std::string challenge = makeChallenge();
    const std::string decoded = *base64Decode(challenge);
    if (!sock.writeAll(challenge + "\r\n", limit())) return refuse("the challenge could not be sent");
    std::string proof;
    if (auto r = sock.readLine(proof, limit(), kMaxLineLength); r != Read::Line)
        return refuse(std::string("proof line: ") + net::describe(r));
    auto mix = checkProof(proof, decoded);
    if (!mix) return refuse("the proof line does not answer the challenge");
    std::string key = recordKey(*mix, settings_.secrets.secret);
    OPENSSL_cleanse(mix->data(), mix->size());
    if (!sock.writeAll(confirmationOf(proof, settings_.secrets.suffix) + "\r\n", limit()))
        return refuse("the confirmation could not be sent");

    // Identity: lines of 76 characters up to the first shorter one.
    std::string text, line;
    for (;;) {
        if (auto r = sock.readLine(line, limit(), kMaxLineLength); r != Read::Line)
            return refuse(std::string("identity: ") + net::describe(r));
        text += line;
        if (text.size() > kMaxIdentityLength) return refuse("identity too long");
        if (isLastIdentityLine(line)) break;
    }
    const auto machine = parseIdentity(text);
    if (!machine) return refuse("the identity is malformed");
    const std::string ref = "installation " + installationRef(machine->token) + " (" + machine->host + ", " +
                            machine->ip + "): ";

    // The installation.
    db::Connection conn;
    if (!conn.connect(settings_.database)) {
        log_(who + "database connection failed: " + conn.lastError().message);
        return;
    }
    std::string error;
    const auto decision = decide(conn, *machine, peer, settings_.pending, &error);
    conn.close();
    if (!decision) {
        log_(who + ref + "database failure: " + error);
        return;
    }
    ConfigRecord record;
    if (decision->authorised) {
        record.user = settings_.accountUser;
        record.password = settings_.accountPassword;
        record.database = settings_.accountDatabase;
    }
    record.status = decision->status;
    record.bank = decision->bank;
    record.token = machine->token;
    std::string plain = joinRecord(record);
    const auto ciphertext = encryptRecord(plain, key);
    OPENSSL_cleanse(plain.data(), plain.size());
    OPENSSL_cleanse(key.data(), key.size());
    if (!ciphertext) return refuse("the record could not be encrypted");
    const std::string reply = wrapLayers(*ciphertext);
    if (reply.size() > kMaxLineLength) return refuse("the reply would exceed one line");
    if (!sock.writeAll(reply + "\r\n", limit())) return log_(who + ref + decision->note + "; the reply could not be sent");
    log_(who + ref + decision->note);
}

}  // namespace gvb::configd
