// The configuration service under idle connections and a registration flood, with its production
// limits ([limits] left at their defaults): a console's whole exchange while 64 connections from 8
// loopback addresses sit idle (half of them silent after the challenge, half stopped after the proof),
// and a new console's registration after 40 addresses have registered all the machines they may.
// Goal: every exchange within 1 s.
//
//   bench_configd_idle [DB]     (after scripts/dbctl init, with GVB_DB_PORT and GVB_STATE_DIR set as
//                                for the tests; DB: banca by default)
//
// It starts the gvb-configd program of this build on a free loopback port, works on the
// installations table of DB and deletes what it added there (and the accounts made) at the end.
#include "bench/DbBench.h"
#include "platform/base/Exchange.h"
#include "platform/base/ExchangeClient.h"
#include "platform/base/Hashes.h"
#include "platform/base/LineSocket.h"
#include "tests/support/LoopbackClient.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <regex>
#include <sstream>
#include <thread>

using namespace gvb;
using namespace gvb::exchange;

namespace {

// Exchange secret and suffix written into the service's ini and passed to every client exchange;
// both ends must hold the same pair.
const Secrets kSecrets{"secreto-del-banco-de-pruebas-2026", "0123456789abcdef0123456789abcdef"};
// The service's refusal text; a flood thread stops registering when it gets exactly this status.
const std::string kRegistrationClosed = "Registro no disponible, intente mas tarde";

// Reads the whole file; a file that does not exist yet yields an empty string, which the port poll
// below relies on.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A machine identity whose first field is the hex hash of the name, so each distinct name is a
// different machine, with a fresh token on every call.
IdentityFields machine(const std::string& name) {
    return {HashStringHex(name, true), "192.168.1.40", name, newToken(), "05/03/2026", "10:00:00"};
}

// Every exchange uses kSecrets and the same 10000 wait; given a socket, it comes back "idle" and
// keeps the connection open in that socket.
std::string exchangeFrom(const std::string& source, unsigned port, const IdentityFields& f,
                         net::LineSocket* idle = nullptr) {
    return test::exchangeFrom(source, port, f, kSecrets, 10000, idle);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string database = argc > 1 ? argv[1] : "banca";
    bench::DbBench b("bench_configd_idle");
    b.connect(database);
    // readlink writes no terminating NUL, so the buffer is zeroed and one byte is kept free.
    char exe[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    // Cuts the executable's path at the last '/': a binary in /x/build/bench gives /x/build/bench,
    // and the service is sought at /x/build/bench/../gvb-configd. A failed readlink falls back to
    // ".".
    const std::string dir = n > 0 ? std::string(exe, static_cast<std::size_t>(n)).substr(0, std::string(exe).rfind('/')) : ".";
    const std::string program = dir + "/../gvb-configd";
    if (::access(program.c_str(), X_OK) != 0) b.die(program + " is missing (build the project)");

    char tmpl[] = "/tmp/gvb-bench-configd-XXXXXX";
    // mkdtemp replaces the XXXXXX in tmpl itself, so tmpl names the folder that finish removes.
    if (!::mkdtemp(tmpl)) b.die("cannot make a folder in /tmp");
    const std::string ini = std::string(tmpl) + "/configd.ini", log = std::string(tmpl) + "/configd.log";
    const auto admin = b.params("admin", database);
    {
        std::ofstream out(ini);
        // port=0 lets the service pick a free port, which is then read from its log; the database
        // password is written quoted and the account key is its hash.
        out << "[listen]\naddress=127.0.0.1\nport=0\n[database]\nhost=" << admin.host << "\nport=" << admin.port
            << "\nuser=" << admin.user << "\npassword=\"" << admin.password << "\"\nname=" << database
            << "\nca_file=" << admin.caFile << "\n[account]\nkey=" << HashStringHex(admin.password, false)
            << "\ndatabase=" << database << "\n[exchange]\nsecret=" << kSecrets.secret << "\nsuffix=" << kSecrets.suffix
            << "\n";
    }
    ::chmod(ini.c_str(), 0600);
    // Rows of this run are recognised by their host name.
    b.must("DELETE FROM instalaciones WHERE nombre_equipo LIKE 'bench-configd-%'");

    pid_t pid = 0;
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The service's stderr goes to the log file, where the listening line is searched.
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const char* args[] = {program.c_str(), "--config", ini.c_str(), nullptr};
        // The child inherits environ, so GVB_DB_PORT and GVB_STATE_DIR reach it.
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char* const*>(args), environ) != 0)
            b.die("cannot start " + program);
        posix_spawn_file_actions_destroy(&actions);
    }
    unsigned port = 0;
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    // Polls the log up to 400 times, 25 ms apart, about 10 s; if the line never appears, port
    // stays 0.
    for (int i = 0; i < 400 && port == 0; ++i) {
        std::smatch m;
        const std::string text = slurp(log);
        if (std::regex_search(text, m, listening)) port = static_cast<unsigned>(std::stoul(m[1]));
        else std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Every return after the spawn goes through here: it stops the service, deletes this run's
    // rows and accounts, and removes the ini, the log and the folder.
    auto finish = [&](int code) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        b.must("DELETE FROM instalaciones WHERE nombre_equipo LIKE 'bench-configd-%'");
        b.must("CALL b_instalacion_cuentas_depura()");
        std::remove(ini.c_str());
        std::remove(log.c_str());
        ::rmdir(tmpl);
        return code;
    };
    if (port == 0) {
        std::fprintf(stderr, "gvb-configd did not start:\n%s", slurp(log).c_str());
        return finish(1);
    }

    // The bank's console, authorised.
    IdentityFields pc = machine("bench-configd-caja");
    pc.host = "bench-configd-caja";
    // Estado 'A' with the machine's token and identity is what lets the console's exchange answer
    // VALIDO.
    b.must("INSERT INTO instalaciones (token, identidad, codigo_ban, estado, confirmacion, nombre_equipo, ip, creado) "
           "VALUES (" + b.q(pc.token) + ", " + b.q(pc.machine) + ", '0001', 'A', '', 'bench-configd-caja', '', NOW())");
    auto timedExchange = [&](const std::string& source, const IdentityFields& f, std::string* status) {
        const auto t0 = std::chrono::steady_clock::now();
        *status = exchangeFrom(source, port, f);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    std::string status;
    // Untimed, so the account's creation stays out of the medians.
    timedExchange("127.0.0.1", pc, &status);   // warm-up: the account is made
    if (status != "VALIDO") {
        std::fprintf(stderr, "the console was not served: \"%s\"\n%s", status.c_str(), slurp(log).c_str());
        return finish(1);
    }

    std::vector<bench::Figure> figures;
    bool met = true;
    // A median up to 1 s meets the goal; in smoke mode a miss is still printed but does not change
    // the exit code.
    auto report = [&](const std::string& name, std::vector<double> times, const std::string& note) {
        const double m = bench::median(times);
        const bool ok = m <= 1.0;
        met = met && (ok || bench::smoke());
        figures.push_back(bench::timeOnly(name, m, note + (ok ? "; goal <= 1 s: met" : "; goal <= 1 s: NOT MET")));
        bench::printFigure(figures.back());
    };

    // 64 idle connections from 8 addresses; the console's exchanges from one of them and from another.
    {
        // The sockets live in this vector until the block ends, so all 64 stay open while the
        // timed exchanges run.
        std::vector<net::LineSocket> idle;
        for (int i = 0; i < 64; ++i) {
            const std::string source = "127.0.8." + std::to_string(1 + i % 8);
            if (i % 2) {
                net::LineSocket s;
                if (exchangeFrom(source, port, pc, &s) != "idle") b.die("an idle connection was not accepted");
                idle.push_back(std::move(s));
            } else {
                idle.push_back(test::connectFrom(source, port));
                std::string line;
                if (idle.back().readLine(line, 10000, kMaxLineLength) != net::LineSocket::Read::Line)
                    b.die("an idle connection got no challenge");
            }
        }
        std::vector<double> times;
        for (int r = 0; r < 9; ++r) {
            times.push_back(timedExchange(r % 2 ? "127.0.8.1" : "127.0.0.1", pc, &status));
            if (status != "VALIDO") b.die("the console was not served beside the idle connections");
        }
        report("exchange beside 64 idle connections", times, "median of 9; from an idle address and another");
    }

    // 40 addresses register all the machines they may; then a new console.
    {
        // Shared by the 40 threads, hence atomic.
        std::atomic<int> registered{0};
        std::vector<std::thread> flood;
        const auto t0 = std::chrono::steady_clock::now();
        for (int a = 1; a <= 40; ++a)
            flood.emplace_back([&, a] {
                for (int i = 0; i < 50; ++i) {
                    // Names are unique across threads: address 3, machine 7 gives
                    // bench-configd-3007.
                    IdentityFields f = machine("bench-configd-" + std::to_string(a * 1000 + i));
                    const std::string s = exchangeFrom("127.0.7." + std::to_string(a), port, f);
                    // An empty status or the refusal text ends that address's registrations, so
                    // each thread makes at most 50.
                    if (s.empty() || s == kRegistrationClosed) break;
                    ++registered;
                }
            });
        for (auto& t : flood) t.join();
        const double floodSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%d machines registered by 40 addresses in %.2f s\n", registered.load(), floodSeconds);
        std::vector<double> times;
        for (int r = 0; r < 5; ++r) {
            IdentityFields fresh = machine("bench-configd-nueva-" + std::to_string(r));
            times.push_back(timedExchange("127.0.6.1", fresh, &status));
            if (!std::regex_match(status, std::regex("[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}")))
                b.die("a new console was not registered after the flood: \"" + status + "\"");
        }
        report("registration of a new console after a flood of 40 addresses", times,
               "median of 5; " + std::to_string(registered.load()) + " registered by the flood");
    }

    // Written to a fixed path, unlike the [json] argument of bench_accounts.
    bench::writeFigures("bench/results/configd_idle.json", "configd_idle", figures, {{"database", database}});
    // Exits 0 when both goals are met, 3 otherwise, after finish has cleaned up.
    return finish(met ? 0 : 3);
}
