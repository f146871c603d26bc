#pragma once
// The service's settings file (configd.ini). It holds passwords: keep it readable by the service's
// account only. Values with "," or ";" must be written in double quotes.
//
//   [listen]    address=127.0.0.1 (loopback unless another address is named; 0.0.0.0: every one)
//               port=3366
//   [limits]    timeout_ms=10000 (each read of a client; a whole session gets four times that, and a
//                                 connection waiting for its turn no longer than that either)
//               max_clients=32   (sessions served at once)
//               max_per_address=4 (sessions of one client address served at once)
//               max_waiting=512  (connections waiting for their turn; beyond it they are turned away)
//               max_waiting_per_address=128 (of them, from one client address)
//               pending_per_address_hour=10 (new pending installations one address may register
//                                 in an hour)
//               pending_max=200  (pending installations at once, the whole bank)
//               pending_expiry_hours=48 (a pending installation not authorised by then is deleted)
//   [database]  host, port, user, password, name, ca_file, timeout_s=10
//               the connection the service reads and writes the installations table with
//               (TLS, the server's certificate verified against ca_file)
//   [account]   user, password, database: the account handed to authorised consoles
//   [exchange]  secret, suffix: the deployment's secrets, the same as in the consoles' console.ini
//               (a suffix shorter than 32 characters is accepted with a warning)
#include "configd/Installations.h"
#include "platform/base/Db.h"
#include "platform/base/Exchange.h"

#include <optional>
#include <string>

namespace gvb::configd {

struct ServerSettings {
    std::string listenAddress = "127.0.0.1";
    unsigned listenPort = 3366;
    int timeoutMs = 10000;
    unsigned maxClients = 32;
    unsigned maxPerAddress = 4;
    unsigned maxWaiting = 512;
    unsigned maxWaitingPerAddress = 128;
    PendingLimits pending;
    db::ConnectParams database;
    std::string accountUser, accountPassword, accountDatabase;
    exchange::Secrets secrets;
};

// nullopt with *error naming the missing or wrong setting; *warning notes a file others can read,
// or a weak confirmation suffix.
std::optional<ServerSettings> loadServerSettings(const std::string& path, std::string* error,
                                                 std::string* warning = nullptr);

}  // namespace gvb::configd
