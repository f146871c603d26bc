// The configuration service end to end on loopback: the gvb-configd program runs as a child process
// against this test's database, and the console's own client (or a raw socket playing a broken
// client) talks to it.
#include "platform/base/Db.h"
#include "platform/base/ExchangeClient.h"
#include "platform/base/Hashes.h"
#include "platform/base/LineSocket.h"
#include "tests/support/ConfigdService.h"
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

    static Service* service_;
};

Service* ConfigService::service_ = nullptr;

// A connection to the service on loopback from the given local address.
net::LineSocket connectFrom(const char* source, unsigned port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in local{}, remote{};
    local.sin_family = remote.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &local.sin_addr);
    ::inet_pton(AF_INET, kHere, &remote.sin_addr);
    remote.sin_port = htons(static_cast<uint16_t>(port));
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return {};
    }
    return net::LineSocket(fd);
}

// A whole exchange from the given local address, as a console runs it: the status of the record
// it receives, "" when the exchange failed.
std::string exchangeFrom(const char* source, unsigned port, const IdentityFields& f, int ms = 10000) {
    net::LineSocket sock = connectFrom(source, port);
    std::string line;
    if (sock.readLine(line, ms, kMaxLineLength) != net::LineSocket::Read::Line) return "";
    const auto decoded = base64Decode(line);
    const unsigned v = drawSelector();
    const auto mix = decoded ? newHash(*decoded, v) : std::nullopt;
    if (!mix) return "";
    const std::string proof = proofLine(*mix, v);
    if (!sock.writeAll(proof + "\r\n", ms) || sock.readLine(line, ms, kMaxLineLength) != net::LineSocket::Read::Line ||
        line != confirmationOf(proof, kSecrets.suffix) || !sock.writeAll(identityText(f) + "\r\n", ms) ||
        sock.readLine(line, ms, kMaxLineLength) != net::LineSocket::Read::Line)
        return "";
    const auto ciphertext = peelLayers(line);
    const auto plain = ciphertext ? decryptRecord(*ciphertext, recordKey(*mix, kSecrets.secret)) : std::nullopt;
    const auto record = plain ? splitRecord(*plain) : std::nullopt;
    return record ? record->status : "";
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
    const auto console = db().consoleParams();
    EXPECT_EQ(r.user, console.user);
    EXPECT_EQ(r.password, console.password);
    EXPECT_EQ(r.database, console.database);
    EXPECT_EQ(r.status, "VALIDO");
    EXPECT_EQ(r.bank, "0001");
    EXPECT_EQ(r.token, pc.token);

    // The account works: the console connects with it over verified TLS.
    auto params = console;
    params.user = r.user;
    params.password = r.password;
    params.database = r.database;
    db::Connection conn;
    EXPECT_TRUE(conn.connect(params)) << conn.lastError().message;

    // What the machine says of itself (host name, address) never changes the authorised row; the
    // address the service saw it come from is noted.
    EXPECT_EQ(rows("SELECT estado, ip, nombre_equipo, origen, ultimo_acceso IS NOT NULL FROM instalaciones"),
              (test::Rows{{"A", "10.0.0.9", "registrado", "127.0.0.1", "1"}}));
    const std::string log = service().waitForLog(offset, "authorised, bank 0001");
    for (const std::string& secret : {console.password, kSecrets.secret, kSecrets.suffix, pc.token,
                                      db().adminParams().password})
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
    EXPECT_EQ(later.user, db().consoleParams().user);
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
        RawClient raw(service().port());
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
    RawClient silent(service().port());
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
        {std::regex_replace(serviceIni(kSecrets), std::regex("\\[account\\]\nuser=[^\n]*"), "[account]\nuser=a:::b"),
         ":::"},
        {std::regex_replace(serviceIni(kSecrets), std::regex("max_per_address=2"), "max_per_address=9"),
         "max_per_address must be a number from 1 to 8"},
        {std::regex_replace(serviceIni(kSecrets), std::regex("pending_expiry_hours=3"), "pending_expiry_hours=0"),
         "pending_expiry_hours must be a number from 1"},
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

TEST(ConfigServiceSettings, ServiceListensOnLoopbackUnlessAnAddressIsNamed) {
    QTemporaryDir dir;
    const std::string ini = dir.path().toStdString() + "/configd.ini";
    std::ofstream(ini) << std::regex_replace(serviceIni(kSecrets), std::regex("address=[^\n]*\n"), "");
    QProcess p;
    p.start(QString::fromStdString(configdPath()), {"--config", QString::fromStdString(ini)});
    ASSERT_TRUE(p.waitForStarted(10000));
    std::string err;
    for (int i = 0; i < 100 && err.find("listening on") == std::string::npos && p.state() == QProcess::Running; ++i) {
        p.waitForReadyRead(100);
        err += p.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(std::regex_search(err, std::regex("listening on 127\\.0\\.0\\.1:[0-9]+"))) << err;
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
        {"the bank's limit, from other addresses", kPendingMax, "P", "10.1.1.1", 70, false, "8"},
        {"the bank's limit, expired", kPendingMax, "P", kHere, 181, true, "1"},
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
        if (!c.registered) EXPECT_EQ(status, kRegistrationClosed);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM instalaciones"), c.left);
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
    EXPECT_EQ(closed, kFlood - static_cast<int>(kPendingMax));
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

TEST_F(ConfigService, IdleConnectionsOfOneAddressLeaveRoomForAnother) {
    const auto pc = machine("caja");
    registerMachine(pc, "A", "0001");
    const std::size_t offset = service().log().size();
    // Eight silent connections from one address: as many as the service's sessions.
    std::vector<net::LineSocket> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(connectFrom(kOther, service().port()));
        ASSERT_TRUE(idle.back().isOpen());
    }
    // Two are served (they hold their sessions until their reads time out), the others wait.
    std::string line;
    for (unsigned i = 0; i < kPerAddress; ++i)
        EXPECT_EQ(idle[i].readLine(line, 5000, kMaxLineLength), net::LineSocket::Read::Line) << i;
    EXPECT_EQ(idle[kPerAddress].readLine(line, 200, kMaxLineLength), net::LineSocket::Read::Timeout);

    // A console of another address is served at once: its client gives up sooner than the silent
    // sessions end.
    ASSERT_LT(1000, kServiceTimeoutMs);
    const auto out = exchangeAs(pc, kSecrets, 1000);
    ASSERT_TRUE(out.ok()) << out.detail;
    EXPECT_EQ(splitRecord(out.record)->status, "VALIDO");

    // The silent sessions end by their time-out, and the waiting ones then have their turn.
    EXPECT_TRUE(RawClient::closed(idle[0], 4 * kServiceTimeoutMs));
    EXPECT_EQ(idle[kPerAddress].readLine(line, 4 * kServiceTimeoutMs, kMaxLineLength), net::LineSocket::Read::Line);
    service().waitForLog(offset, "proof line: timed out");
    EXPECT_EQ(service().log().find("turned away", offset), std::string::npos);
    EXPECT_TRUE(service().running());
}

TEST_F(ConfigService, WaitingConnectionsAreBoundedPerAddressAndInAll) {
    // One session at a time; two connections may wait, one of them from each address.
    Service small(kSecrets, kServiceTimeoutMs, "max_clients=1\nmax_waiting=2\nmax_waiting_per_address=1\n");
    const std::size_t offset = small.log().size();
    std::string line;
    net::LineSocket served = connectFrom(kOther, small.port());
    ASSERT_EQ(served.readLine(line, 5000, kMaxLineLength), net::LineSocket::Read::Line);
    net::LineSocket waits = connectFrom(kOther, small.port());
    net::LineSocket refused = connectFrom(kOther, small.port());
    EXPECT_TRUE(RawClient::closed(refused, 5000));
    small.waitForLog(offset, "turned away, 1 connections waiting, 1 of them from this address");
    net::LineSocket other = connectFrom(kHere, small.port());
    // In turn: the waiting ones are served once the silent session has timed out.
    EXPECT_EQ(waits.readLine(line, 4 * kServiceTimeoutMs, kMaxLineLength), net::LineSocket::Read::Line);
    waits.close();
    EXPECT_EQ(other.readLine(line, 4 * kServiceTimeoutMs, kMaxLineLength), net::LineSocket::Read::Line);
    EXPECT_TRUE(small.running());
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
