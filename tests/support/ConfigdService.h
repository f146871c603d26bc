#pragma once
// The configuration service as a child process for tests: the gvb-configd program built with the
// project, listening on a free loopback port, working on this test process's database (with the
// administrator's account) and handing out the installations' own accounts. Its log goes to a file
// the tests read.
#include "platform/base/Exchange.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstddef>
#include <string>

namespace gvb::test {

inline const std::string kConfigdLimits = "max_clients=8\n";
// The key the test service derives the installations' account passwords from.
inline const std::string kConfigdAccountKey = "clave-de-las-cuentas-de-prueba-0123456789";

// The gvb-configd program of this build.
std::string configdProgram();
// configd.ini for the test database, with the given secrets and read limit; limits holds further
// lines of the [limits] section ("key=value\n" each); the withdrawn installations' accounts are
// swept every sweepSeconds.
std::string configdIni(const exchange::Secrets& secrets, int timeoutMs, const std::string& limits = kConfigdLimits,
                       int sweepSeconds = 1);

class ConfigdService {
public:
    explicit ConfigdService(const exchange::Secrets& secrets, int timeoutMs = 1500,
                            const std::string& limits = kConfigdLimits, int sweepSeconds = 1);
    ~ConfigdService();   // SIGTERM: the service stops once its sessions end
    ConfigdService(const ConfigdService&) = delete;
    ConfigdService& operator=(const ConfigdService&) = delete;

    unsigned port() const { return port_; }
    const std::string& iniPath() const { return ini_; }
    std::string log() const;
    bool running();
    // Waits until the log holds text after offset; the new part of the log (a failure when the
    // text does not come).
    std::string waitForLog(std::size_t offset, const std::string& text, int ms = 5000) const;
    // Runs "gvb-configd --authorise dir bank" with this service's settings; true when it succeeded.
    bool authorise(const std::string& dir, const std::string& bank, std::string* output = nullptr) const;

private:
    QTemporaryDir dir_;
    std::string ini_, log_;
    QProcess proc_;
    unsigned port_ = 0;
};

}  // namespace gvb::test
