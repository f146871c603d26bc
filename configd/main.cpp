// gvb-configd: the bank's configuration service. Consoles obtain their database account from it at
// every start, in the encrypted exchange of platform/base/Exchange.h.
//
//   gvb-configd [--config FILE]     (default: configd.ini in the working directory)
//   gvb-configd [--config FILE] --authorise DIR BANK
//       authorises the console installed in the working folder DIR on this machine for the bank
//       code BANK (creating DIR/security.dat when the console has not made it yet), then exits
//
// A machine seen for the first time is registered as pending in the installations table and shown
// a confirmation code; the bank authorises it by setting that row's estado to 'A' and its
// codigo_ban ('rrrr' for a console shared by sub-banks). An authorised installation gets a database
// account of its own (holding the console role), handed out in the exchange; withdrawing the
// authorisation (estado 'I', or deleting the row) drops the account and ends its connections within
// [account] sweep_s seconds (15 at most), at once when an exchange meets that installation, or at once
// with CALL b_instalacion_cuentas_depura() as administrator. How many machines may be pending, how many
// sessions run at once and how many connections wait are limited in configd.ini's [limits]; the
// service listens on loopback unless [listen] address names another. Log lines go to standard error.
#include "configd/ConfigServer.h"
#include "configd/Installations.h"
#include "configd/ServerSettings.h"
#include "platform/base/Db.h"
#include "platform/base/ExchangeClient.h"

#include <openssl/crypto.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace {

gvb::configd::ConfigServer* running = nullptr;

void onSignal(int) {
    if (running) running->stop();
}

void logLine(const std::string& text) {
    static std::mutex m;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::lock_guard g(m);
    std::fprintf(stderr, "%s configd: %s\n", stamp, text.c_str());
    std::fflush(stderr);
}

// Authorises the console of workDir on this machine: the identity is collected exactly as the
// console collects it at start, so the next start of that console is answered "VALIDO".
int authoriseHere(const gvb::configd::ServerSettings& settings, const std::string& workDir, const std::string& bank) {
    std::string error;
    auto fields = gvb::collectMachineFields(workDir, &error);
    if (!fields) {
        logLine("cannot authorise " + workDir + ": " + error);
        return 1;
    }
    gvb::db::Connection conn;
    if (!conn.connect(settings.database)) {
        logLine("cannot authorise: database connection failed: " + conn.lastError().message);
        return 1;
    }
    if (!gvb::configd::authorise(conn, *fields, bank, &error)) {
        logLine("cannot authorise " + workDir + ": " + error);
        return 1;
    }
    // Its database account at once (every exchange of the console brings it up to date again).
    auto account = gvb::configd::installationAccount(conn, fields->token, settings.accountKey, &error);
    if (!account) {
        logLine("cannot make the account of " + workDir + ": " + error);
        return 1;
    }
    OPENSSL_cleanse(account->password.data(), account->password.size());
    logLine("the console in " + workDir + " on " + fields->host + " is authorised for bank " + bank +
            ", with a database account of its own");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string config = "configd.ini";
    std::string authoriseDir, authoriseBank;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
            config = argv[++i];
        } else if (std::strcmp(argv[i], "--authorise") == 0 && i + 2 < argc) {
            authoriseDir = argv[++i];
            authoriseBank = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--config FILE] [--authorise DIR BANK]\n", argv[0]);
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    std::string error, warning;
    auto settings = gvb::configd::loadServerSettings(config, &error, &warning);
    if (!settings) {
        logLine("cannot start: " + error);
        return 1;
    }
    if (!warning.empty()) logLine("warning: " + warning);
    if (!authoriseDir.empty()) return authoriseHere(*settings, authoriseDir, authoriseBank);

    gvb::configd::ConfigServer server(std::move(*settings), logLine);
    if (!server.listen(&error)) {
        logLine("cannot start: " + error);
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    running = &server;
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    server.serve();
    running = nullptr;
    return 0;
}
