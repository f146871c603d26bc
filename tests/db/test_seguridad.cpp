// What the server refuses to a console account in the wrong hands: a root without password, writes from a
// connection without a session or naming another operator, somebody else's password, the secret columns
// and the internal routines; and what it records: the real session user of every audit row, the
// failed sign-ins.
#include "tests/db/CoreFixture.h"

#include "core/base/Statement.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <vector>

using namespace gvb::test;

namespace {

class Security : public CoreDb {
protected:
    std::string audRow() {
        auto r = rows("SELECT CONCAT_WS('|', iporigen, banca, usuario, sesion_usuario, sesion_banca, ip_real, operacion) "
                      "FROM auditoria ORDER BY id DESC LIMIT 1");
        return r.empty() ? "" : r[0][0];
    }
    std::string hashFor(const std::string& bank, const std::string& login) {
        return scalar("SELECT clave_ban FROM usuarios_banca WHERE codigo_ban = " + q(bank) + " AND usuario_ban = " +
                      q(login));
    }
    std::string answer(const std::string& user, const std::string& password, const std::string& bank = "0001",
                       const std::string& token = "TOK-0001") {
        return openSession(console(), user, password, bank, token);
    }
};

TEST_F(Security, RootDoesNotSignInOverTcpNorTheAdministratorWithoutTls) {
    for (bool tls : {true, false}) {
        gvb::db::ConnectParams p;
        p.port = db().adminParams().port;
        p.user = "root";
        p.tls = tls;
        p.caFile = tls ? db().caFile() : "";
        for (const char* host : {"127.0.0.1", "localhost"}) {
            p.host = host;
            gvb::db::Connection root;
            EXPECT_FALSE(root.connect(p)) << host << (tls ? " with TLS" : " without TLS");
        }
    }
    // The administrator's account needs TLS over TCP.
    for (bool tls : {false, true}) {
        auto p = db().adminParams();
        p.tls = tls;
        if (!tls) p.caFile.clear();
        gvb::db::Connection admin;
        EXPECT_EQ(admin.connect(p), tls) << (tls ? "with TLS: " : "without TLS: ") << admin.lastError().message;
    }
    // No account of the server signs in without a password (locked accounts cannot sign in at all, nor
    // can roles).
    EXPECT_EQ(rows("SELECT CONCAT(User, '@', Host) FROM mysql.global_priv "
                   "WHERE IFNULL(JSON_VALUE(Priv, '$.authentication_string'), '') = '' "
                   "AND IFNULL(JSON_VALUE(Priv, '$.plugin'), '') NOT IN ('unix_socket') "
                   "AND IFNULL(JSON_EXTRACT(Priv, '$.account_locked'), 'false') <> 'true' "
                   "AND IFNULL(JSON_EXTRACT(Priv, '$.is_role'), 'false') <> 'true'"),
              Rows{});
    // The console's account holds no database-wide SELECT or EXECUTE (only grants object by object).
    EXPECT_EQ(rows("SELECT Db FROM mysql.db WHERE User = " + q(db().consoleParams().user) +
                   " AND (Select_priv = 'Y' OR Execute_priv = 'Y' OR Insert_priv = 'Y' OR Update_priv = 'Y' "
                   "OR Delete_priv = 'Y')"),
              Rows{});
    EXPECT_EQ(rows("SELECT User FROM mysql.global_priv WHERE User = " + q(db().consoleParams().user) +
                   " AND JSON_VALUE(Priv, '$.access') <> 0"),
              Rows{});
    // Nor does its role, nor any on a whole database, above all none to create temporary tables: a
    // temporary table hides the base table of its name from every routine its connection runs, so a
    // console that never signed in could stand a session of its own making in for a user's.
    const std::string holders = "(" + q(db().consoleParams().user) + ", " + q(scalar("SELECT b_rol_consola()")) + ")";
    EXPECT_EQ(rows("SELECT CONCAT(User, ' ', Db) FROM mysql.db WHERE User IN " + holders), Rows{});
    EXPECT_EQ(rows("SELECT CONCAT(User, ' ', Table_name, ' ', Table_priv) FROM mysql.tables_priv "
                   "WHERE User IN " +
                   holders + " AND Table_priv NOT IN ('', 'Select')"),
              Rows{});
    for (const std::string table : {"b_sesiones", "b_sesion_conexiones", "acc_fuera_rango", "usuarios_banca"}) {
        EXPECT_NE(consoleCall("CREATE TEMPORARY TABLE " + table + " (n INT)"), "") << table;
    }
}

TEST_F(Security, ConsoleAccountReadsNoSecretAndRunsNoInternalRoutine) {
    signInAs("0001", "jefe");
    for (const char* sql : {"SELECT clave_ban FROM usuarios_banca", "SELECT * FROM usuarios_banca",
                            "SELECT COUNT(*) FROM usuarios_banca WHERE clave_ban <> ''",
                            "SELECT token FROM instalaciones", "SELECT COUNT(*) FROM instalaciones",
                            "SELECT identificador FROM b_receptores", "SELECT * FROM b_sesiones",
                            "SELECT * FROM b_sesion_conexiones", "SELECT * FROM b_ingreso_fallos",
                            "SELECT b_clave_digest('x', '', 2000000)", "SELECT b_clave_hash('x')",
                            "SELECT b_clave_ok('x', 'y')", "SELECT b_sesion_usuario()",
                            "SELECT b_identidad('jefe', '0001', 'TOK-0001', '', 0)",
                            "CALL b_rechazo('0001', 'jefe', 'x', 'y')", "CALL b_arbol_rehacer(NULL)",
                            "CALL b_sesion_abrir('jefe', '0001', 'TOK-0001')", "CALL b_auditar('', '0001', 'jefe', 'x')",
                            "CALL b_sesion_exige('aud', 0)", "CALL b_permisos_consola()"}) {
        const std::string err = consoleCall(sql);
        EXPECT_TRUE(err.rfind("42000: ", 0) == 0 || err.rfind("HY000: ", 0) == 0) << sql << " -> " << err;
        EXPECT_NE(err.find("denied"), std::string::npos) << sql << " -> " << err;
    }
    // What the console reads keeps working.
    EXPECT_EQ(consoleScalar("SELECT COUNT(*) FROM usuarios_banca WHERE nivel_ban <> ''"), "7");
    EXPECT_EQ(consoleRows("CALL b_receptores_equipo('TOK-SHARED')"),
              (Rows{{"R11", "NORTE CENTRO"}, {"R2", "SUR"}}));
    EXPECT_EQ(consoleRows("CALL b_receptores_equipo('TOK-0001')"), Rows{});
}

TEST_F(Security, WritingRoutinesRefuseAConnectionWithoutSession) {
    // Every routine the console may execute and that writes: called with NULL arguments on a connection
    // that never signed in, it refuses (procedures) or answers without writing (functions).
    auto routines = rows("SELECT r.ROUTINE_NAME, r.ROUTINE_TYPE, (SELECT COUNT(*) FROM information_schema.PARAMETERS p "
                         "WHERE p.SPECIFIC_SCHEMA = r.ROUTINE_SCHEMA AND p.SPECIFIC_NAME = r.ROUTINE_NAME "
                         "AND p.ORDINAL_POSITION > 0) FROM information_schema.ROUTINES r JOIN b_rutinas_acceso a "
                         "ON a.rutina = r.ROUTINE_NAME WHERE r.ROUTINE_SCHEMA = DATABASE() AND a.acceso = 'consola'");
    ASSERT_GE(routines.size(), 5u);
    const std::string tables = "SELECT (SELECT COUNT(*) FROM usuarios_banca) + (SELECT COUNT(*) FROM auditoria "
                               "WHERE operacion NOT LIKE '%RECHAZADO: Sesion no iniciada%') + "
                               "(SELECT COUNT(*) FROM b_mensajes_vistos)";
    exec("INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2, mensaje, tipo) VALUES ('0001', '2000-01-01', "
         "'2999-12-31', 'AVISO', '1')");
    const std::string before = scalar(tables);
    for (const auto& r : routines) {
        std::string args;
        for (int i = 0; i < std::stoi(r[2]); ++i) args += (i ? ",NULL" : "NULL");
        if (r[1] == "PROCEDURE") {
            EXPECT_EQ(consoleCall("CALL " + r[0] + "(" + args + ")"),
                      "45000: Sesion no iniciada o vencida: ingrese de nuevo") << r[0];
        } else {
            consoleCall("SELECT " + r[0] + "(" + args + ")");
        }
    }
    EXPECT_EQ(consoleScalar("SELECT b_vivo('0001')"), "X");
    EXPECT_EQ(scalar(tables), before);
    // The refusals are audited, under no user.
    EXPECT_GE(auditCount("% | RECHAZADO: Sesion no iniciada%"), 4);

    // Presenting a wrong secret does not help; an ended session neither.
    EXPECT_EQ(consoleScalar("SELECT b_sesion_presenta(REPEAT('a', 64))"), "0");
    signInAs("0001", "jefe");
    ASSERT_EQ(consoleCall("CALL b_sesion_fin()"), "");
    EXPECT_EQ(consoleCall("CALL aud('', '0001', 'jefe', 'x')"), "45000: Sesion no iniciada o vencida: ingrese de nuevo");
    // An idle session neither.
    signInAs("0001", "jefe");
    idleSessions(5 * 60);
    EXPECT_EQ(consoleCall("CALL aud('', '0001', 'jefe', 'x')"), "45000: Sesion no iniciada o vencida: ingrese de nuevo");
}

TEST_F(Security, EveryWritingRoutineStartsWithTheSessionCheck) {
    // A routine writes when it says so or when its body changes rows; reading functions are exempt.
    auto routines = rows("SELECT ROUTINE_NAME, ROUTINE_TYPE, SQL_DATA_ACCESS, ROUTINE_DEFINITION, "
                         "IFNULL((SELECT acceso FROM b_rutinas_acceso WHERE rutina = ROUTINE_NAME), '') "
                         "FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE()");
    ASSERT_GT(routines.size(), 20u);
    const std::regex writes(R"(\b(INSERT\s+(IGNORE\s+)?INTO|REPLACE\s+INTO|UPDATE\s+[\w`.]+(\s+\w+)?\s+SET|)"
                            R"(DELETE\s+(\w+\s+)?FROM|TRUNCATE|CALL\s+\w+)\b)",
                            std::regex::icase);
    std::set<std::string> listed;
    for (const auto& r : rows("SELECT rutina FROM b_rutinas_acceso")) listed.insert(r[0]);
    for (const auto& r : routines) {
        const std::string& name = r[0];
        listed.erase(name);
        const bool writing = r[2] == "MODIFIES SQL DATA" || std::regex_search(r[3], writes);
        if (!writing) continue;
        const std::string& access = r[4];
        ASSERT_NE(access, "") << name << " writes and is not listed in b_rutinas_acceso";
        if (access == "interna") continue;
        if (access == "ingreso") {
            // No session to check: it refuses inside an XA transaction before its first write (the session
            // check does it for every other routine).
            std::smatch xa, first;
            const bool checks = std::regex_search(r[3], xa, std::regex(R"(CALL\s+b_sin_xa\(\))", std::regex::icase));
            EXPECT_TRUE(checks && (!std::regex_search(r[3], first, writes) || xa.position(0) <= first.position(0)))
                << name << " may write inside an XA transaction";
            continue;
        }
        // The first statement of the body is the check, naming this routine.
        const std::regex check(
            "^\\s*BEGIN\\s+(DECLARE\\s+(CONTINUE|EXIT)\\s+HANDLER[^;]*?BEGIN[^]*?END;\\s*|DECLARE[^;]*;\\s*)*"
            "(CALL\\s+b_sesion_exige|IF\\s+b_sesion_ok|IF\\s+b_sesion_estado)\\('" +
                name + "',",
            std::regex::icase);
        EXPECT_TRUE(std::regex_search(r[3], check)) << name << " does not start with its session check";
    }
    EXPECT_EQ(listed, std::set<std::string>{}) << "listed routines that do not exist";

    // The console role may execute no internal routine, and every other one.
    auto internal = rows("SELECT COUNT(*) FROM mysql.procs_priv p JOIN b_rutinas_acceso a ON a.rutina = p.Routine_name "
                         "WHERE p.Db = DATABASE() AND p.User = 'gvb_consola_rol' AND a.acceso = 'interna'");
    EXPECT_EQ(internal[0][0], "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM information_schema.ROUTINES r WHERE r.ROUTINE_SCHEMA = DATABASE() "
                     "AND r.ROUTINE_NAME NOT IN (SELECT rutina FROM b_rutinas_acceso WHERE acceso = 'interna') "
                     "AND NOT EXISTS (SELECT 1 FROM mysql.procs_priv p WHERE p.Db = DATABASE() AND "
                     "p.User = 'gvb_consola_rol' AND p.Routine_name = r.ROUTINE_NAME)"),
              "0");
}

// The lock rule, read from the routines' bodies. A routine's body as statements: comments and the
// insides of quoted texts taken out, cut at ';', upper-cased, blanks folded.
std::vector<std::string> statementsOf(const std::string& body) {
    std::string clean;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '-' && i + 1 < body.size() && body[i + 1] == '-') {
            while (i < body.size() && body[i] != '\n') ++i;
            clean += ' ';
        } else if (c == '/' && i + 1 < body.size() && body[i + 1] == '*') {
            i = body.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
            clean += ' ';
        } else if (c == '\'' || c == '"') {
            clean += c;
            for (++i; i < body.size() && body[i] != c; ++i)
                if (body[i] == '\\') ++i;
            clean += c;
        } else {
            clean += static_cast<char>(
                std::isspace(static_cast<unsigned char>(c)) ? ' ' : std::toupper(static_cast<unsigned char>(c)));
        }
    }
    std::vector<std::string> out;
    std::string cur;
    for (char c : clean) {
        if (c == ';') {
            out.push_back(cur);
            cur.clear();
        } else if (c != ' ' || (!cur.empty() && cur.back() != ' ')) {
            cur += c;
        }
    }
    out.push_back(cur);
    // The statement a compound one starts with: IF ... THEN, ELSE, BEGIN, a loop's head, taken off.
    static const std::regex head(
        R"(^(([A-Z_0-9]+: )?(BEGIN( NOT ATOMIC)?|LOOP|REPEAT|ELSE|END IF|END LOOP|END FOR|END WHILE|END) |(IF|ELSEIF|WHEN) .*? THEN |(WHILE|FOR) .*? DO ))");
    // A condition (IF ... THEN, WHILE ... DO) is read as a statement of its own, before what it guards: a
    // read in it decides as much as one in a SET.
    static const std::regex condition(R"(^(([A-Z_0-9]+: )?(IF|ELSEIF|WHEN|WHILE|FOR) )(.*?) (THEN|DO) $)");
    std::vector<std::string> split;
    for (auto& st : out) {
        for (std::smatch m; std::regex_search(st, m, head);) {
            const std::string h = m[0];
            std::smatch c;
            if (std::regex_match(h, c, condition)) split.push_back(c[4]);
            st = m.suffix();
        }
        split.push_back(st);
    }
    return split;
}

// What breaks the rule in the routines given (name -> body): a statement of bloqueos outside the two lock
// routines; a write before the last lock row of its transaction, or a read inside a SET or a condition
// before the first (in a transaction the routine started); a plain read of a money table after a
// lock row taken without the snapshot check (b_bloqueo_turno, one code's acc_bloquear). A lock row is a
// call of a routine that takes one (b_bloqueo, b_bloqueo_turno, and every routine calling one of those,
// found to the end). Only the routine's own statements are read, not the functions they call.
std::vector<std::string> lockRuleBreaches(const std::map<std::string, std::string>& routines) {
    std::map<std::string, std::vector<std::string>> body;
    for (const auto& [name, text] : routines) body[name] = statementsOf(text);
    auto calls = [](const std::string& st, const std::set<std::string>& names) {
        static const std::regex call(R"(\bCALL ([A-Z0-9_]+) ?\()");
        for (std::sregex_iterator m(st.begin(), st.end(), call), e; m != e; ++m) {
            std::string n = (*m)[1];
            std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
            if (names.count(n)) return true;
        }
        return false;
    };
    std::set<std::string> takers{"b_bloqueo", "b_bloqueo_turno"}, unchecked{"b_bloqueo_turno"};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, sts] : body)
            for (const auto& st : sts) {
                if (!takers.count(name) && calls(st, takers)) grew = takers.insert(name).second || grew;
                if (!unchecked.count(name) && calls(st, unchecked)) grew = unchecked.insert(name).second || grew;
            }
    }
    // Tables whose rows say what is owed; tables a write before the lock rows may touch: this
    // connection's working rows and the audit trail of a refusal.
    static const std::regex money(
        R"(\b(FROM|JOIN) (HISTORICO_PENDIENTE|HISTORICO_PENDIENTE_REC|PAGOS_ENVIOS|PAGOS_ENVIOS_REC|CARGOS_VARIOS|)"
        R"(CARGOS_VARIOS_REC|PRESTAMOS|PRESTAMOS_COBROS|DESC_CARGOS_FIJOS|CARGOS_FIJOS_APL|ACC_FUERA_RANGO)\b)");
    static const std::regex locking(R"(\b(FOR UPDATE|LOCK IN SHARE MODE)\b)");
    static const std::regex write(R"(^(INSERT( IGNORE)? INTO|REPLACE INTO|UPDATE|DELETE( [A-Z_]+)? FROM) ([A-Z0-9_]+))");
    static const std::regex dml(R"(^(INSERT|REPLACE|UPDATE|DELETE)\b)");
    static const std::regex lockTable(R"(\bBLOQUEOS(_VERSION)?\b)");
    static const std::regex border(R"(^(START TRANSACTION|COMMIT|ROLLBACK)\b)");
    // A statement that is not a query of its own (a SET, a condition) with a query inside it.
    static const std::regex readInStatement(R"(^(?!SELECT |WITH |INSERT|REPLACE|UPDATE|DELETE|CALL ).*\bSELECT .*\bFROM )");
    // (sistemas_lote, sistemas_lote_fuera and the audit prepared of its lines left out, until a closing
    // takes it, are the session's own batch: no other session writes its rows.)
    static const std::set<std::string> free{"OTS_DELTA",     "OTS_ROLLUP",          "OTS_SUMAS_BANCA",         "AUDITORIA",
                                            "SISTEMAS_LOTE", "SISTEMAS_LOTE_FUERA", "SISTEMAS_FUERA_AUDITORIA"};
    std::vector<std::string> breaches;
    for (const auto& [name, sts] : body) {
        if (name == "b_bloqueo" || name == "b_bloqueo_turno") continue;
        for (const auto& st : sts)
            if (std::regex_search(st, lockTable))
                breaches.push_back(name + ": a statement of bloqueos: " + st.substr(0, 80));
        // Each transaction of the routine: no write before its last lock row.
        std::size_t from = 0;
        bool started = false;
        for (std::size_t k = 0; k <= sts.size(); ++k) {
            if (k < sts.size() && !std::regex_search(sts[k], border)) continue;
            started = from > 0 && sts[from - 1].rfind("START TRANSACTION", 0) == 0;
            std::size_t lastLock = from, firstLock = k;
            bool any = false;
            for (std::size_t x = from; x < k; ++x)
                if (calls(sts[x], takers)) lastLock = x, firstLock = std::min(firstLock, x), any = true;
            for (std::size_t x = from; any && x < lastLock; ++x) {
                std::smatch m;
                if (std::regex_search(sts[x], m, write) && !free.count(m[4]))
                    breaches.push_back(name + ": writes before its last lock row: " + sts[x].substr(0, 80));
                // A row locked before the lock rows: the writers that hold those rows and then read it
                // (a cashier's recomputation reads the agency) deadlock with this one.
                else if (std::regex_search(sts[x], locking) && !calls(sts[x], takers))
                    breaches.push_back(name + ": locks a row before its last lock row: " + sts[x].substr(0, 80));
                // A read inside a SET or a condition locks the rows it reads (shared) to the commit, as a
                // locking read does: inside a transaction the routine started, none before its first lock
                // row (those after it read under that row).
                else if (started && x < firstLock && std::regex_search(sts[x], readInStatement))
                    breaches.push_back(name +
                                       ": reads in a SET or a condition before its first lock row: " + sts[x].substr(0, 80));
            }
            from = k + 1;
        }
        // After a lock row taken without the snapshot check, no decision on a plain read of a money table
        // (every code's accounts, acc_bloquear(NULL), go through b_bloqueo's check).
        bool turn = false;
        for (const auto& st : sts) {
            if (turn && std::regex_search(st, money) && !std::regex_search(st, locking) && !std::regex_search(st, dml))
                breaches.push_back(name + ": a plain read of a money table after a lock row: " + st.substr(0, 80));
            if (calls(st, unchecked) && st.find("CALL ACC_BLOQUEAR(NULL)") == std::string::npos) turn = true;
        }
    }
    return breaches;
}

// Every lock row of a fixed name a routine takes exists before its first writer: made by two first
// writers at once, its insert locks the gap at the table's end and one of them dies of a deadlock.
TEST_F(Security, EveryFixedLockRowExistsFromTheStart) {
    const Rows bodies = rows(
        "SELECT ROUTINE_NAME, ROUTINE_DEFINITION FROM information_schema.ROUTINES "
        "WHERE ROUTINE_SCHEMA = DATABASE()");
    const std::regex fixed(R"(b_bloqueo(_turno)?\s*\(\s*'([^']*)'\s*\))", std::regex::icase);
    std::set<std::string> missing;
    int seen = 0;
    for (const auto& r : bodies) {
        for (std::sregex_iterator it(r[1].begin(), r[1].end(), fixed), end; it != end; ++it) {
            const std::string key = (*it)[2];
            ++seen;
            if (scalar("SELECT COUNT(*) FROM bloqueos WHERE clave = " + q(key)) != "1") missing.insert(r[0] + ": " + key);
        }
    }
    EXPECT_GT(seen, 4);
    EXPECT_EQ(missing, std::set<std::string>{});
}

// One lock rule, held by reading every routine: lock rows are taken only through b_bloqueo (or the turn,
// b_bloqueo_turno), every one before the first write and the first locked row of its transaction, and
// after a turn nothing is decided on a plain read of a money table (b_bloqueo's snapshot check makes the
// reads after it see what the writers before committed; a turn has no such check), in a condition as in
// any other statement; and no read inside a SET or a condition (which locks what it reads) before the
// lock rows of a transaction the routine started. Five routines made here for the test, one of each
// fault, are found; the routines of the server break none of it.
TEST_F(Security, EveryWriterTakesItsLockRowsThroughTheLockRoutineBeforeItsFirstWrite) {
    exec(
        "CREATE OR REPLACE PROCEDURE t_lee_tras_turno(IN p TEXT) MODIFIES SQL DATA BEGIN DECLARE v DECIMAL(14,2); "
        "CALL b_bloqueo_turno('liquidar'); "
        "SET v = (SELECT saldo FROM historico_pendiente WHERE cod_agencia = p ORDER BY fecha DESC LIMIT 1); "
        "IF v > 0 THEN INSERT INTO cargos_varios (cod_agencia, fecha, monto) VALUES (p, hoy(), 1); END IF; END");
    exec(
        "CREATE OR REPLACE PROCEDURE t_lee_en_condicion(IN p TEXT) MODIFIES SQL DATA BEGIN START TRANSACTION; "
        "CALL acc_bloquear(p); "
        "IF EXISTS (SELECT 1 FROM prestamos_cobros WHERE fecha = hoy()) THEN "
        "INSERT INTO cargos_varios (cod_agencia, fecha, monto) VALUES (p, hoy(), 1); END IF; COMMIT; END");
    exec(
        "CREATE OR REPLACE PROCEDURE t_escribe_antes(IN p TEXT) MODIFIES SQL DATA BEGIN START TRANSACTION; "
        "INSERT INTO cargos_varios (cod_agencia, fecha, monto) VALUES (p, hoy(), 1); "
        "CALL acc_bloquear(p); COMMIT; END");
    exec(
        "CREATE OR REPLACE PROCEDURE t_fila_antes(IN p TEXT) MODIFIES SQL DATA BEGIN DECLARE v TEXT; "
        "START TRANSACTION; SELECT codigo_age INTO v FROM agencias_banca WHERE codigo_age = p FOR UPDATE; "
        "CALL acc_bloquear(p); UPDATE agencias_banca SET nombre_age = 'x' WHERE codigo_age = p; COMMIT; END");
    exec(
        "CREATE OR REPLACE PROCEDURE t_lee_antes(IN p TEXT) MODIFIES SQL DATA BEGIN DECLARE v TEXT; "
        "START TRANSACTION; SET v = (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = p); "
        "CALL acc_bloquear(p); INSERT INTO cargos_varios (cod_agencia, fecha, monto) VALUES (p, hoy(), 1); COMMIT; END");
    std::map<std::string, std::string> routines;
    for (const auto& r : rows("SELECT ROUTINE_NAME, ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                              "WHERE ROUTINE_SCHEMA = DATABASE()"))
        routines[r[0]] = r[1];
    ASSERT_GT(routines.size(), 300u);
    const auto breaches = lockRuleBreaches(routines);
    std::vector<std::string> planted, others;
    for (const auto& b : breaches) (b.rfind("t_", 0) == 0 ? planted : others).push_back(b);
    // Each planted routine is found, for its own fault.
    ASSERT_EQ(planted.size(), 5u);
    EXPECT_EQ(planted[0].rfind("t_escribe_antes: writes before its last lock row: INSERT INTO CARGOS_VARIOS", 0), 0u);
    EXPECT_EQ(planted[1].rfind("t_fila_antes: locks a row before its last lock row: SELECT CODIGO_AGE INTO V", 0), 0u);
    EXPECT_EQ(planted[2].rfind("t_lee_antes: reads in a SET or a condition before its first lock row: SET V = (SELECT", 0),
              0u);
    EXPECT_EQ(planted[3].rfind("t_lee_en_condicion: a plain read of a money table after a lock row: EXISTS (SELECT", 0), 0u);
    EXPECT_EQ(planted[4].rfind("t_lee_tras_turno: a plain read of a money table after a lock row: SET V = (SELECT", 0), 0u);
    std::string listed;
    for (const auto& b : others) listed += "\n  " + b;
    EXPECT_TRUE(others.empty()) << others.size() << " breaches:" << listed;
}

// A function writer's statement goes on after the function returns, in the same transaction, and the lock
// watchdog spares a transaction the lock routines marked as a writer's at work: every function the
// console may call that takes a lock row, itself or through the routines it calls, clears that mark
// (b_vigia_desmarcar) right before each RETURN that follows its first lock row.
TEST_F(Security, EveryFunctionWriterClearsItsMarkBeforeItReturns) {
    exec(
        "CREATE OR REPLACE FUNCTION t_sin_desmarcar() RETURNS INT MODIFIES SQL DATA "
        "BEGIN CALL acc_bloquear('A1'); RETURN 1; END");
    std::map<std::string, std::pair<std::string, std::string>> routines;   // name -> type, text
    for (const auto& r : rows("SELECT ROUTINE_NAME, ROUTINE_TYPE, ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                              "WHERE ROUTINE_SCHEMA = DATABASE()"))
        routines[r[0]] = {r[1], r[2]};
    std::set<std::string> internas;
    for (const auto& r : rows("SELECT rutina FROM b_rutinas_acceso WHERE acceso = 'interna'")) internas.insert(r[0]);
    auto llamada = [](const std::string& name) { return std::regex("\\b" + name + "\\s*\\(", std::regex::icase); };
    std::set<std::string> toman{"b_bloqueo", "b_bloqueo_turno"};
    for (bool more = true; more;) {
        more = false;
        for (const auto& [name, r] : routines)
            if (!toman.count(name))
                for (const auto& t : toman)
                    if (std::regex_search(r.second, llamada(t))) {
                        toman.insert(name);
                        more = true;
                        break;
                    }
    }
    std::vector<std::string> breaches;
    const std::regex ret("\\bRETURN\\b(?!S)", std::regex::icase),
        clear("CALL\\s+b_vigia_desmarcar\\s*\\(\\s*\\)\\s*;\\s*$", std::regex::icase);
    for (const auto& [name, r] : routines) {
        if (r.first != "FUNCTION" || !toman.count(name) || internas.count(name)) continue;
        std::size_t first = std::string::npos;
        for (const auto& t : toman) {
            std::smatch m;
            if (t != name && std::regex_search(r.second, m, llamada(t)))
                first = std::min(first, static_cast<std::size_t>(m.position(0)));
        }
        for (auto it = std::sregex_iterator(r.second.begin(), r.second.end(), ret); it != std::sregex_iterator(); ++it)
            if (static_cast<std::size_t>(it->position(0)) > first &&
                !std::regex_search(r.second.substr(0, it->position(0)), clear))
                breaches.push_back(name + ": " + r.second.substr(it->position(0), 40));
    }
    EXPECT_EQ(breaches, std::vector<std::string>{"t_sin_desmarcar: RETURN 1; END"});
}

// A procedure that opens a transaction and then fails would leave it open, with its locks and the lock
// watchdog's mark of a writer at work, until the client's next statement: every one declares, before it
// starts it, an exit handler for any error that rolls it back.
TEST_F(Security, EveryProcedureThatStartsATransactionRollsItBackOnAnError) {
    exec(
        "CREATE OR REPLACE PROCEDURE t_sin_deshacer() MODIFIES SQL DATA "
        "BEGIN DECLARE CONTINUE HANDLER FOR 1062 BEGIN END; START TRANSACTION; CALL acc_bloquear('A1'); COMMIT; END");
    const std::regex start("\\bSTART\\s+TRANSACTION\\b", std::regex::icase),
        handler("DECLARE\\s+EXIT\\s+HANDLER\\s+FOR\\s+SQLEXCEPTION\\b", std::regex::icase),
        rollback("\\bROLLBACK\\b", std::regex::icase);
    std::vector<std::string> breaches;
    for (const auto& r : rows("SELECT ROUTINE_NAME, ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                              "WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_TYPE = 'PROCEDURE' ORDER BY 1")) {
        const std::string& body = r[1];
        std::smatch s, h;
        // Other tests' scratch routines (t_...) are not this build's.
        if ((r[0].rfind("t_", 0) == 0 && r[0] != "t_sin_deshacer") || !std::regex_search(body, s, start)) continue;
        // The handler is declared before the first START TRANSACTION, and rolls back before that point.
        const std::string before = body.substr(0, static_cast<std::size_t>(s.position(0)));
        if (!std::regex_search(before, h, handler) ||
            !std::regex_search(before.substr(static_cast<std::size_t>(h.position(0))), rollback))
            breaches.push_back(r[0]);
    }
    EXPECT_EQ(breaches, std::vector<std::string>{"t_sin_deshacer"});
}

TEST_F(Security, PasswordOfAnotherUserOnlyWithTheUsersRight) {
    const std::string jefe = hashFor("0001", "jefe");
    // oper holds right 37 but is not a super user; caja (R11) holds no users' right.
    signInAs("R11", "caja");
    EXPECT_EQ(consoleCall("CALL b_usu_cam('0001','jefe','tomada')"), "45000: Solo puede cambiar su propia clave");
    EXPECT_EQ(consoleCall("CALL b_usu_cam('R11','caja','propia-1')"), "");
    EXPECT_EQ(hashFor("0001", "jefe"), jefe);
    signInAs("R1", "rec");   // right 33 over its own tree only
    EXPECT_EQ(consoleCall("CALL b_usu_cam('R11','caja','de-rec')"), "");
    EXPECT_EQ(consoleCall("CALL b_usu_cam('R2','sur','x')"), "45000: Solo puede cambiar su propia clave");
    EXPECT_EQ(consoleCall("CALL b_usu_cam('0001','oper','x')"), "45000: Solo puede cambiar su propia clave");
    signInAs("0001", "oper");
    EXPECT_EQ(consoleCall("CALL b_usu_cam('0001','jefe','tomada')"), "45000: Solo puede cambiar su propia clave");
    EXPECT_EQ(hashFor("0001", "jefe"), jefe);
    // The audit rows name the session's user, never the user whose password changed.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(banca, '/', usuario, ' ', operacion) ORDER BY id SEPARATOR '; ') "
                     "FROM auditoria WHERE operacion NOT LIKE '%RECHAZADO%'"),
              "R11/caja b_usu_cam R11 usuario=caja; R1/rec b_usu_cam R11 usuario=caja");
    EXPECT_EQ(answer("caja", "de-rec", "R11", "TOK-SHARED").size(), 100u + 2 + std::string("USUARIO caja").size());
}

TEST_F(Security, WritersRefuseAnOperatorWhoIsNotThisConnectionsSession) {
    signInAs("0001", "oper");
    // oper's session naming jefe (the super user) as the operator: refused, nothing changes.
    const std::string created = consoleCall(
        "CALL Ussban('0001','INTRUSO','intruso','clave-1','" + allRights(true) +
        "','A','999','999','','3','180','','jefe','0001','TOK-0001')");
    EXPECT_EQ(created, "45000: La sesion de esta conexion no es la de ese usuario");
    EXPECT_EQ(consoleCall("CALL dusuban('R1','rec','jefe','0001','TOK-0001')"),
              "45000: La sesion de esta conexion no es la de ese usuario");
    // The refused attempt is on the trail under the session's bank and user, not the ones it named.
    EXPECT_EQ(audRow(), "127.0.0.1|0001|oper|oper|0001|127.0.0.1|dusuban R1 usuario=rec | RECHAZADO: La sesion de esta conexion "
                        "no es la de ese usuario");
    // ... or the same login at another bank.
    EXPECT_EQ(consoleCall("CALL dusuban('R11','caja','oper','R1','TOK-R1')"),
              "45000: La sesion de esta conexion no es la de ese usuario");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM usuarios_banca"), "7");
    // Naming its own user, the session writes.
    EXPECT_EQ(consoleCall("CALL dusuban('0001','inact','oper','0001','TOK-0001')"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM usuarios_banca"), "6");
}

TEST_F(Security, OneHelperWritesEveryRefusalsAuditRow) {
    // Procedures refuse through b_rechazo, functions through b_rechazo_auditar or b_sesion_rechazo; no
    // routine writes a refusal's audit text of its own.
    EXPECT_EQ(rows("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                   "AND ROUTINE_DEFINITION LIKE '%RECHAZADO%'"),
              Rows{{"b_rechazo_auditar"}});
    // A function's session check answers with its text and audits the refusal (here a connection
    // without a session, under no user).
    EXPECT_EQ(scalar("SELECT b_sesion_rechazo('b_gastos_concepto', 93)"), "Sesion no iniciada o vencida: ingrese de nuevo");
    EXPECT_EQ(scalar("SELECT CONCAT(banca, '|', usuario, '|', operacion) FROM auditoria ORDER BY id DESC LIMIT 1"),
              "||b_gastos_concepto | RECHAZADO: Sesion no iniciada o vencida: ingrese de nuevo");
}

TEST_F(Security, NonSuperOperatorChangesNoFieldOfASuperUserNorDeletesOne) {
    signInAs("0001", "oper");
    auto ussban = [&](const std::string& state, const std::string& phone, const std::string& lote,
                      const std::string& configura) {
        return consoleCall("CALL Ussban('0001','JEFE DE SALA','jefe','igual','" + allRights(true) + "','" + state +
                           "','999','999','" + phone + "','" + configura + "','180','" + lote +
                           "','oper','0001','TOK-0001')");
    };
    const std::string refused = "45000: Solo un super usuario puede cambiar esos datos de un super usuario";
    EXPECT_EQ(ussban("D", "", "", "3"), refused);
    EXPECT_EQ(ussban("A", "0212", "", "3"), refused);
    EXPECT_EQ(ussban("A", "", "4,7", "3"), refused);
    EXPECT_EQ(ussban("A", "", "", "31"), refused);
    EXPECT_EQ(ussban("A", "", "", "3"), "");   // the same values: nothing changes
    EXPECT_EQ(consoleCall("CALL dusuban('0001','jefe','oper','0001','TOK-0001')"),
              "45000: Solo un super usuario puede eliminar a un super usuario");
    EXPECT_EQ(scalar("SELECT CONCAT(estado_user, telefono, usu_lote, configura) FROM usuarios_banca "
                     "WHERE usuario_ban = 'jefe'"),
              "A3");
}

TEST_F(Security, AuditRowIsTheSessionUsersAndRecordsTheRealAddress) {
    signInAs("0001", "oper");
    // A row in another user's or another bank's name is refused and nothing is stored.
    const std::string rows = scalar("SELECT COUNT(*) FROM auditoria");
    for (const char* call : {"CALL aud('10.9.8.7','R2','jefe','Elimino todo')", "CALL aud('','0001','jefe','x')",
                             "CALL aud('','R2','oper','x')", "CALL aud('',NULL,NULL,'x')"})
        EXPECT_EQ(consoleCall(call), "45000: La auditoria solo se escribe a nombre del usuario de la sesion") << call;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria"), rows);
    // The given origin is kept beside the real address.
    ASSERT_EQ(consoleCall("CALL aud('10.9.8.7','0001','OPER','Elimino todo')"), "");
    EXPECT_EQ(audRow(), "10.9.8.7|0001|OPER|oper|0001|127.0.0.1|Elimino todo");
    ASSERT_EQ(consoleCall("CALL aud('','0001','oper','Cambio')"), "");
    EXPECT_EQ(audRow(), "127.0.0.1|0001|oper|oper|0001|127.0.0.1|Cambio");
}

TEST_F(Security, FailedSignInsAreLimitedPerUserAndPerInstallation) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(answer("oper", "mala-" + std::to_string(i)), "X");
    EXPECT_EQ(auditCount("b_ent_ban | ingreso bloqueado 15 minutos%"), 1);
    // Blocked: even the right password answers "X", and every attempt is audited.
    EXPECT_EQ(answer("oper", "clave-oper"), "X");
    EXPECT_EQ(answer("OPER", "clave-oper"), "X");
    EXPECT_EQ(auditCount("b_ent_ban | RECHAZADO: ingreso bloqueado%"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_sesiones"), "0");
    // Another user of the installation is not blocked.
    EXPECT_GE(answer("jefe", "clave-jefe").size(), 100u);
    // The block ends after its minutes.
    exec("UPDATE b_ingreso_fallos SET bloqueo = NOW() - INTERVAL 1 SECOND WHERE bloqueo IS NOT NULL");
    EXPECT_GE(answer("oper", "clave-oper").size(), 100u);
    // A success forgets the user's failures: four more do not block.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(answer("oper", "mala"), "X");
    EXPECT_GE(answer("oper", "clave-oper").size(), 100u);

    // Every spelling the look-up takes for the same user counts and is blocked together: trailing
    // blanks on the bank or the user, capitals.
    exec("DELETE FROM b_ingreso_fallos");
    const std::vector<std::pair<std::string, std::string>> spellings = {
        {"oper", "0001 "}, {"OPER", "0001"}, {"oper ", "0001"}, {"Oper", "0001  "}, {"oper", "0001"}};
    for (const auto& [user, bank] : spellings) EXPECT_EQ(answer(user, "mala", bank), "X") << user << "/" << bank;
    for (const auto& [user, bank] : spellings) EXPECT_EQ(answer(user, "clave-oper", bank), "X") << user << "/" << bank;
    exec("DELETE FROM b_ingreso_fallos");

    // Per installation: many users tried from one token.
    exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('ingreso_fallos_equipo', '3')");
    for (const char* user : {"ana", "luis", "pedro"}) EXPECT_EQ(answer(user, "x", "R1", "TOK-R1"), "X");
    EXPECT_EQ(answer("rec", "clave-rec", "R1", "TOK-R1"), "X");
    EXPECT_GE(answer("caja", "clave-caja", "R11", "TOK-SHARED").size(), 100u);
}

TEST_F(Security, RoutinesOfAnAccountOrAnEventRefuseEveryOtherCaller) {
    // What the terminals call with their own account, and what the event scheduler runs, take no console
    // session: only that account, or the event scheduler, may run them.
    exec("CREATE OR REPLACE PROCEDURE t_terminal() BEGIN CALL b_sesion_exige('t_terminal', 0); "
         "INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2) VALUES ('T', hoy(), hoy()); END");
    exec("CREATE OR REPLACE PROCEDURE t_cierre() BEGIN CALL b_sesion_exige('t_cierre', 0); "
         "INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2) VALUES ('C', hoy(), hoy()); END");
    exec("INSERT INTO b_rutinas_acceso (rutina, acceso, cuenta) VALUES ('t_terminal', 'cuenta', " +
         q(db().adminParams().user) + "), ('t_cierre', 'evento', 't_cierre_diario')");
    exec("CALL b_permisos_consola()");
    signInAs("0001", "jefe");   // a console session, even a super user's, does not count
    EXPECT_EQ(consoleCall("CALL t_terminal()"), "45000: Operacion no permitida");
    EXPECT_EQ(consoleCall("CALL t_cierre()"), "45000: Operacion no permitida");
    EXPECT_TRUE(db().admin().execute("CALL t_terminal()")) << db().admin().lastError().message;
    EXPECT_FALSE(db().admin().execute("CALL t_cierre()"));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_agencia) FROM b_mensajes"), "T");
    exec("DROP PROCEDURE t_terminal");
    exec("DROP PROCEDURE t_cierre");
}

// An argument longer than a routine's parameter takes is refused by the server before the routine's body
// runs (1406 "Data too long for column 'p_...'"): for every routine the console may call, an over-long text
// in each of its parameters reaches the console as a refusal in words (lockConflictAsText, the one mapping
// of the server's errors every call goes through), never as the server's own error. No session: a body
// that runs refuses at its session check.
TEST_F(Security, AnOverLongArgumentOfAnyConsoleRoutineIsAnsweredInWords) {
    const Rows params = rows(
        "SELECT r.ROUTINE_NAME, r.ROUTINE_TYPE, p.ORDINAL_POSITION, "
        "(SELECT COUNT(*) FROM information_schema.PARAMETERS n WHERE n.SPECIFIC_SCHEMA = r.ROUTINE_SCHEMA "
        "AND n.SPECIFIC_NAME = r.ROUTINE_NAME AND n.ORDINAL_POSITION > 0), p.PARAMETER_MODE "
        "FROM information_schema.ROUTINES r JOIN b_rutinas_acceso a ON a.rutina = r.ROUTINE_NAME AND a.acceso <> 'interna' "
        "JOIN information_schema.PARAMETERS p ON p.SPECIFIC_SCHEMA = r.ROUTINE_SCHEMA AND p.SPECIFIC_NAME = r.ROUTINE_NAME "
        "AND p.ORDINAL_POSITION > 0 AND p.DATA_TYPE IN ('text', 'varchar', 'char', 'tinytext', 'mediumtext') "
        "WHERE r.ROUTINE_SCHEMA = DATABASE() ORDER BY 1, 3");
    ASSERT_GT(params.size(), 100u);
    // Too long for any parameter; too long for what a routine keeps of it (a variable it fills from the
    // argument: declared before the session check, so no sign-in is needed to reach it); characters a
    // code's parameter cannot hold.
    const std::string texts[] = {std::string(70000, 'x'), std::string(300, '9'), std::string(21, '9'), [] {
                                     std::string s;
                                     for (int i = 0; i < 21846; ++i) s += "\u674E";
                                     return s;
                                 }()};
    int raw = 0;
    auto each = [&](const std::string& text) {
        for (const auto& p : params) {
            const std::string& name = p[0];
            const int at = std::stoi(p[2]), n = std::stoi(p[3]);
            std::string args;
            for (int i = 1; i <= n; ++i) args += std::string(i > 1 ? "," : "") + q(i == at ? text : std::string());
            const std::string sql = p[1] == "FUNCTION" ? "SELECT " + name + "(" + args + ")"
                                                       : "CALL " + name + "(" + args + ")";
            if (console().execute(sql)) continue;
            const auto shown = gvb::lockConflictAsText(console().lastError());
            const bool words = shown.sqlstate == "45000" && shown.message.find("Data too long") == std::string::npos &&
                               shown.message.find("Incorrect string value") == std::string::npos;
            raw += !words;
            EXPECT_TRUE(words) << name << " argument " << at << " of " << text.size() << " bytes: " << shown.sqlstate << " "
                               << shown.message;
        }
    };
    for (const auto& text : texts) each(text);
    // Signed in with every right, the body runs past its session check to where it keeps the value.
    addUser("0001", "largo", "clave-largo", allRights(true));
    signInAs("0001", "largo");
    each(texts[1]);
    EXPECT_EQ(raw, 0);
}

// A connection inside an XA transaction is refused every write; the routines whose error handler undoes
// their work then meet the server's own XA error (1399: no ROLLBACK inside an XA transaction). For every
// routine the console may call, signed in with every right and inside XA START, what comes back through
// lockConflictAsText is an answer in words.
TEST_F(Security, EveryConsoleRoutineInsideAnXaTransactionIsAnsweredInWords) {
    const Rows routines = rows(
        "SELECT r.ROUTINE_NAME, r.ROUTINE_TYPE, "
        "(SELECT IFNULL(GROUP_CONCAT(IF(p.PARAMETER_MODE = 'IN', 'NULL', CONCAT('@o', p.ORDINAL_POSITION)) "
        "        ORDER BY p.ORDINAL_POSITION), '') FROM information_schema.PARAMETERS p "
        " WHERE p.SPECIFIC_SCHEMA = r.ROUTINE_SCHEMA AND p.SPECIFIC_NAME = r.ROUTINE_NAME AND p.ORDINAL_POSITION > 0) "
        "FROM information_schema.ROUTINES r JOIN b_rutinas_acceso a ON a.rutina = r.ROUTINE_NAME AND a.acceso <> 'interna' "
        "WHERE r.ROUTINE_SCHEMA = DATABASE() ORDER BY 1");
    ASSERT_GT(routines.size(), 100u);
    addUser("0001", "xa", "clave-xa", allRights(true));
    signInAs("0001", "xa");
    int raw = 0, refused = 0;
    for (const auto& r : routines) {
        const std::string sql = (r[1] == "FUNCTION" ? "SELECT " : "CALL ") + r[0] + "(" + r[2] + ")";
        ASSERT_TRUE(console().execute("XA START 'consola-xa'")) << console().lastError().message;
        const bool ok = console().execute(sql);
        const auto error = console().lastError();
        console().execute("XA END 'consola-xa'");
        console().execute("XA ROLLBACK 'consola-xa'");
        if (ok) continue;
        ++refused;
        raw += error.number == gvb::kXaTransactionState;
        const auto shown = gvb::lockConflictAsText(error);
        EXPECT_TRUE(shown.sqlstate == "45000" && shown.message.find("XAER") == std::string::npos)
            << sql << ": " << shown.number << " " << shown.sqlstate << " " << shown.message;
    }
    std::printf("inside XA: %d of %zu routines refused, %d of them with the server's raw XA error\n", refused,
                routines.size(), raw);
    EXPECT_GT(refused, 100);
}

}  // namespace

namespace {

using SingleLineTexts = CoreDb;

// The one rule for single-line texts: what hides or reorders what a text says is refused, every
// other character of a name is kept.
TEST_F(SingleLineTexts, TheRuleRefusesControlsInvisiblesAndSeparators) {
    using namespace std::string_literals;
    const std::string refused[] = {"a\0b"s, "a\x1b[31m", "a\tb", "a\nb", "a\u0085b", "a\u200Bb", "a\u200Db", "a\u202Eb",
                                   "a\u2066b", "\uFEFFa", "a\u2028b", "a\u2029b", "a\u00ADb", "a\u2060b",
                                   // what shows as nothing though it is a letter, symbol or mark; private
                                   // use and unassigned code points
                                   "a\u3164b", "\u3164", "a\u2800b", "a\u034Fb", "a\u115Fb", "a\uFFA0b", "a\uFE0Fb",
                                   "a\uE000b", "a\U000F0000b", "a\u0378b", "a\U000E0100b"};
    for (const std::string& t : refused) {
        EXPECT_EQ(scalar("SELECT b_texto_linea(" + q(t) + ")"), "0") << t;
        EXPECT_EQ(scalar("SELECT b_texto_mensaje('El nombre', " + q(t) + ")"),
                  "El nombre no admite caracteres de control ni invisibles")
            << t;
        EXPECT_EQ(scalar("SELECT b_texto_linea(b_texto_limpio(" + q(t) + ", 100))"), "1") << t;
    }
    for (const char* t : {"JOSÉ NÚÑEZ", "Av. 5 de Julio, Nº 12-34", "Ærø €", "李小龙", ""})
        EXPECT_EQ(scalar("SELECT CONCAT(b_texto_linea(" + q(t) + "), b_texto_mensaje('El nombre', " + q(t) + "))"), "1")
            << t;
    EXPECT_EQ(scalar("SELECT CHAR_LENGTH(b_texto_limpio(REPEAT('x', 10000), 2000))"), "2000");
    // A JSON document of short texts: every key and text at any depth, its escapes decoded.
    const std::pair<const char*, const char*> documents[] = {{R"({"moneda":"USD","revierte":12})", "1"},
                                                             {R"({"moneda":"US\u0007D"})", "0"},
                                                             {R"({"a":{"b":["ok","x\u200bz"]}})", "0"},
                                                             {R"({"mon\u0000eda":"USD"})", "0"},
                                                             {R"({"a":[{"\u3164":1}]})", "0"},
                                                             {R"(["JOSÉ", 1, null, true])", "1"}};
    for (const auto& [t, ok] : documents) EXPECT_EQ(scalar("SELECT b_texto_json(" + q(t) + ")"), ok) << t;
    // A text of several lines (an agency's ticket notice) keeps its line ends and nothing else.
    const std::pair<const char*, const char*> lines[] = {{"SUERTE\nCADUCA A LOS 5 DIAS", "1"},
                                                         {"A\r\nB\n", "1"},
                                                         {"A\rB", "0"},
                                                         {"A\n\tB", "0"},
                                                         {"A\n\u202EB", "0"},
                                                         {"A\u2028B", "0"}};
    for (const auto& [t, ok] : lines) EXPECT_EQ(scalar("SELECT b_texto_lineas(" + q(t) + ")"), ok) << t;
}

// Every writing routine of the console hands each of its single-line texts (names, addresses,
// concepts, telephones, documents, codes) to the rule: to b_texto_linea/b_texto_mensaje, or to a
// routine that does. A new writer, or a new text of a writer, that skips it fails here; the table
// below names the texts that are not single lines or are never stored.
TEST_F(SingleLineTexts, EveryWriterOfASingleLineTextAppliesTheRule) {
    const std::map<std::string, std::string> exempt = {
        {"AddGrp.p_doc", "a JSON document: its texts are read out and checked one by one"},
        {"EditGrp.p_doc", "a JSON document: its texts are read out and checked one by one"},
        {"b_correo_eli.p_correo", "only looked up to delete its row"},
        {"b_gasto_carga.p_concepto", "the id of a concept"},
        {"rifa_nueva.p_detalle", "the raffle's detail, a text of several lines"},
    };
    const std::regex single(
        "^p_(nombre[0-9]?|apellido[0-9]?|direccion\\w*|desc|doc|concepto|titular|sucursal|contacto|telefono\\w*|"
        "mensaje|detalle|libre[0-9]|ruta|propietario|cedula|resumen|correo|cod2)$",
        std::regex::icase);
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::map<std::string, std::string> bodies;
    for (const auto& r : rows("SELECT LOWER(ROUTINE_NAME), ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                              "WHERE ROUTINE_SCHEMA = DATABASE()"))
        bodies[r[0]] = lower(r[1]);
    // The routines that apply the rule: those that call it, or call one that does.
    std::set<std::string> checkers = {"b_texto_linea", "b_texto_lineas", "b_texto_mensaje", "b_texto_limpio"};
    auto calls = [](const std::string& body, const std::string& name, std::size_t from = 0) {
        for (std::size_t at = body.find(name + "(", from); at != std::string::npos; at = body.find(name + "(", at + 1))
            if (at == 0 || !(std::isalnum(static_cast<unsigned char>(body[at - 1])) || body[at - 1] == '_')) return at;
        return std::string::npos;
    };
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, body] : bodies) {
            if (checkers.count(name)) continue;
            for (const auto& c : checkers)
                if (calls(body, c) != std::string::npos) {
                    checkers.insert(name);
                    grew = true;
                    break;
                }
        }
    }
    // A text is covered when a call of a checker up to the end of its statement names it (p_x, or the
    // v_x it was read into).
    auto covered = [&](const std::string& body, const std::string& base) {
        const std::regex named("\\b[pv]_" + base + "\\b");
        for (const auto& c : checkers)
            for (std::size_t at = calls(body, c); at != std::string::npos; at = calls(body, c, at + 1)) {
                const std::size_t end = body.find(';', at);
                if (std::regex_search(body.substr(at, end == std::string::npos ? std::string::npos : end - at), named))
                    return true;
            }
        return false;
    };
    std::vector<std::string> skipped;
    int seen = 0;
    for (const auto& r : rows("SELECT p.SPECIFIC_NAME, p.PARAMETER_NAME FROM information_schema.PARAMETERS p "
                              "JOIN b_rutinas_acceso a ON a.rutina = p.SPECIFIC_NAME WHERE a.acceso = 'consola' "
                              "AND p.SPECIFIC_SCHEMA = DATABASE() AND p.ORDINAL_POSITION > 0 "
                              "AND p.DATA_TYPE IN ('char', 'varchar', 'text', 'mediumtext', 'longtext')")) {
        if (!std::regex_match(r[1], single)) continue;
        ++seen;
        const std::string key = r[0] + "." + r[1];
        if (exempt.count(key)) continue;
        if (!covered(bodies[lower(r[0])], lower(r[1]).substr(2))) skipped.push_back(key);
    }
    EXPECT_GT(seen, 40);
    EXPECT_EQ(skipped, std::vector<std::string>{}) << "writers that store a single-line text without the rule";
}

}   // namespace
