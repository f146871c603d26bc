#pragma once
// The configuration service: accepts consoles on TCP, runs the server side of the exchange with
// each on a thread of its own (every read limited in time, the whole session too), looks the
// machine up among the registered installations and answers with the encrypted account record.
// Every refusal closes the connection and leaves one log line; no secret is ever logged.
#include "configd/ServerSettings.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace gvb::net {
class LineSocket;
}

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
    // Accepts and serves until stop(); returns once every session has ended.
    void serve();
    // Safe from a signal handler and from any thread.
    void stop();

private:
    void session(net::LineSocket& sock, unsigned long id, const std::string& peer);
    void sessionThread(int fd, unsigned long id);

    ServerSettings settings_;
    Log log_;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    unsigned port_ = 0;
    std::mutex mutex_;
    std::condition_variable idle_;
    unsigned active_ = 0;
    unsigned long nextId_ = 0;
};

}  // namespace gvb::configd
