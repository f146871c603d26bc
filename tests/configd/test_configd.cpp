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

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

using namespace gvb;
using namespace gvb::exchange;
using gvb::test::DbTest;

namespace {

const Secrets kSecrets{"secreto-de-la-instalacion-2026", "Conf!rm-9"};
constexpr int kServiceTimeoutMs = 1500;

using Service = test::ConfigdService;
std::string configdPath() { return test::configdProgram(); }
std::string serviceIni(const Secrets& secrets, int timeoutMs = kServiceTimeoutMs) { return test::configdIni(secrets, timeoutMs); }

IdentityFields machine(const std::string& name) {
    return {HashStringHex(name, true), "192.168.1.40", name, newToken(), "05/03/2026", "10:00:00"};
}

class ConfigService : public DbTest {
protected:
    static void SetUpTestSuite() {
        test::TestDb::instance();
        service_ = new Service(kSecrets, kServiceTimeoutMs);
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }
    static Service& service() { return *service_; }

    ExchangeOutcome exchangeAs(const IdentityFields& fields, const Secrets& secrets = kSecrets) {
        ExchangeClient client({secrets, service().port(), 5000});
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
                         const std::string& code = "") {
        exec("INSERT INTO instalaciones (token, identidad, codigo_ban, estado, confirmacion, nombre_equipo) VALUES (" +
             db().quote(f.token) + ", " + db().quote(f.machine) + ", " + db().quote(bank) + ", " + db().quote(estado) +
             ", " + db().quote(code) + ", 'registrado')");
    }

    static Service* service_;
};

Service* ConfigService::service_ = nullptr;

// A raw client: reads the challenge and answers with a correct proof; the mix is kept.
struct RawClient {
    net::LineSocket sock;
    std::string proof;
    explicit RawClient(unsigned port) { EXPECT_TRUE(sock.connect("127.0.0.1", port, 2000)); }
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
    bool closedWithoutReply(int ms = 5000) {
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

    EXPECT_EQ(rows("SELECT estado, ip, nombre_equipo, ultimo_acceso IS NOT NULL FROM instalaciones"),
              (test::Rows{{"A", "192.168.1.40", "caja-principal", "1"}}));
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
    EXPECT_EQ(rows("SELECT token, identidad, estado, confirmacion, nombre_equipo, ip FROM instalaciones"),
              (test::Rows{{pc.token, pc.machine, "P", first.status, "equipo-nuevo", "192.168.1.40"}}));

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
        {serviceIni({"secreto-de-la-instalacion-2026", "corto"}), "exactly 9"},
        {"[listen]\nport=3366\n", "database/host is missing"},
        {std::regex_replace(serviceIni(kSecrets), std::regex("ca_file=[^\n]*"), "ca_file="), "ca_file is missing"},
        {std::regex_replace(serviceIni(kSecrets), std::regex("\\[account\\]\nuser=[^\n]*"), "[account]\nuser=a:::b"),
         ":::"},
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
