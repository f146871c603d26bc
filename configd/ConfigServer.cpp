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
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

namespace gvb::configd {

namespace {

using Read = net::LineSocket::Read;

constexpr std::uint64_t kListenTag = ~std::uint64_t{0};
constexpr std::uint64_t kWakeTag = kListenTag - 1;
constexpr auto kRefusalLogPeriod = std::chrono::minutes(1);

// A name for an installation in the log that does not reveal its token.
std::string installationRef(const std::string& token) { return HashStringHex(token, true).substr(0, 10); }

void wipe(std::string& s) {
    OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

}  // namespace

ConfigServer::ConfigServer(ServerSettings settings, Log log) : settings_(std::move(settings)), log_(std::move(log)) {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
}

ConfigServer::~ConfigServer() {
    for (auto& [id, c] : conns_) ::close(c.fd);
    if (listenFd_ >= 0) ::close(listenFd_);
    if (epoll_ >= 0) ::close(epoll_);
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

bool ConfigServer::listen(std::string* error) {
    if (wake_[0] < 0 || epoll_ < 0) {
        if (error) *error = "cannot create the wake-up pipe or the event set";
        return false;
    }
    // The longest record the service can send must fit in one reply line.
    const std::size_t statusWidth =
        std::max({std::size_t{20}, kStatusUnrecognised.size(), kStatusRegistrationClosed.size()});
    exchange::ConfigRecord widest{std::string(kAccountNameLength, 'X'), std::string(kAccountPasswordLength, 'X'),
                                  settings_.accountDatabase, std::string(statusWidth, 'X'), std::string(10, 'X'),
                                  std::string(exchange::kTokenLength, 'X')};
    const auto e = exchange::encryptRecord(exchange::joinRecord(widest), std::string(32, '0'));
    if (!e || exchange::wrapLayers(*e).size() > exchange::kMaxLineLength) {
        if (error) *error = "the [account] values are too long for one reply line";
        return false;
    }
    // Every open connection is a file: as many as the system allows this process, and no more
    // connections than fit beside the database connections and the process's own files.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0) {
        if (files.rlim_cur < files.rlim_max) {
            files.rlim_cur = files.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &files);
            ::getrlimit(RLIMIT_NOFILE, &files);
        }
        const rlim_t reserve = 64 + 2 * static_cast<rlim_t>(settings_.maxClients);
        if (files.rlim_cur != RLIM_INFINITY && settings_.maxConnections + reserve > files.rlim_cur) {
            const unsigned fit = files.rlim_cur > reserve + 1 ? static_cast<unsigned>(files.rlim_cur - reserve) : 1u;
            log_("max_connections lowered to " + std::to_string(fit) + ": this process may open " +
                 std::to_string(files.rlim_cur) + " files");
            settings_.maxConnections = fit;
            settings_.maxConnectionsPerAddress = std::min(settings_.maxConnectionsPerAddress, fit);
        }
    }
    listenFd_ = net::listenTcp(settings_.listenAddress, settings_.listenPort, &port_, error);
    if (listenFd_ < 0) return false;
    // A longer queue of connections not yet accepted, so that a burst of consoles is not refused
    // by the system before this service sees it (listen() again only changes the length).
    ::listen(listenFd_, SOMAXCONN);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kListenTag;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listenFd_, &ev);
    ev.data.u64 = kWakeTag;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_[0], &ev);
    return true;
}

void ConfigServer::wake() {
    if (wake_[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] auto n = ::write(wake_[1], &b, 1);
    }
}

void ConfigServer::stop() {
    // Only what a signal handler may do: the event loop wakes the workers once it has stopped.
    stopping_.store(true);
    wake();
}

int ConfigServer::waitMs() const {
    if (deadlines_.empty() && !acceptPaused_) return -1;
    auto next = acceptPaused_ ? resumeAccept_ : Clock::time_point::max();
    if (!deadlines_.empty()) next = std::min(next, deadlines_.begin()->first);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left + 1, 0, 60000));
}

void ConfigServer::serve() {
    log_("listening on " + settings_.listenAddress + ":" + std::to_string(port_));
    try {
        for (unsigned i = 0; i < settings_.maxClients; ++i) workers_.emplace_back([this] { worker(); });
        sweeper_ = std::thread([this] { sweeper(); });
    } catch (const std::exception& e) {
        log_(std::string("cannot start the worker threads: ") + e.what());
        stopping_.store(true);
    }
    epoll_event events[256];
    while (!stopping_.load()) {
        const int n = ::epoll_wait(epoll_, events, 256, waitMs());
        if (n < 0) {
            if (errno == EINTR) continue;
            log_(std::string("waiting for events failed: ") + std::strerror(errno));
            break;
        }
        for (int i = 0; i < n; ++i) {
            const std::uint64_t tag = events[i].data.u64;
            if (tag == kListenTag) {
                acceptAll();
            } else if (tag == kWakeTag) {
                char drain[256];
                while (::read(wake_[0], drain, sizeof drain) > 0) {
                }
            } else if (auto it = conns_.find(tag); it != conns_.end()) {
                onEvents(it->second, events[i].events);
            }
        }
        finishJobs();
        expire();
        if (acceptPaused_ && Clock::now() >= resumeAccept_) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = kListenTag;
            ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listenFd_, &ev);
            acceptPaused_ = false;
        }
    }
    stopping_.store(true);
    work_.notify_all();
    for (auto& t : workers_) t.join();
    workers_.clear();
    if (sweeper_.joinable()) sweeper_.join();
    for (auto& [id, c] : conns_) ::close(c.fd);
    conns_.clear();
    connsByPeer_.clear();
    deadlines_.clear();
    log_("stopped");
}

void ConfigServer::acceptAll() {
    for (;;) {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        const int fd =
            ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of files (or another failure): accepting pauses a moment instead of spinning.
                logRefusal("", std::string("accept failed: ") + std::strerror(errno));
                epoll_event ev{};
                ev.data.u64 = kListenTag;
                ::epoll_ctl(epoll_, EPOLL_CTL_MOD, listenFd_, &ev);
                acceptPaused_ = true;
                resumeAccept_ = Clock::now() + std::chrono::milliseconds(100);
            }
            return;
        }
        char text[INET_ADDRSTRLEN] = {};
        const std::string peer =
            addr.sin_family == AF_INET && ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text) ? text : "";
        const unsigned long id = ++nextId_;
        const unsigned fromPeer = connsByPeer_.count(peer) ? connsByPeer_[peer] : 0;
        if (conns_.size() >= settings_.maxConnections || fromPeer >= settings_.maxConnectionsPerAddress) {
            ::close(fd);
            logRefusal(peer, "session " + std::to_string(id) + " from " + peer + ": turned away, " +
                                 std::to_string(conns_.size()) + " connections open, " + std::to_string(fromPeer) +
                                 " of them from this address");
            continue;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Conn& c = conns_[id];
        c.fd = fd;
        c.id = id;
        c.peer = peer;
        ++connsByPeer_[peer];
        const auto now = Clock::now();
        c.sessionEnd = now + std::chrono::milliseconds(4LL * settings_.timeoutMs);
        c.challenge = exchange::makeChallenge();
        c.out = c.challenge + "\r\n";
        setDeadline(c, std::min(c.sessionEnd, now + std::chrono::milliseconds(settings_.firstLineMs)));
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = id;
        if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) != 0) {
            log_(std::string("cannot watch a connection: ") + std::strerror(errno));
            closeConn(id);
            continue;
        }
        flush(c);
    }
}

void ConfigServer::watch(Conn& c, bool read, bool write) {
    epoll_event ev{};
    ev.events = (read ? EPOLLIN : 0u) | (write ? EPOLLOUT : 0u);
    ev.data.u64 = c.id;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
}

void ConfigServer::setDeadline(Conn& c, Clock::time_point at) {
    deadlines_.erase({c.deadline, c.id});
    c.deadline = at;
    deadlines_.insert({at, c.id});
}

void ConfigServer::closeConn(unsigned long id) {
    const auto it = conns_.find(id);
    if (it == conns_.end()) return;
    Conn& c = it->second;
    deadlines_.erase({c.deadline, c.id});
    ::close(c.fd);   // also leaves the event set
    if (auto p = connsByPeer_.find(c.peer); p != connsByPeer_.end() && --p->second == 0) connsByPeer_.erase(p);
    wipe(c.key);
    conns_.erase(it);
}

void ConfigServer::logRefusal(const std::string& peer, const std::string& text) {
    const auto now = Clock::now();
    unsigned leftOut = 0;
    {
        std::lock_guard g(logMutex_);
        // Addresses not heard of for a minute are forgotten, so the map stays small.
        if (refusalLog_.size() > 4096)
            std::erase_if(refusalLog_, [&](const auto& e) { return now - e.second.first >= kRefusalLogPeriod; });
        auto [it, fresh] = refusalLog_.try_emplace(peer, now, 0u);
        if (!fresh) {
            if (now - it->second.first < kRefusalLogPeriod) {
                ++it->second.second;
                return;
            }
            leftOut = it->second.second;
            it->second = {now, 0u};
        }
    }
    log_(leftOut ? text + " (" + std::to_string(leftOut) + " more refused from this address in the minute before)"
                 : text);
}

void ConfigServer::refuse(Conn& c, const std::string& why) {
    logRefusal(c.peer, "session " + std::to_string(c.id) + " from " + c.peer + ": refused: " + why);
    closeConn(c.id);
}

void ConfigServer::flush(Conn& c) {
    while (!c.out.empty()) {
        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c.out.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            watch(c, c.stage != Stage::Reply && c.stage != Stage::Database, true);
            return;
        }
        if (c.stage == Stage::Reply) {
            if (!c.note.empty())
                log_("session " + std::to_string(c.id) + " from " + c.peer + ": " + c.note + "; the reply could not be sent");
            closeConn(c.id);
        } else {
            refuse(c, "the connection closed while the service wrote to it");
        }
        return;
    }
    if (c.stage == Stage::Reply) {
        if (!c.note.empty()) log_("session " + std::to_string(c.id) + " from " + c.peer + ": " + c.note);
        closeConn(c.id);
        return;
    }
    watch(c, c.stage != Stage::Database, false);
}

void ConfigServer::onEvents(Conn& c, unsigned events) {
    const unsigned long id = c.id;
    if (events & EPOLLOUT) {
        flush(c);
        if (!conns_.count(id)) return;
    }
    if (c.stage == Stage::Database && (events & (EPOLLHUP | EPOLLERR))) {
        // Gone while its job is at the database: the job's answer finds no connection.
        logRefusal(c.peer, "session " + std::to_string(id) + " from " + c.peer + ": refused: the connection closed");
        return closeConn(id);
    }
    if (events & (EPOLLIN | EPOLLHUP | EPOLLERR)) readLines(c);
}

void ConfigServer::readLines(Conn& c) {
    if (c.stage != Stage::Proof && c.stage != Stage::Identity) return;
    const unsigned long id = c.id;
    for (;;) {
        char chunk[16384];
        const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) c.in.append(chunk, static_cast<std::size_t>(n));
        // Every whole line received so far, while the exchange still reads.
        std::string line;
        while (c.stage == Stage::Proof || c.stage == Stage::Identity) {
            const auto r = net::takeLine(c.in, c.scanned, line, exchange::kMaxLineLength);
            if (!r) break;
            const char* what = c.stage == Stage::Proof ? "proof line: " : "identity: ";
            if (*r != Read::Line) return refuse(c, what + std::string(net::describe(*r)));
            if (!handleLine(c, line) || !conns_.count(id)) return;
        }
        if (c.stage != Stage::Proof && c.stage != Stage::Identity) return;
        if (n == 0) return refuse(c, std::string(c.stage == Stage::Proof ? "proof line: " : "identity: ") +
                                         net::describe(Read::Closed));
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            return refuse(c, std::string(c.stage == Stage::Proof ? "proof line: " : "identity: ") +
                                 net::describe(errno == ECONNRESET ? Read::Closed : Read::Error));
        }
    }
}

bool ConfigServer::handleLine(Conn& c, const std::string& line) {
    using namespace exchange;
    const auto now = Clock::now();
    if (c.stage == Stage::Proof) {
        auto mix = checkProof(line, *base64Decode(c.challenge));
        if (!mix) {
            refuse(c, "the proof line does not answer the challenge");
            return false;
        }
        c.key = recordKey(*mix, settings_.secrets.secret);
        OPENSSL_cleanse(mix->data(), mix->size());
        c.out += confirmationOf(line, settings_.secrets.suffix) + "\r\n";
        c.stage = Stage::Identity;
        setDeadline(c, std::min(c.sessionEnd, now + std::chrono::milliseconds(settings_.timeoutMs)));
        flush(c);
        return true;
    }
    // Identity: lines of 76 characters up to the first shorter one.
    c.identity += line;
    if (c.identity.size() > kMaxIdentityLength) {
        refuse(c, "identity too long");
        return false;
    }
    if (!isLastIdentityLine(line)) {
        setDeadline(c, std::min(c.sessionEnd, now + std::chrono::milliseconds(settings_.timeoutMs)));
        return true;
    }
    const auto machine = parseIdentity(c.identity);
    if (!machine) {
        refuse(c, "the identity is malformed");
        return false;
    }
    // To the database: the connection waits without a deadline of its own (the worker drops the
    // job once the session's time is over).
    c.stage = Stage::Database;
    deadlines_.erase({c.deadline, c.id});
    c.in.clear();
    watch(c, false, !c.out.empty());
    {
        std::lock_guard g(mutex_);
        jobs_.push_back({c.id, c.peer, *machine, std::move(c.key), c.sessionEnd});
    }
    c.key.clear();
    work_.notify_one();
    return true;
}

void ConfigServer::expire() {
    const auto now = Clock::now();
    while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
        const unsigned long id = deadlines_.begin()->second;
        deadlines_.erase(deadlines_.begin());
        const auto it = conns_.find(id);
        if (it == conns_.end()) continue;
        Conn& c = it->second;
        const bool whole = c.deadline >= c.sessionEnd;
        const char* what = c.stage == Stage::Proof ? "proof line: " : c.stage == Stage::Identity ? "identity: " : "reply: ";
        c.deadline = {};   // already out of the set
        refuse(c, std::string(what) + (whole ? "the exchange took too long" : net::describe(Read::Timeout)));
    }
}

void ConfigServer::finishJobs() {
    std::vector<Done> done;
    {
        std::lock_guard g(mutex_);
        done.swap(done_);
    }
    for (auto& d : done) {
        const auto it = conns_.find(d.id);
        if (it == conns_.end()) continue;
        Conn& c = it->second;
        if (d.reply.empty()) {
            if (d.refused) logRefusal(c.peer, "session " + std::to_string(c.id) + " from " + c.peer + ": " + d.note);
            else log_("session " + std::to_string(c.id) + " from " + c.peer + ": " + d.note);
            closeConn(c.id);
            continue;
        }
        if (d.refused) {
            // Answered, but a refusal all the same: its log line is one of the address's refusals.
            logRefusal(c.peer, "session " + std::to_string(c.id) + " from " + c.peer + ": " + d.note);
            d.note.clear();
        }
        c.stage = Stage::Reply;
        c.note = d.note;
        c.out += d.reply + "\r\n";
        wipe(d.reply);
        setDeadline(c, std::max(c.sessionEnd, Clock::now() + std::chrono::milliseconds(settings_.timeoutMs)));
        flush(c);
    }
}

void ConfigServer::worker() {
    db::Connection conn;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            std::deque<Job>::iterator it;
            work_.wait(lock, [&] {
                if (stopping_.load()) return true;
                it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) {
                    const auto r = runningByPeer_.find(j.peer);
                    return r == runningByPeer_.end() || r->second < settings_.maxPerAddress;
                });
                return it != jobs_.end();
            });
            if (stopping_.load()) {
                for (auto& j : jobs_) wipe(j.key);
                jobs_.clear();
                return;
            }
            job = std::move(*it);
            jobs_.erase(it);
            ++runningByPeer_[job.peer];
        }
        Done done;
        try {
            done = runJob(job, conn);
        } catch (const std::exception& e) {
            done = {job.id, {}, std::string("failed: ") + e.what()};
        }
        wipe(job.key);
        {
            std::lock_guard g(mutex_);
            if (auto r = runningByPeer_.find(job.peer); r != runningByPeer_.end() && --r->second == 0)
                runningByPeer_.erase(r);
            done_.push_back(std::move(done));
        }
        work_.notify_one();   // a job of this address may run now
        wake();
    }
}

ConfigServer::Done ConfigServer::runJob(Job& job, db::Connection& conn) {
    using namespace exchange;
    if (Clock::now() >= job.sessionEnd)
        return {job.id, {}, "dropped: the exchange took too long waiting for its turn at the database", true};
    const std::string ref =
        "installation " + installationRef(job.machine.token) + " (" + job.machine.host + ", " + job.machine.ip + "): ";
    if (!conn.ping() && !conn.connect(settings_.database))
        return {job.id, {}, "database connection failed: " + conn.lastError().message};
    std::string error;
    const auto decision = decide(conn, job.machine, job.peer, settings_.pending, &error);
    if (!decision) {
        conn.close();
        return {job.id, {}, ref + "database failure: " + error};
    }
    // An installation met here without its authorisation (withdrawn, without a bank code, or its row
    // deleted and the machine back as a new one) may still hold an account: the sweep runs now.
    if (!decision->authorised) sweepSoon_.store(true);
    ConfigRecord record;
    if (decision->authorised) {
        auto account = installationAccount(conn, job.machine.token, settings_.accountKey, &error);
        if (!account) {
            conn.close();
            return {job.id, {}, ref + "the installation's account could not be made: " + error};
        }
        record.user = account->user;
        record.password = std::move(account->password);
        record.database = settings_.accountDatabase;
    }
    record.status = decision->status;
    record.bank = decision->bank;
    record.token = job.machine.token;
    std::string plain = joinRecord(record);
    const auto ciphertext = encryptRecord(plain, job.key);
    wipe(plain);
    wipe(record.password);
    if (!ciphertext) return {job.id, {}, ref + "refused: the record could not be encrypted", true};
    std::string reply = wrapLayers(*ciphertext);
    if (reply.size() > kMaxLineLength) return {job.id, {}, ref + "refused: the reply would exceed one line", true};
    return {job.id, std::move(reply), ref + decision->note, decision->refused};
}

void ConfigServer::sweeper() {
    // The accounts of installations whose authorisation was withdrawn (or whose row was deleted) are
    // dropped, and their connections ended, at every period (15 s at most), and at once after an
    // exchange met an installation that is not authorised, but at most once a second: a flood of
    // machines that are not authorised asks for a sweep at every exchange.
    const auto period = std::chrono::seconds(settings_.sweepSeconds);
    const auto shortest = std::chrono::seconds(1);
    while (!stopping_.load()) {
        const auto started = Clock::now();
        sweepSoon_.store(false);
        db::Connection conn;
        std::string error;
        int dropped = 0;
        if (!conn.connect(settings_.database)) error = conn.lastError().message;
        else if (!dropAccountsOfWithdrawn(conn, &dropped, &error)) dropped = -1;
        conn.close();
        if (!error.empty()) log_("withdrawn installations: " + error);
        else if (dropped > 0) log_("withdrawn installations: " + std::to_string(dropped) + " accounts dropped");
        for (auto until = started + period; !stopping_.load() && Clock::now() < until;) {
            if (sweepSoon_.load() && Clock::now() >= started + shortest) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

}  // namespace gvb::configd
