#include "configd/ConfigServer.h"

#include "configd/Installations.h"
#include "platform/base/Db.h"
#include "platform/base/Exchange.h"
#include "platform/base/Hashes.h"
#include "platform/base/LineSocket.h"

#include <openssl/crypto.h>

#include <fcntl.h>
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

ConfigServer::ConfigServer(ServerSettings settings, Log log) : settings_(std::move(settings)), log_(std::move(log)) {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

ConfigServer::~ConfigServer() {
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
    exchange::ConfigRecord widest{settings_.accountUser, settings_.accountPassword, settings_.accountDatabase,
                                  std::string(20, 'X'), std::string(10, 'X'), std::string(exchange::kTokenLength, 'X')};
    const auto e = exchange::encryptRecord(exchange::joinRecord(widest), std::string(32, '0'));
    if (!e || exchange::wrapLayers(*e).size() > exchange::kMaxLineLength) {
        if (error) *error = "the [account] values are too long for one reply line";
        return false;
    }
    listenFd_ = net::listenTcp(settings_.listenAddress, settings_.listenPort, &port_, error);
    return listenFd_ >= 0;
}

void ConfigServer::stop() {
    if (wake_[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] auto n = ::write(wake_[1], &b, 1);
    }
}

void ConfigServer::serve() {
    log_("listening on " + settings_.listenAddress + ":" + std::to_string(port_));
    for (;;) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            log_(std::string("poll failed: ") + std::strerror(errno));
            break;
        }
        if (p[1].revents) break;
        if (!(p[0].revents & POLLIN)) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::unique_lock lock(mutex_);
        const unsigned long id = ++nextId_;
        if (active_ >= settings_.maxClients) {
            lock.unlock();
            net::LineSocket turnedAway(fd);
            log_("session " + std::to_string(id) + " from " + turnedAway.peerAddress() + ": turned away, " +
                 std::to_string(settings_.maxClients) + " sessions already running");
            continue;
        }
        ++active_;
        lock.unlock();
        try {
            std::thread([this, fd, id] { sessionThread(fd, id); }).detach();
        } catch (const std::exception& e) {
            ::close(fd);
            log_(std::string("cannot start a session: ") + e.what());
            std::lock_guard g(mutex_);
            --active_;
        }
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return active_ == 0; });
    log_("stopped");
}

void ConfigServer::sessionThread(int fd, unsigned long id) {
    {
        net::LineSocket sock(fd);
        const std::string peer = sock.peerAddress();
        try {
            session(sock, id, peer);
        } catch (const std::exception& e) {
            log_("session " + std::to_string(id) + " from " + peer + ": failed: " + e.what());
        }
    }
    std::lock_guard g(mutex_);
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
    const auto decision = decide(conn, *machine, &error);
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
