#pragma once
// The configuration service: accepts consoles on TCP and runs the server side of the exchange with
// each, looks the machine up among the registered installations and answers with the encrypted
// record holding the installation's own database account. Every refusal closes the connection;
// no secret is ever logged.
//
// One thread holds every connection (an event loop): the challenge, the proof, the confirmation and
// the identity cost a connection nothing but its socket, so silent connections take no place a
// working exchange needs. A connection that has not sent its first line within first_line_ms, or
// any later line within timeout_ms, is closed, and a whole exchange lasts at most four times
// timeout_ms. Only a machine that has identified itself goes on to the database, on one of
// max_clients worker threads (at most max_per_address of them for one client address; the others
// wait in arrival order). At most max_connections connections are open at once, and
// max_connections_per_address of one address; more are closed at once. Refusals are logged at most
// once a minute for each address, with the count of those left out.
#include "configd/ServerSettings.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace gvb::configd {

class ConfigServer {
public:
    using Log = std::function<void(const std::string&)>;

    ConfigServer(ServerSettings settings, Log log);
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    // Binds the listening socket; false with *error when it cannot, or when the account values
    // would not fit in one reply line.
    bool listen(std::string* error);
    unsigned port() const { return port_; }
    // Accepts and serves until stop(); returns once every exchange at the database has ended.
    void serve();
    // Safe from a signal handler and from any thread.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    enum class Stage { Proof, Identity, Database, Reply };
    struct Conn {
        int fd = -1;
        unsigned long id = 0;
        std::string peer;
        Stage stage = Stage::Proof;
        std::string in, out, challenge, key, identity;
        std::size_t scanned = 0;
        Clock::time_point deadline, sessionEnd;
        std::string note;   // logged once the reply is sent
    };
    struct Job {
        unsigned long id;
        std::string peer;
        exchange::IdentityFields machine;
        std::string key;
        Clock::time_point sessionEnd;
    };
    struct Done {
        unsigned long id;
        std::string reply;   // empty: close without a reply
        std::string note;    // for the log
        bool refused = false;
    };

    void acceptAll();
    void onEvents(Conn& c, unsigned events);
    void readLines(Conn& c);
    bool handleLine(Conn& c, const std::string& line);
    void flush(Conn& c);
    void watch(Conn& c, bool read, bool write);
    void setDeadline(Conn& c, Clock::time_point at);
    void expire();
    void finishJobs();
    void closeConn(unsigned long id);
    void refuse(Conn& c, const std::string& why);
    void logRefusal(const std::string& peer, const std::string& text);
    int waitMs() const;
    void worker();
    Done runJob(Job& job, db::Connection& conn);
    void sweeper();
    void wake();

    ServerSettings settings_;
    Log log_;
    int listenFd_ = -1, epoll_ = -1;
    int wake_[2] = {-1, -1};
    unsigned port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> sweepSoon_{false};   // an exchange met an installation that is not authorised
    // Owned by the thread in serve().
    std::unordered_map<unsigned long, Conn> conns_;
    std::map<std::string, unsigned> connsByPeer_;
    std::set<std::pair<Clock::time_point, unsigned long>> deadlines_;
    unsigned long nextId_ = 0;
    bool acceptPaused_ = false;
    Clock::time_point resumeAccept_;
    // Shared with the worker threads.
    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<Job> jobs_;
    std::map<std::string, unsigned> runningByPeer_;
    std::vector<Done> done_;
    std::vector<std::thread> workers_;
    std::thread sweeper_;
    // Refusals logged per address: when the last one was written, how many were left out since.
    std::mutex logMutex_;
    std::map<std::string, std::pair<Clock::time_point, unsigned>> refusalLog_;
};

}  // namespace gvb::configd
