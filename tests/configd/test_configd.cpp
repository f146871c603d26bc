// The configuration service end to end on loopback: the gvb-configd program runs as a child process
// against this test's database, and the console's own client (or a raw socket playing a broken
// client) talks to it.
#include "platform/base/Db.h"
#include "platform/base/ExchangeClient.h"
#include "platform/base/Hashes.h"
#include "platform/base/LineSocket.h"
#include "tests/support/ConfigdService.h"
#include "tests/support/LoopbackClient.h"
#include "tests/support/TestDb.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

using namespace gvb;
using namespace gvb::exchange;
using gvb::test::DbTest;

namespace {

const Secrets kSecrets{"secreto-de-la-instalacion-2026", "Conf!rm-9"};
constexpr int kServiceTimeoutMs = 1500;
// Small limits, so that the tests reach them: two sessions of one address at once; five new
// machines per address and hour, eight pending in all, pending rows expire after three hours.
constexpr unsigned kPerAddress = 2, kPendingPerAddress = 5, kPendingMax = 8;
const std::string kLimits = "max_clients=8\nmax_per_address=2\npending_per_address_hour=5\npending_max=8\n"
                            "pending_expiry_hours=3\n";
const std::string kRegistrationClosed = "Registro no disponible, intente mas tarde";
const std::regex kAccountName("gvbi_[0-9a-f]{24}");
// The two loopback addresses the tests connect from.
const char* const kHere = "127.0.0.1";
const char* const kOther = "127.0.0.2";

using Service = test::ConfigdService;
std::string configdPath() { return test::configdProgram(); }
std::string serviceIni(const Secrets& secrets, int timeoutMs = kServiceTimeoutMs) {
    return test::configdIni(secrets, timeoutMs, kLimits);
}

IdentityFields machine(const std::string& name) {
    return {HashStringHex(name, true), "192.168.1.40", name, newToken(), "05/03/2026", "10:00:00"};
}

class ConfigService : public DbTest {
protected:
    static void SetUpTestSuite() {
        test::TestDb::instance();
        service_ = new Service(kSecrets, kServiceTimeoutMs, kLimits);
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }
    static Service& service() { return *service_; }

    static ExchangeOutcome exchangeAs(const IdentityFields& fields, const Secrets& secrets = kSecrets,
                                      int timeoutMs = 5000) {
        ExchangeClient client({secrets, service().port(), timeoutMs});
        client.setFieldsSource([fields](std::string*) -> std::optional<IdentityFields> { return fields; });
        return client.run("127.0.0.1");
    }
    ConfigRecord recordOf(const IdentityFields& fields) {
        const auto out = exchangeAs(fields);
        EXPECT_TRUE(out.ok()) << out.detail;
        const auto r = splitRecord(out.record);
        EXPECT_TRUE(r) << out.record;
        return r.value_or(ConfigRecord{});
    }
    void registerMachine(const IdentityFields& f, const std::string& estado, const std::string& bank,
                         const std::string& code = "", const std::string& origen = "",
                         int minutesAgo = 0) {
        exec("INSERT INTO instalaciones (token, identidad, codigo_ban, estado, confirmacion, nombre_equipo, ip, origen, "
             "creado) VALUES (" + db().quote(f.token) + ", " + db().quote(f.machine) + ", " + db().quote(bank) + ", " +
             db().quote(estado) + ", " + db().quote(code) + ", 'registrado', '10.0.0.9', " + db().quote(origen) +
             ", TIMESTAMP(hoy(), ahora()) - INTERVAL " + std::to_string(minutesAgo) + " MINUTE)");
    }

    // The connection settings of the account a record hands out.
    db::ConnectParams accountParams(const ConfigRecord& r) {
        auto p = db().consoleParams();
        p.user = r.user;
        p.password = r.password;
        p.database = r.database;
        return p;
    }

    static Service* service_;
};

Service* ConfigService::service_ = nullptr;

// A loopback address no test has connected from yet: refusals are logged once a minute per address,
// so a test that waits for a refusal's log line sends it from an address of its own.
const char* freshAddress() {
    static std::deque<std::string> used;
    used.push_back("127.0.9." + std::to_string(used.size() + 1));
    return used.back().c_str();
}

using test::connectFrom;
// A whole exchange from the given local address with the service's secrets.
std::string exchangeFrom(const std::string& source, unsigned port, const IdentityFields& f, int ms = 10000) {
    return test::exchangeFrom(source, port, f, kSecrets, ms);
}

// A raw client: reads the challenge and answers with a correct proof; the mix is kept.
struct RawClient {
    net::LineSocket sock;
    std::string proof;
    explicit RawClient(unsigned port, const char* source = kHere) : sock(connectFrom(source, port)) {
        EXPECT_TRUE(sock.isOpen());
    }
    std::string challenge() {
        std::string line;
        EXPECT_EQ(sock.readLine(line, 5000, kMaxLineLength), net::LineSocket::Read::Line);
        return line;
    }
    void proveAndConfirm() {
        const auto decoded = *base64Decode(challenge());
        const unsigned v = drawSelector();
        proof = proofLine(*newHash(decoded, v), v);
        send(proof);
        std::string confirmation;
        EXPECT_EQ(sock.readLine(confirmation, 5000, kMaxLineLength), net::LineSocket::Read::Line);
        EXPECT_EQ(confirmation, confirmationOf(proof, kSecrets.suffix));
    }
    void send(const std::string& text) { sock.writeAll(text + "\r\n", 2000); }
    // The service ends the session without a reply.
    bool closedWithoutReply(int ms = 5000) { return closed(sock, ms); }
    static bool closed(net::LineSocket& sock, int ms) {
        std::string line;
        return sock.readLine(line, ms, kMaxLineLength) == net::LineSocket::Read::Closed;
    }
};

}  // namespace

TEST_F(ConfigService, KnownMachineReceivesTheAccountInSixFields) {
    const auto pc = machine("caja-principal");
    registerMachine(pc, "A", "0001");
    const std::size_t offset = service().log().size();
    const ConfigRecord r = recordOf(pc);
    // The installation's own account, the same at every start.
    EXPECT_TRUE(std::regex_match(r.user, kAccountName)) << r.user;
    EXPECT_TRUE(std::regex_match(r.password, std::regex("[0-9a-f]{64}")));
    EXPECT_EQ(r.database, db().name());
    EXPECT_EQ(r.status, "VALIDO");
    EXPECT_EQ(r.bank, "0001");
    EXPECT_EQ(r.token, pc.token);
    const ConfigRecord again = recordOf(pc);
    EXPECT_EQ(again.user + " " + again.password, r.user + " " + r.password);

    // The account works: the console connects with it over verified TLS.
    db::Connection conn;
    EXPECT_TRUE(conn.connect(accountParams(r))) << conn.lastError().message;
    const auto console = db().consoleParams();

    // What the machine says of itself (host name, address) never changes the authorised row; the
    // address the service saw it come from is noted.
    EXPECT_EQ(rows("SELECT estado, ip, nombre_equipo, origen, ultimo_acceso IS NOT NULL FROM instalaciones"),
              (test::Rows{{"A", "10.0.0.9", "registrado", "127.0.0.1", "1"}}));
    const std::string log = service().waitForLog(offset, "authorised, bank 0001");
    for (const std::string& secret : {r.password, console.password, kSecrets.secret, kSecrets.suffix, pc.token,
                                      db().adminParams().password, test::kConfigdAccountKey})
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log shows a secret";
}

TEST_F(ConfigService, UnknownMachineIsRegisteredPendingUntilTheBankAuthorisesIt) {
    const auto pc = machine("equipo-nuevo");
    const ConfigRecord first = recordOf(pc);
    EXPECT_NE(first.status, "VALIDO");
    EXPECT_TRUE(std::regex_match(first.status, std::regex("[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}"))) << first.status;
    EXPECT_EQ(first.user + first.password + first.database + first.bank, "");   // no account for it
    EXPECT_EQ(rows("SELECT token, identidad, estado, confirmacion, nombre_equipo, ip, origen FROM instalaciones"),
              (test::Rows{{pc.token, pc.machine, "P", first.status, "equipo-nuevo", "192.168.1.40", "127.0.0.1"}}));

    // The same machine keeps its code while it waits.
    EXPECT_EQ(recordOf(pc).status, first.status);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM instalaciones"), "1");

    // Authorised as a console shared by sub-banks.
    exec("UPDATE instalaciones SET estado = 'A', codigo_ban = 'rrrr' WHERE confirmacion = " + db().quote(first.status));
    const ConfigRecord later = recordOf(pc);
    EXPECT_EQ(later.status, "VALIDO");
    EXPECT_EQ(later.bank, "rrrr");
    EXPECT_TRUE(std::regex_match(later.user, kAccountName)) << later.user;
}

TEST_F(ConfigService, MachinesThatAreNotAuthorisedGetNoAccount) {
    struct Case {
        const char* estado;
        const char* bank;
        bool otherIdentity;
        const char* status;   // expected status
    };
    const Case cases[] = {
        {"I", "0001", false, "CODE-0001"},            // revoked: its code again
        {"A", "", false, "CODE-0001"},                // authorised without a bank code
        {"A", "0001", true, "Equipo no reconocido"},  // its token on another machine
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.estado + std::string(c.bank));
        db().reset();
        auto pc = machine("equipo");
        registerMachine(pc, c.estado, c.bank, "CODE-0001");
        if (c.otherIdentity) pc.machine = HashStringHex("another machine", true);
        const auto before = rows("SELECT identidad, estado, codigo_ban, confirmacion FROM instalaciones");
        const ConfigRecord r = recordOf(pc);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.user + r.password + r.database + r.bank, "");
        EXPECT_EQ(rows("SELECT identidad, estado, codigo_ban, confirmacion FROM instalaciones"), before);
    }
}

TEST_F(ConfigService, ConsoleWithOtherSecretsFailsAsTheConsoleMust) {
    const auto pc = machine("caja");
    registerMachine(pc, "A", "0001");
    const auto wrongSuffix = exchangeAs(pc, {kSecrets.secret, "Otro-sufj"});
    EXPECT_EQ(wrongSuffix.failure, ExchangeFailure::Verification);
    EXPECT_EQ(wrongSuffix.message, "Error en verificacion");
    const auto wrongSecret = exchangeAs(pc, {"otro-secreto-de-la-instalacion", kSecrets.suffix});
    EXPECT_EQ(wrongSecret.failure, ExchangeFailure::Record);
    EXPECT_EQ(wrongSecret.message, "Error durante la conexion 3");
}

TEST_F(ConfigService, MalformedLinesCloseTheConnectionWithALogLine) {
    const std::string bad76(76, 'A');
    auto joined = [](std::initializer_list<std::string> parts) {
        std::string j;
        for (const auto& p : parts) j += (j.empty() ? "" : ";") + base64Encode(p);
        return base64Encode(j);
    };
    const auto pc = machine("x");
    struct Case {
        const char* name;
        bool proved;        // a correct proof first
        std::string send;   // then this text, followed by a line end
        const char* log;
    };
    const Case cases[] = {
        {"empty proof", false, "", "proof line does not answer"},
        {"short proof", false, "0123456789", "proof line does not answer"},
        {"proof of another challenge", false, proofLine(*newHash("a;b;c;d", 3), 3), "proof line does not answer"},
        {"too long", false, std::string(kMaxLineLength + 10, 'x'), "line too long"},
        {"identity not Base64", true, "@@@@", "identity is malformed"},
        {"five fields", true, joined({pc.machine, pc.ip, pc.host, pc.token, pc.date}), "identity is malformed"},
        {"bad token", true, joined({pc.machine, pc.ip, pc.host, "token", pc.date, pc.time}), "identity is malformed"},
        {"endless identity", true, [&] {
             std::string s;
             for (int i = 0; i < 120; ++i) s += bad76 + "\r\n";
             return s;
         }(), "identity too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t offset = service().log().size();
        RawClient raw(service().port(), freshAddress());
        if (c.proved) raw.proveAndConfirm();
        else raw.challenge();
        raw.send(c.send);
        EXPECT_TRUE(raw.closedWithoutReply());
        service().waitForLog(offset, c.log);
    }
    // Nothing of it was registered, and the service goes on serving.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM instalaciones"), "0");
    EXPECT_NE(recordOf(machine("despues")).status, "");
}

TEST_F(ConfigService, SilentClientIsDroppedAndBlocksNobody) {
    const std::size_t offset = service().log().size();
    RawClient silent(service().port(), freshAddress());
    silent.challenge();
    const auto pc = machine("caja");
    registerMachine(pc, "A", "0002");
    EXPECT_EQ(recordOf(pc).bank, "0002");
    // Served while the silent one still waits for its time-out.
    std::string line;
    EXPECT_EQ(silent.sock.readLine(line, 0, kMaxLineLength), net::LineSocket::Read::Timeout);
    EXPECT_TRUE(silent.closedWithoutReply(4 * kServiceTimeoutMs));
    service().waitForLog(offset, "proof line: timed out");
    EXPECT_TRUE(service().running());
}

TEST(ConfigServiceSettings, ServiceRefusesToStartWithoutUsableSettings) {
    QTemporaryDir dir;
    const std::string ini = dir.path().toStdString() + "/configd.ini";
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {serviceIni({"", "Conf!rm-9"}), "secret is missing"},
        {serviceIni({"secreto-de-la-instalacion-2026", "corto"}), "at least 9"},
        {"[listen]\nport=3366\n", "database/host is missing"},
        {std::regex_replace(serviceIni(kSecrets), std::regex("ca_file=[^\n]*"), "ca_file="), "ca_file is missing"},
        {std::regex_replace(serviceIni(kSecrets), std::regex("\\[account\\]\nkey=[^\n]*"), "[account]\nkey=corta"),
         "account/key must have at least 32 characters"},
        {std::regex_replace(serviceIni(kSecrets), std::regex("\\[account\\]\nkey=[^\n]*\n"), "[account]\n"),
         "account/key is missing"},
        {std::regex_replace(serviceIni(kSecrets), std::regex("max_per_address=2"), "max_per_address=9"),
         "max_per_address must be a number from 1 to 8"},
        {std::regex_replace(serviceIni(kSecrets), std::regex("pending_expiry_hours=3"), "pending_expiry_hours=0"),
         "pending_expiry_hours must be a number from 1"},
        {std::regex_replace(serviceIni(kSecrets), std::regex("sweep_s=1"), "sweep_s=0"),
         "account/sweep_s must be a number from 1"},
    };
    for (const auto& c : cases) {
        std::ofstream(ini, std::ios::trunc) << c.text;
        QProcess p;
        p.start(QString::fromStdString(configdPath()), {"--config", QString::fromStdString(ini)});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 1);
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_NE(err.find("cannot start"), std::string::npos) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

// Also: a withdrawal takes effect within 15 seconds, so the longer sweep of an older settings file is
// shortened with a word, not refused.
TEST(ConfigServiceSettings, ServiceListensOnLoopbackUnlessAnAddressIsNamed) {
    QTemporaryDir dir;
    const std::string ini = dir.path().toStdString() + "/configd.ini";
    std::ofstream(ini) << std::regex_replace(
        std::regex_replace(serviceIni(kSecrets), std::regex("address=[^\n]*\n"), ""), std::regex("sweep_s=1"), "sweep_s=60");
    QProcess p;
    p.start(QString::fromStdString(configdPath()), {"--config", QString::fromStdString(ini)});
    ASSERT_TRUE(p.waitForStarted(10000));
    std::string err;
    for (int i = 0; i < 100 && err.find("listening on") == std::string::npos && p.state() == QProcess::Running; ++i) {
        p.waitForReadyRead(100);
        err += p.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(std::regex_search(err, std::regex("listening on 127\\.0\\.0\\.1:[0-9]+"))) << err;
    EXPECT_NE(err.find("account/sweep_s=60 is longer than 15 seconds; 15 is used"), std::string::npos) << err;
    p.terminate();
    if (!p.waitForFinished(10000)) p.kill();
}

TEST_F(ConfigService, NewMachinesArePendingOnlyWithinTheLimits) {
    struct Case {
        const char* name;
        unsigned rows;        // installations there already
        const char* estado;   // ... in this state
        const char* origen;   // ... registered from this address
        int minutesAgo;       // ... so long ago (pending rows expire after three hours)
        bool registered;      // the new machine from 127.0.0.1 receives a code
        const char* left;     // installations afterwards
    };
    const Case cases[] = {
        {"five from this address in the last hour", kPendingPerAddress, "P", kHere, 50, false, "5"},
        {"five from this address, before the last hour", kPendingPerAddress, "P", kHere, 70, true, "6"},
        {"four from this address in the last hour", kPendingPerAddress - 1, "P", kHere, 1, true, "5"},
        {"five from another address", kPendingPerAddress, "P", "10.1.1.1", 1, true, "6"},
        {"the bank's limit, from other addresses: the oldest gives way", kPendingMax, "P", "10.1.1.1", 70, true, "8"},
        {"the bank's limit, expired", kPendingMax, "P", kHere, 181, true, "1"},
        {"five that gave way, from this address in the last hour", kPendingPerAddress, "X", kHere, 10, false, "0"},
        {"authorised ones do not count", kPendingMax, "A", kHere, 1, true, "9"},
        {"revoked ones do not count", kPendingMax, "I", kHere, 1, true, "9"},
    };
    const std::regex code("[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().reset();
        for (unsigned i = 0; i < c.rows; ++i)
            registerMachine(machine("equipo-" + std::to_string(i)), c.estado, *c.estado == 'P' ? "" : "0001",
                            "CODE-000" + std::to_string(i), c.origen, c.minutesAgo);
        const auto pc = machine("equipo-nuevo");
        const std::string status = recordOf(pc).status;
        EXPECT_EQ(std::regex_match(status, code), c.registered) << status;
        if (!c.registered) {
            EXPECT_EQ(status, kRegistrationClosed);
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM instalaciones WHERE estado <> 'X'"), c.left);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM instalaciones WHERE token = " + db().quote(pc.token)),
                  c.registered ? "1" : "0");
    }

    // A machine whose pending row expired is registered again, with a new code.
    db().reset();
    const auto late = machine("equipo-tardio");
    registerMachine(late, "P", "", "CODE-0001", "10.1.1.1", 181);
    const std::string status = recordOf(late).status;
    EXPECT_TRUE(std::regex_match(status, code)) << status;
    EXPECT_EQ(rows("SELECT confirmacion, origen, creado > TIMESTAMP(hoy(), ahora()) - INTERVAL 1 MINUTE FROM instalaciones"),
              (test::Rows{{status, kHere, "1"}}));
}

TEST_F(ConfigService, FloodOfNewMachinesLeavesAtMostTheLimitWhileConsolesAreServed) {
    const auto pc = machine("caja-principal");
    registerMachine(pc, "A", "0001");
    const auto before = rows("SELECT * FROM instalaciones");
    constexpr int kFlood = 1000;
    std::atomic<int> next{0}, answered{0}, closed{0};
    auto flood = [&](const char* source) {
        for (int i; (i = next++) < kFlood;) {
            auto intruder = machine("intruso-" + std::to_string(i));
            intruder.host = "caja-principal";   // named after a real machine
            const std::string status = exchangeFrom(source, service().port(), intruder);
            if (!status.empty()) ++answered;
            if (status == kRegistrationClosed) ++closed;
        }
    };
    // Meanwhile the bank's console starts again and again: always served.
    std::atomic<bool> done{false};
    int starts = 0, valid = 0;
    std::thread console([&] {
        for (; !done && starts < 2000; ++starts) {
            const auto out = exchangeAs(pc);
            const auto r = splitRecord(out.record);
            if (out.ok() && r && r->status == "VALIDO") ++valid;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto t0 = std::chrono::steady_clock::now();
    {
        std::vector<std::thread> attackers;
        for (const char* source : {kHere, kHere, kHere, kHere, kOther, kOther, kOther, kOther})
            attackers.emplace_back(flood, source);
        for (auto& t : attackers) t.join();
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    done = true;
    console.join();
    std::printf("%d exchanges of new machines in %lld ms, %d console starts meanwhile\n", kFlood,
                static_cast<long long>(ms), starts);

    EXPECT_EQ(answered, kFlood);   // every one answered, none dropped
    // Each address registers its five an hour; of the ten, the two oldest gave way to the bank's eight.
    EXPECT_EQ(closed, kFlood - static_cast<int>(2 * kPendingPerAddress));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM instalaciones WHERE estado = 'P'"), std::to_string(kPendingMax));
    EXPECT_EQ(scalar("SELECT MAX(n) <= " + std::to_string(kPendingPerAddress) +
                     " FROM (SELECT COUNT(*) AS n FROM instalaciones WHERE estado = 'P' GROUP BY origen) AS a"),
              "1");
    EXPECT_GE(starts, 1);
    EXPECT_EQ(valid, starts);
    EXPECT_EQ(rows("SELECT * FROM instalaciones WHERE estado = 'A'").size(), 1u);
    EXPECT_EQ(rows("SELECT nombre_equipo, ip FROM instalaciones WHERE estado = 'A'"),
              (test::Rows{{"registrado", "10.0.0.9"}}));
    EXPECT_TRUE(service().running());
    EXPECT_EQ(recordOf(pc).status, "VALIDO");
}

TEST_F(ConfigService, IdleConnectionsTakeNoPlaceOfAWorkingExchange) {
    // Limits long enough that no idle connection is dropped while the test runs: the exchange is
    // served because idle ones cost nothing, not because they were closed.
    Service roomy(kSecrets, 10000, "first_line_ms=8000\nmax_clients=8\nmax_per_address=2\n");
    const auto pc = machine("caja");
    registerMachine(pc, "A", "0001");
    const std::size_t offset = roomy.log().size();
    // 64 idle connections from 8 addresses: half of them silent, half stopped after the proof.
    std::vector<RawClient> idle;
    for (int i = 0; i < 64; ++i) {
        const std::string source = "127.0.8." + std::to_string(1 + i % 8);
        idle.emplace_back(roomy.port(), source.c_str());
        if (i % 2) idle.back().proveAndConfirm();
        else idle.back().challenge();
    }
    // A console from one of those addresses is served at once (well within the first-line limit).
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(exchangeFrom("127.0.8.1", roomy.port(), pc, 5000), "VALIDO");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    std::printf("an exchange beside 64 idle connections: %lld ms\n", static_cast<long long>(ms));
    // ... while every idle connection is still open.
    std::string line;
    for (auto& c : idle) EXPECT_EQ(c.sock.readLine(line, 0, kMaxLineLength), net::LineSocket::Read::Timeout);
    EXPECT_EQ(roomy.log().find("refused", offset), std::string::npos);
}

TEST_F(ConfigService, SilentConnectionIsClosedAfterTheFirstLineLimit) {
    Service quick(kSecrets, 10000, "first_line_ms=300\n");
    const std::size_t offset = quick.log().size();
    RawClient silent(quick.port(), kOther);
    silent.challenge();
    // Closed long before the read limit of ten seconds.
    EXPECT_TRUE(silent.closedWithoutReply(5000));
    quick.waitForLog(offset, "refused: proof line: timed out");
    // A client that answers in time goes on as before: the limit is for the first line only.
    RawClient slow(quick.port(), kHere);
    slow.proveAndConfirm();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    std::string line;
    EXPECT_EQ(slow.sock.readLine(line, 0, kMaxLineLength), net::LineSocket::Read::Timeout);
}

TEST_F(ConfigService, ConnectionsAreBoundedPerAddressAndInAll) {
    Service small(kSecrets, kServiceTimeoutMs, "max_connections=3\nmax_connections_per_address=2\n");
    const std::size_t offset = small.log().size();
    std::string line;
    std::vector<net::LineSocket> open;
    for (int i = 0; i < 2; ++i) {
        open.push_back(connectFrom(kOther, small.port()));
        ASSERT_EQ(open.back().readLine(line, 5000, kMaxLineLength), net::LineSocket::Read::Line);
    }
    net::LineSocket third = connectFrom(kOther, small.port());
    EXPECT_TRUE(RawClient::closed(third, 5000));
    small.waitForLog(offset, "turned away, 2 connections open, 2 of them from this address");
    // Another address has its place, up to the limit of all.
    open.push_back(connectFrom(kHere, small.port()));
    EXPECT_EQ(open.back().readLine(line, 5000, kMaxLineLength), net::LineSocket::Read::Line);
    net::LineSocket fourth = connectFrom("127.0.0.3", small.port());
    EXPECT_TRUE(RawClient::closed(fourth, 5000));
    // Once one closes, a new connection is served again.
    open.front().close();
    for (int i = 0; i < 100; ++i) {
        net::LineSocket again = connectFrom("127.0.0.3", small.port());
        if (again.readLine(line, 1000, kMaxLineLength) == net::LineSocket::Read::Line) break;
        ASSERT_LT(i, 99) << "no place again after a connection closed";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(small.running());
}

TEST_F(ConfigService, RefusalsAreLoggedOnceAMinutePerAddress) {
    const char* noisy = freshAddress();
    const char* other = freshAddress();
    const std::size_t offset = service().log().size();
    for (int i = 0; i < 20; ++i) {
        RawClient raw(service().port(), noisy);
        raw.challenge();
        raw.send("not a proof");
        EXPECT_TRUE(raw.closedWithoutReply());
    }
    RawClient raw(service().port(), other);
    raw.challenge();
    raw.send("not a proof");
    EXPECT_TRUE(raw.closedWithoutReply());
    const std::string log = service().waitForLog(offset, std::string(" from ") + other + ": refused");
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(std::string(" from ") + noisy + ": refused"), 1u) << log;
    EXPECT_EQ(count(std::string(" from ") + other + ": refused"), 1u) << log;
}

TEST_F(ConfigService, FloodFromFortyAddressesLeavesRegistrationOpen) {
    // Forty addresses register new machines until the service answers each that it is closed to it.
    std::vector<std::thread> flood;
    std::atomic<int> registered{0};
    for (int a = 1; a <= 40; ++a)
        flood.emplace_back([&, a] {
            const std::string source = "127.0.7." + std::to_string(a);
            for (int i = 0; i < 20; ++i) {
                // No answer in the client's time (a loaded machine) is asked again with the same
                // machine: a registration the service did make answers with its pending code.
                const auto pc = machine("intruso-" + std::to_string(a * 100 + i));
                std::string status;
                for (int attempt = 0; attempt < 5 && status.empty(); ++attempt)
                    status = exchangeFrom(source.c_str(), service().port(), pc);
                if (status == kRegistrationClosed || status.empty()) break;
                ++registered;
            }
        });
    for (auto& t : flood) t.join();
    EXPECT_EQ(registered, 40 * static_cast<int>(kPendingPerAddress));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM instalaciones WHERE estado = 'P'"), std::to_string(kPendingMax));
    // A new console is registered all the same, and shown its code.
    const auto pc = machine("caja-nueva");
    const std::string status = recordOf(pc).status;
    EXPECT_TRUE(std::regex_match(status, std::regex("[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}"))) << status;
    EXPECT_EQ(scalar("SELECT confirmacion FROM instalaciones WHERE token = " + db().quote(pc.token)), status);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM instalaciones WHERE estado = 'P'"), std::to_string(kPendingMax));
}

TEST_F(ConfigService, BurstOfConsolesIsServedInFull) {
    constexpr int kBurst = 100;
    std::vector<IdentityFields> pcs;
    for (int i = 0; i < kBurst; ++i) {
        pcs.push_back(machine("caja-" + std::to_string(i)));
        registerMachine(pcs.back(), "A", "0001");
    }
    const std::size_t offset = service().log().size();
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    std::atomic<int> ready{0};
    std::vector<std::future<ExchangeOutcome>> results;
    for (int i = 0; i < kBurst; ++i)
        results.push_back(std::async(std::launch::async, [&, i] {
            ++ready;
            start.wait();
            return exchangeAs(pcs[i], kSecrets, 30000);
        }));
    for (int i = 0; i < 1000 && ready < kBurst; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto t0 = std::chrono::steady_clock::now();
    go.set_value();
    int valid = 0;
    for (int i = 0; i < kBurst; ++i) {
        const auto out = results[i].get();
        const auto r = splitRecord(out.record);
        if (out.ok() && r && r->status == "VALIDO" && r->token == pcs[i].token) ++valid;
        else ADD_FAILURE() << i << ": " << out.detail;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%d consoles at once, served in %lld ms\n", kBurst, static_cast<long long>(ms));
    EXPECT_EQ(valid, kBurst);
    EXPECT_EQ(service().log().find("turned away", offset), std::string::npos);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM instalaciones WHERE ultimo_acceso IS NOT NULL"), std::to_string(kBurst));
}

TEST_F(ConfigService, EachInstallationHasItsOwnAccountAndSeesNoOtherConsole) {
    const auto pcA = machine("caja-a"), pcB = machine("caja-b");
    registerMachine(pcA, "A", "0001");
    registerMachine(pcB, "A", "R1");
    const ConfigRecord a = recordOf(pcA), b = recordOf(pcB);
    ASSERT_TRUE(std::regex_match(a.user, kAccountName)) << a.user;
    ASSERT_TRUE(std::regex_match(b.user, kAccountName)) << b.user;
    EXPECT_NE(a.user, b.user);
    EXPECT_NE(a.password, b.password);
    // Each account holds the console role and nothing else.
    for (const auto& user : {a.user, b.user}) {
        EXPECT_EQ(rows("SELECT Role FROM mysql.roles_mapping WHERE User = " + db().quote(user)),
                  (test::Rows{{"gvb_consola_rol"}}));
        EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM mysql.db WHERE User = " + db().quote(user) +
                         ") + (SELECT COUNT(*) FROM mysql.tables_priv WHERE User = " + db().quote(user) +
                         ") + (SELECT COUNT(*) FROM mysql.procs_priv WHERE User = " + db().quote(user) + ")"),
                  "0");
    }

    db::Connection consoleA, secondA, consoleB;
    ASSERT_TRUE(consoleA.connect(accountParams(a))) << consoleA.lastError().message;
    ASSERT_TRUE(secondA.connect(accountParams(a))) << secondA.lastError().message;
    ASSERT_TRUE(consoleB.connect(accountParams(b))) << consoleB.lastError().message;
    // A signs in (the password travels in the statement) while B and A's second connection look.
    const std::string password = "clave-secreta-de-a";
    auto running = std::async(std::launch::async, [&] {
        return consoleA.execute("SELECT SLEEP(3) FROM DUAL WHERE " + consoleA.quote(password) + " <> ''");
    });
    const std::string lookFor = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO LIKE " +
                                db().quote("%" + password + "%") + " AND ID <> CONNECTION_ID()";
    auto seenBy = [&](db::Connection& c) {
        std::vector<db::ResultSet> rs;
        return c.execute(lookFor, &rs) && !rs.empty() && !rs[0].rows.empty() ? rs[0].rows[0][0].value_or("") : "?";
    };
    for (int i = 0; i < 200 && seenBy(secondA) != "1"; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The same installation (one machine) sees its own statements; the other does not.
    EXPECT_EQ(seenBy(secondA), "1");
    EXPECT_EQ(seenBy(consoleB), "0");
    std::vector<db::ResultSet> list;
    ASSERT_TRUE(consoleB.execute("SHOW FULL PROCESSLIST", &list));
    for (const auto& r : list[0].rows) EXPECT_EQ(r[1].value_or(""), b.user);
    // Nor can it end A's connection.
    EXPECT_FALSE(consoleB.execute("KILL " + std::to_string(consoleA.threadId())));
    EXPECT_FALSE(consoleB.execute("KILL QUERY " + std::to_string(consoleA.threadId())));
    EXPECT_TRUE(running.get()) << consoleA.lastError().message;

    // Withdrawn: A's account is dropped within the service's sweep, and its connections end.
    const std::size_t offset = service().log().size();
    exec("UPDATE instalaciones SET estado = 'I' WHERE token = " + db().quote(pcA.token));
    service().waitForLog(offset, "withdrawn installations: 1 accounts dropped", 10000);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM mysql.global_priv WHERE User = " + db().quote(a.user)), "0");
    for (int i = 0; i < 200 && !(consoleA.goneWhileIdle() && secondA.goneWhileIdle()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(consoleA.goneWhileIdle());
    EXPECT_TRUE(secondA.goneWhileIdle());
    db::Connection again;
    EXPECT_FALSE(again.connect(accountParams(a)));
    EXPECT_EQ(recordOf(pcA).user, "");
    // B goes on.
    EXPECT_TRUE(consoleB.execute("SELECT 1"));
}

TEST_F(ConfigService, OnlyAnAuthorisedInstallationGetsAnAccountFromTheRoutine) {
    const auto pc = machine("caja");
    const std::string password(64, 'a');
    auto call = [&](db::Connection& c, const std::string& token, const std::string& clave) {
        std::vector<db::ResultSet> rs;
        if (!c.executeBound("CALL b_instalacion_cuenta(?, ?)", {token, clave}, &rs))
            return c.lastError().sqlstate + ": " + c.lastError().message;
        return std::string("ok");
    };
    struct Case {
        const char* estado;
        const char* bank;
        std::string clave;
        const char* answer;
    };
    const Case cases[] = {
        {"P", "", password, "45000: La instalacion no esta autorizada"},
        {"I", "0001", password, "45000: La instalacion no esta autorizada"},
        {"A", "", password, "45000: La instalacion no esta autorizada"},
        {"A", "0001", "' IDENTIFIED BY 'x", "45000: Cuenta, clave o equipo de la cuenta no validos"},
        {"A", "0001", password, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.estado) + c.bank + c.clave);
        db().reset();
        registerMachine(pc, c.estado, c.bank);
        EXPECT_EQ(call(db().admin(), pc.token, c.clave), c.answer);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_instalacion_cuentas"), std::string(c.answer) == "ok" ? "1" : "0");
    }
    // A console may not run it, nor the routine that drops the accounts.
    db::Connection console;
    ASSERT_TRUE(console.connect(db().consoleParams()));
    EXPECT_NE(call(console, pc.token, password).find("denied"), std::string::npos);
    EXPECT_FALSE(console.execute("CALL b_instalacion_cuentas_depura()"));
    EXPECT_FALSE(console.execute("SELECT * FROM b_instalacion_cuentas"));
}

TEST_F(ConfigService, AuthoriseModeAuthorisesTheConsoleOfAFolder) {
    QTemporaryDir work;
    std::string out;
    ASSERT_TRUE(service().authorise(work.path().toStdString(), "R01", &out)) << out;
    // The identity the console will send from that folder, token included, is now authorised.
    std::string error;
    const auto here = collectMachineFields(work.path().toStdString(), &error);
    ASSERT_TRUE(here) << error;
    EXPECT_EQ(recordOf(*here).bank, "R01");
    EXPECT_EQ(out.find(here->token), std::string::npos) << "the token is shown";

    // Again for another bank: the same row changes, and a stale identity is replaced.
    exec("UPDATE instalaciones SET identidad = REPEAT('0', 40), estado = 'I'");
    ASSERT_TRUE(service().authorise(work.path().toStdString(), "0001", &out)) << out;
    EXPECT_EQ(rows("SELECT codigo_ban, estado, identidad = " + db().quote(here->machine) + " FROM instalaciones"),
              (test::Rows{{"0001", "A", "1"}}));
    EXPECT_FALSE(service().authorise(work.path().toStdString(), "", &out));
}

// A service whose sweep waits its longest period, and no other service on the database: an exchange that
// meets a withdrawn installation drops its account there and then, long before the period ends.
class SlowSweep : public DbTest {};

TEST_F(SlowSweep, WithdrawnInstallationLosesItsAccountWhenTheServiceMeetsIt) {
    const auto start = std::chrono::steady_clock::now();
    Service slow(kSecrets, kServiceTimeoutMs, kLimits, 15);
    auto recordFrom = [&](const IdentityFields& f) {
        ExchangeClient client({kSecrets, slow.port(), 5000});
        client.setFieldsSource([f](std::string*) -> std::optional<IdentityFields> { return f; });
        const auto out = client.run("127.0.0.1");
        EXPECT_TRUE(out.ok()) << out.detail;
        return splitRecord(out.record).value_or(ConfigRecord{});
    };
    auto accounts = [&](const std::string& user) {
        return scalar("SELECT COUNT(*) FROM mysql.global_priv WHERE User = " + db().quote(user));
    };
    const auto revoked = machine("caja-revocada"), deleted = machine("caja-borrada");
    for (const auto& pc : {revoked, deleted})
        exec("INSERT INTO instalaciones (token, identidad, codigo_ban, estado, confirmacion, nombre_equipo, ip, creado) "
             "VALUES (" + db().quote(pc.token) + ", " + db().quote(pc.machine) + ", '0001', 'A', '', 'registrado', "
             "'10.0.0.9', TIMESTAMP(hoy(), ahora()))");
    const ConfigRecord a = recordFrom(revoked), b = recordFrom(deleted);
    ASSERT_EQ(accounts(a.user), "1");
    ASSERT_EQ(accounts(b.user), "1");

    // Revoked, then met: its account goes at once, the other stays.
    exec("UPDATE instalaciones SET estado = 'I' WHERE token = " + db().quote(revoked.token));
    std::size_t offset = slow.log().size();
    EXPECT_EQ(recordFrom(revoked).user, "");
    slow.waitForLog(offset, "withdrawn installations: 1 accounts dropped", 5000);
    EXPECT_EQ(accounts(a.user), "0");
    EXPECT_EQ(accounts(b.user), "1");
    // A deleted row's machine comes back as a new one: pending, and its old account goes.
    exec("DELETE FROM instalaciones WHERE token = " + db().quote(deleted.token));
    offset = slow.log().size();
    EXPECT_EQ(recordFrom(deleted).user, "");
    slow.waitForLog(offset, "withdrawn installations: 1 accounts dropped", 5000);
    EXPECT_EQ(accounts(b.user), "0");
    // All of it before the service's period came round.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(14));
}
