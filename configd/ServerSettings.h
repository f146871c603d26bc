#pragma once
// The service's settings file (configd.ini). It holds passwords: keep it readable by the service's
// account only. Values with "," or ";" must be written in double quotes.
//
//   [listen]    address=127.0.0.1 (loopback unless another address is named; 0.0.0.0: every one)
//               port=3366
//   [limits]    timeout_ms=10000 (each read of a client; a whole exchange gets four times that)
//               first_line_ms=5000 (a connection that has not sent its first line by then is closed)
//               max_clients=32   (exchanges at the database at once)
//               max_per_address=4 (of them, from one client address)
//               max_connections=4096 (connections open at once; beyond it they are turned away)
//               max_connections_per_address=128 (of them, from one client address)
//               pending_per_address_hour=10 (new pending installations one address may register
//                                 in an hour)
//               pending_max=200  (pending installations at once, the whole bank; the oldest give
//                                 way to a new one)
//               pending_expiry_hours=48 (a pending installation not authorised by then is deleted)
//   [database]  host, port, user, password, name, ca_file, timeout_s=10
//               the connection the service reads and writes the installations table with
//               (TLS, the server's certificate verified against ca_file), and that executes the
//               administrator's routines that make and drop the installations' accounts
//   [account]   key: the secret the installations' account passwords are derived from (at least
//               32 characters); database: the database handed to authorised consoles;
//               sweep_s=5: how often (1 to 15 seconds) the accounts of withdrawn installations are
//               dropped; an exchange that meets one not authorised drops them at once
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
    int firstLineMs = 5000;
    unsigned maxClients = 32;
    unsigned maxPerAddress = 4;
    unsigned maxConnections = 4096;
    unsigned maxConnectionsPerAddress = 128;
    PendingLimits pending;
    db::ConnectParams database;
    std::string accountKey, accountDatabase;
    unsigned sweepSeconds = 5;
    exchange::Secrets secrets;
};

// nullopt with *error naming the missing or wrong setting; *warning notes a file others can read,
// or a weak confirmation suffix.
std::optional<ServerSettings> loadServerSettings(const std::string& path, std::string* error,
                                                 std::string* warning = nullptr);

}  // namespace gvb::configd
