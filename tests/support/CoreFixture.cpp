#include "tests/support/CoreFixture.h"

#include <chrono>
#include <thread>

namespace gvb::test {

std::map<std::string, std::string> CoreDb::hashes_;

std::string rightsWith(std::initializer_list<int> positions) {
    std::string s(100, '0');
    for (int p : positions) s[p - 1] = '1';
    return s;
}

std::string allRights(bool superUser) {
    std::string s(100, '0');
    for (int p = 1; p <= 97; ++p) s[p - 1] = '1';
    if (superUser) s[98] = '1';
    return s;
}

void CoreDb::SetUp() {
    DbTest::SetUp();
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, estado_ban) VALUES "
         "('0001','BANCA CENTRAL','','A'), ('R1','NORTE','','A'), ('R11','NORTE CENTRO','R1','A'), "
         "('R111','CENTRO UNO','R11','A'), ('R1111','CENTRO UNO A','R111','A'), ('R2','SUR','0001','A'), "
         "('R3','OESTE','','D')");
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES "
         "('A1','R1','AGENCIA UNO'), ('A111','R111','AGENCIA CENTRO'), ('A2','R2','AGENCIA SUR')");
    exec("INSERT INTO instalaciones (token, identidad, codigo_ban, estado) VALUES "
         "('TOK-0001', REPEAT('a',40), '0001', 'A'), ('TOK-R1', REPEAT('b',40), 'R1', 'A'), "
         "('TOK-R3', REPEAT('c',40), 'R3', 'A'), ('TOK-SHARED', REPEAT('d',40), 'rrrr', 'A'), "
         "('TOK-PEND', REPEAT('e',40), '0001', 'P'), ('TOK-REV', REPEAT('f',40), '0001', 'I')");
    exec("INSERT INTO b_receptores (cod_receptor, nombre, identificador) VALUES "
         "('R11','CAJA CENTRO','TOK-SHARED'), ('R2','CAJA SUR','TOK-SHARED')");
    addUser("0001", "jefe", "clave-jefe", allRights(true), 'A', 999, 999, "3", "JEFE DE SALA");
    addUser("0001", "oper", "clave-oper", rightsWith({1, 2, 3, 15, 33, 37}), 'A', 30, 7, "1");
    addUser("0001", "inact", "clave-inact", rightsWith({1, 37}), 'D');
    addUser("R1", "rec", "clave-rec", rightsWith({1, 2, 33}), 'A', 60, 30, "2");
    addUser("R11", "caja", "clave-caja", rightsWith({1, 2}));
    addUser("R2", "sur", "clave-sur", rightsWith({1, 2, 33}));
    addUser("R3", "oeste", "clave-oeste", rightsWith({1, 2}));
}

db::Connection& CoreDb::console() {
    if (!console_.isOpen() || !console_.ping()) {
        EXPECT_TRUE(console_.connect(db().consoleParams())) << console_.lastError().message;
    }
    return console_;
}

Rows CoreDb::consoleRows(const std::string& sql) {
    std::vector<db::ResultSet> rs;
    EXPECT_TRUE(console().execute(sql, &rs)) << console().lastError().message << "\n  in: " << sql;
    return rs.empty() ? Rows{} : toRows(rs[0]);
}

std::string CoreDb::consoleScalar(const std::string& sql) {
    auto r = consoleRows(sql);
    if (r.empty() || r[0].empty()) {
        ADD_FAILURE() << "no value from: " << sql;
        return {};
    }
    return r[0][0];
}

std::string CoreDb::consoleCall(const std::string& sql) {
    if (console().execute(sql)) return {};
    return console().lastError().sqlstate + ": " + console().lastError().message;
}

bool CoreDb::executeAsConsole(db::Connection& c, const std::string& sql, std::vector<db::ResultSet>* rs) {
    bool ok = c.execute(sql, rs);
    for (int again = 0; !ok && again < 3 && sql.rfind("SELECT", 0) == 0 && c.lastError().number == db::Error::kDeadlock;
         ++again) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * (again + 1)));
        if (rs) rs->clear();
        ok = c.execute(sql, rs);
    }
    return ok;
}

std::string CoreDb::hashOf(const std::string& password) {
    auto it = hashes_.find(password);
    if (it == hashes_.end()) it = hashes_.emplace(password, scalar("SELECT b_clave_hash(" + q(password) + ")")).first;
    return it->second;
}

void CoreDb::addUser(const std::string& bank, const std::string& login, const std::string& password,
                     const std::string& rights, char state, int diaCon, int diaCargo, const std::string& configura,
                     const std::string& name) {
    passwords_[bank + "/" + login] = password;
    exec("INSERT INTO usuarios_banca (codigo_ban, usuario_ban, nombre_user, clave_ban, estado_user, nivel_ban, "
         "dia_con, dia_cargo, configura) VALUES (" + q(bank) + "," + q(login) + "," +
         q(name.empty() ? "USUARIO " + login : name) + "," + q(hashOf(password)) + ",'" + std::string(1, state) +
         "'," + q(rights) + "," + std::to_string(diaCon) + "," + std::to_string(diaCargo) + "," + q(configura) + ")");
}

std::string CoreDb::tokenOf(const std::string& bank) {
    if (bank == "R11" || bank == "R2") return "TOK-SHARED";
    return "TOK-" + bank;
}

void CoreDb::signInAs(const std::string& bank, const std::string& login) { signInAs(console(), bank, login); }

void CoreDb::signInAs(db::Connection& conn, const std::string& bank, const std::string& login,
                      const std::string& token) {
    auto it = passwords_.find(bank + "/" + login);
    ASSERT_NE(it, passwords_.end()) << bank << "/" << login << " is not a fixture user";
    mustOpenSession(conn, login, it->second, bank, token.empty() ? tokenOf(bank) : token);
}

void CoreDb::fixClock(const std::string& date, const std::string& time) {
    exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('reloj_fecha', " + q(date) + "), ('reloj_hora', " + q(time) +
         ")");
}

void CoreDb::idleSessions(int minutes) {
    const std::string ago = "NOW() - INTERVAL " + std::to_string(minutes) + " MINUTE";
    exec("UPDATE b_sesiones SET ultimo_uso = " + ago);
    exec("UPDATE b_sesion_conexiones SET usado = " + ago);
}

int CoreDb::auditCount(const std::string& like) {
    return std::stoi(scalar("SELECT COUNT(*) FROM auditoria WHERE operacion LIKE " + q(like)));
}

}  // namespace gvb::test
