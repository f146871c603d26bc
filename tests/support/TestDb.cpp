#include "tests/support/TestDb.h"

#include "platform/base/SqlScript.h"

#include "tests/support/BuildPaths.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <chrono>
#include <thread>

namespace gvb::test {

namespace {
std::map<std::string, std::string> readCnf(const std::string& path) {
    std::map<std::string, std::string> kv;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return kv;
}

std::string env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

db::ConnectParams fromCnf(const std::string& path, const std::string& ca) {
    auto kv = readCnf(path);
    if (kv.empty()) {
        std::fprintf(stderr, "test database: cannot read %s; is the server started (scripts/dbctl start)?\n", path.c_str());
        std::exit(2);
    }
    db::ConnectParams p;
    p.host = kv["host"];
    p.port = static_cast<unsigned>(std::stoul(kv["port"]));
    p.user = kv["user"];
    p.password = kv["password"];
    p.caFile = ca;
    p.compress = false;
    return p;
}
}  // namespace

Rows toRows(const db::ResultSet& rs) {
    Rows out;
    for (const auto& r : rs.rows) {
        std::vector<std::string> row;
        for (const auto& c : r) row.push_back(c ? *c : "NULL");
        out.push_back(std::move(row));
    }
    return out;
}

TestDb& TestDb::instance() {
    static TestDb* db = [] {
        auto* d = new TestDb();
        std::atexit([] { TestDb::instance().drop(); });
        return d;
    }();
    return *db;
}

TestDb::TestDb() {
    const std::string state = env("GVB_STATE_DIR", stateDir());
    ca_ = state + "/tls/ca.pem";
    adminBase_ = fromCnf(state + "/secrets/admin.cnf", ca_);
    consoleBase_ = fromCnf(state + "/secrets/console.cnf", ca_);
    name_ = "gvbt_" + std::to_string(::getpid());
    seedName_ = name_ + "_seed";
    if (!admin_.connect(adminBase_)) {
        std::fprintf(stderr, "test database: cannot connect: %s\n", admin_.lastError().message.c_str());
        std::exit(2);
    }
    load();
}

db::ConnectParams TestDb::adminParams() const {
    auto p = adminBase_;
    p.database = name_;
    return p;
}

db::ConnectParams TestDb::consoleParams() const {
    auto p = consoleBase_;
    p.database = name_;
    return p;
}

void TestDb::load() {
    auto must = [&](const std::string& sql) {
        if (!admin_.execute(sql)) {
            std::fprintf(stderr, "test database: %s\n  in: %s\n", admin_.lastError().message.c_str(), sql.c_str());
            std::exit(2);
        }
    };
    must("DROP DATABASE IF EXISTS `" + name_ + "`");
    must("DROP DATABASE IF EXISTS `" + seedName_ + "`");
    forgetDroppedGrants();   // of test databases gone without a clean exit
    must("CREATE DATABASE `" + name_ + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    must("CREATE DATABASE `" + seedName_ + "`");
    must("USE `" + name_ + "`");
    std::string err;
    if (!db::loadDatabaseScripts(admin_, env("GVB_SOURCE_DIR", sourceDir()), &err)) {
        std::fprintf(stderr, "test database: loading %s\n", err.c_str());
        std::exit(2);
    }
    // The console's account: per-object grants, as scripts/dbctl gives them after every load.
    must("CALL b_permisos_consola()");
    std::vector<db::ResultSet> rs;
    if (!admin_.execute("SELECT table_name FROM information_schema.tables WHERE table_schema = " + admin_.quote(name_) +
                        " AND table_type = 'BASE TABLE' ORDER BY table_name", &rs)) {
        std::fprintf(stderr, "test database: %s\n", admin_.lastError().message.c_str());
        std::exit(2);
    }
    for (const auto& r : rs[0].rows) tables_.push_back(*r[0]);
    for (const auto& t : tables_) {
        std::vector<db::ResultSet> c;
        admin_.execute("SELECT EXISTS(SELECT 1 FROM `" + t + "`)", &c);
        if (!c.empty() && !c[0].rows.empty() && c[0].rows[0][0] == std::string("1")) {
            must("CREATE TABLE `" + seedName_ + "`.`" + t + "` AS SELECT * FROM `" + t + "`");
            seeded_.push_back(t);
        }
    }
    loaded_ = true;
}

void TestDb::reset() {
    if (tables_.empty()) return;
    // One round trip finds the tables that hold rows now.
    std::string probe;
    for (const auto& t : tables_) {
        if (!probe.empty()) probe += " UNION ALL ";
        probe += "SELECT '" + t + "' FROM DUAL WHERE EXISTS(SELECT 1 FROM `" + t + "`)";
    }
    std::vector<db::ResultSet> rs;
    if (!admin_.execute(probe, &rs)) {
        // The connection may have been killed by a test: reconnect once.
        admin_.connect(adminParams());
        ASSERT_TRUE(admin_.execute(probe, &rs)) << admin_.lastError().message;
    }
    // The installations' database accounts a test made go with their rows.
    for (const auto& r : rs[0].rows)
        if (*r[0] == "b_instalacion_cuentas") dropInstallationAccounts();
    exec("SET FOREIGN_KEY_CHECKS = 0");
    for (const auto& r : rs[0].rows) exec("TRUNCATE TABLE `" + *r[0] + "`");
    for (const auto& t : seeded_) exec("INSERT INTO `" + t + "` SELECT * FROM `" + seedName_ + "`.`" + t + "`");
    exec("SET FOREIGN_KEY_CHECKS = 1");
}

void TestDb::drop() {
    if (!loaded_) return;
    if (!admin_.ping()) admin_.connect(adminBase_);
    // Connections a test left open on the database are ended first: the server can fail dropping a
    // database whose tables other sessions still hold.
    std::vector<db::ResultSet> open;
    if (admin_.execute("SELECT ID FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND DB IN (" +
                           admin_.quote(name_) + ", " + admin_.quote(seedName_) + ")",
                       &open) &&
        !open.empty())
        for (const auto& r : open[0].rows) admin_.execute("KILL " + *r[0]);
    if (admin_.execute("USE `" + name_ + "`")) dropInstallationAccounts();
    admin_.execute("DROP DATABASE IF EXISTS `" + name_ + "`");
    admin_.execute("DROP DATABASE IF EXISTS `" + seedName_ + "`");
    forgetDroppedGrants();
    loaded_ = false;
}

void TestDb::dropInstallationAccounts() {
    admin_.execute("DELETE FROM instalaciones");
    admin_.execute("CALL b_instalacion_cuentas_depura()");
}

void TestDb::forgetDroppedGrants() {
    // A dropped database keeps the grants given on its objects: forget those of the test databases
    // that no longer exist.
    for (const char* table : {"tables_priv", "columns_priv", "procs_priv"})
        admin_.execute(std::string("DELETE FROM mysql.") + table +
                       " WHERE Db LIKE 'gvbt\\_%' AND Db NOT IN (SELECT SCHEMA_NAME FROM information_schema.SCHEMATA)");
    admin_.execute("FLUSH PRIVILEGES");
}

void TestDb::exec(const std::string& sql) {
    if (!admin_.ping()) admin_.connect(adminParams());
    EXPECT_TRUE(admin_.execute(sql)) << admin_.lastError().message << "\n  in: " << sql;
}

Rows TestDb::rows(const std::string& sql) {
    if (!admin_.ping()) admin_.connect(adminParams());
    std::vector<db::ResultSet> rs;
    EXPECT_TRUE(admin_.execute(sql, &rs)) << admin_.lastError().message << "\n  in: " << sql;
    return rs.empty() ? Rows{} : toRows(rs[0]);
}

std::string TestDb::scalar(const std::string& sql) {
    auto r = rows(sql);
    if (r.empty() || r[0].empty()) {
        ADD_FAILURE() << "no value from: " << sql;
        return {};
    }
    return r[0][0];
}

void DbTest::killConnection(const db::Connection& c) {
    const auto id = c.threadId();
    ASSERT_NE(id, 0u);
    exec("KILL " + std::to_string(id));
    for (int i = 0; i < 200 && !c.goneWhileIdle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

std::string DbTest::boundUser(unsigned long connectionId) {
    const auto r = rows("SELECT s.usuario FROM b_sesion_conexiones c JOIN b_sesiones s ON s.id = c.sesion "
                        "WHERE s.terminada IS NULL AND c.conexion = " + std::to_string(connectionId));
    return r.empty() ? std::string() : r[0][0];
}

}  // namespace gvb::test
