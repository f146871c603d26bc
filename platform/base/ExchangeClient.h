#pragma once
// The console's side of the configuration exchange: one blocking exchange on a TCP connection to
// the bank's configuration service, with a time limit on every step. It yields the decrypted
// account record, or the kind of failure and the message the start-up form shows before the
// program ends.
//
// Settings: console.ini in the working directory, section [exchange]:
//   secret=     the deployment's record-key secret (at least 16 characters; required)
//   suffix=     the confirmation suffix, at least 9 characters (required)
//   port=3366   the service's TCP port
//   timeout_ms=15000   limit for connecting and for each answer of the service
// Values with "," or ";" must be written in double quotes.
#include "platform/base/Exchange.h"

#include <functional>
#include <optional>
#include <string>

namespace gvb {

struct ExchangeSettings {
    exchange::Secrets secrets;
    unsigned port = 3366;
    int timeoutMs = 15000;
};

// The [exchange] settings of an INI file; nullopt with *error saying which setting is missing or wrong.
std::optional<ExchangeSettings> loadExchangeSettings(const std::string& iniPath, std::string* error);

enum class ExchangeFailure {
    None,
    Settings,       // console.ini lacks a usable secret: "Error de configuracion"
    Connect,        // no connection: "No es posible contactar al servidor"
    Silent,         // a malformed challenge, a failed read or write: the program ends without a message
    Timeout,        // the service did not answer in time: ends like a failed read
    Verification,   // the service's confirmation is wrong: "Error en verificacion"
    Record,         // the reply failed its checks or did not decrypt: "Error durante la conexion 3"
};

struct ExchangeOutcome {
    ExchangeFailure failure = ExchangeFailure::None;
    std::string message;   // the text to show before ending; empty: end without a message
    std::string detail;    // what went wrong, for a log; never holds a secret
    std::string record;    // the decrypted record (user:::password:::database:::status:::bank:::token)
    bool ok() const { return failure == ExchangeFailure::None; }
};

// The identity fields of this machine: the volume of workDir, the hardware text, the local host
// name and IPv4 address, the machine token of workDir/security.dat (created when missing), and
// the local date (dd/mm/yyyy) and time (hh:mm:ss).
std::optional<exchange::IdentityFields> collectMachineFields(const std::string& workDir, std::string* error);

class ExchangeClient {
public:
    using FieldsSource = std::function<std::optional<exchange::IdentityFields>(std::string* error)>;

    explicit ExchangeClient(ExchangeSettings settings);
    // Where the identity fields come from (by default collectMachineFields of the working directory);
    // asked only once the service has proved itself.
    void setFieldsSource(FieldsSource source) { fields_ = std::move(source); }

    // Connects to host, runs the exchange and closes the connection.
    ExchangeOutcome run(const std::string& host);

private:
    ExchangeSettings settings_;
    FieldsSource fields_;
};

}  // namespace gvb
