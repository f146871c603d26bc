#pragma once
// The service's settings file (configd.ini). It holds passwords: keep it readable by the service's
// account only. Values with "," or ";" must be written in double quotes.
//
//   [listen]    address=0.0.0.0  port=3366
//   [limits]    timeout_ms=10000 (each read of a client; a whole session gets four times that)
//               max_clients=32   (sessions served at once; more are turned away)
//   [database]  host, port, user, password, name, ca_file, timeout_s=10
//               the connection the service reads and writes the installations table with
//               (TLS, the server's certificate verified against ca_file)
//   [account]   user, password, database: the account handed to authorised consoles
//   [exchange]  secret, suffix: the deployment's secrets, the same as in the consoles' console.ini
#include "platform/base/Db.h"
#include "platform/base/Exchange.h"

#include <optional>
#include <string>

namespace gvb::configd {

struct ServerSettings {
    std::string listenAddress = "0.0.0.0";
    unsigned listenPort = 3366;
    int timeoutMs = 10000;
    unsigned maxClients = 32;
    db::ConnectParams database;
    std::string accountUser, accountPassword, accountDatabase;
    exchange::Secrets secrets;
};

// nullopt with *error naming the missing or wrong setting; *warning notes a file others can read.
std::optional<ServerSettings> loadServerSettings(const std::string& path, std::string* error,
                                                 std::string* warning = nullptr);

}  // namespace gvb::configd
