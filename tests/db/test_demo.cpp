// The demo bank loader: it fills an empty database, settles and closes the sales days it simulated,
// completes a database that holds the demo without duplicating anything, leaves another bank's
// database alone, and its generated passwords sign in.
#include "tests/db/CoreFixture.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/AccountInvariants.h"
#include "tests/support/HistoryInvariants.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace gvb::test;

namespace {

// Every table the demo writes, compared whole before and after a second run.
constexpr const char* kDemoTables =
    "datos_banca, agencias_banca, usuarios_banca, b_mensajes, b_zonas, cobrador_banca, grupos_agencias, "
    "usuarios_agencia, usuarios_agencia_claves, loterias_banca2, animalitos, porcentaje_receptor, tickets, ren_tickets, "
    "historico_ren_tickets, historico_banca, premios_agencia, cierre_dia, historico_ganancias, historico_ganancias_rec, "
    "pagos_envios, pagos_envios_rec, cargos_varios, prestamos, prestamos_cobros, desc_cargos_fijos, cargos_fijos_apl, "
    "historico_pendiente, historico_pendiente_rec, gastos_concepto, gastosgene, auditoria";

class Demo : public DbTest {
protected:
    void TearDown() override {
        for (const auto& f : files_) std::remove(f.c_str());
        DbTest::TearDown();
    }
    std::string usersFile(const std::string& tag) {
        files_.push_back(testing::TempDir() + "/demo-users-" + std::to_string(::getpid()) + "-" + tag + ".txt");
        std::remove(files_.back().c_str());
        return files_.back();
    }
    std::string load(const std::string& usersFile) {
        if (!std::getenv("GVB_STATE_DIR")) setenv("GVB_STATE_DIR", stateDir().c_str(), 1);
        // The simulator of this very build, wherever it was made.
        const std::string cmd = "GVB_BUILD_DIR='" + buildDir() + "' GVB_DEMO_USERS='" + usersFile + "' '" + sourceDir() +
                                "/db/demo/load' " + db().name() +
                                " 2>&1";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) out += buf;
            EXPECT_EQ(pclose(p), 0) << out;
        }
        return out;
    }
    // The users' file as (kind, owner, user, password) lines; kind "agency" for terminal users.
    struct UserLine {
        std::string kind, owner, user, password, role;
    };
    static std::vector<UserLine> readUsers(const std::string& file) {
        std::vector<UserLine> out;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream ls(line);
            UserLine u;
            ls >> u.kind;
            if (u.kind != "agency") {
                u.owner = u.kind;
                u.kind = "console";
            } else {
                ls >> u.owner;
            }
            ls >> u.user >> u.password;
            std::getline(ls, u.role);
            out.push_back(u);
        }
        return out;
    }
    Rows snapshot() { return rows(std::string("CHECKSUM TABLE ") + kDemoTables); }
    void onMonday() {   // a business date on which every active lottery of the demo plays
        exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('reloj_fecha', '2026-12-14'), ('reloj_hora', '10:00:00')");
    }

private:
    std::vector<std::string> files_;
};

TEST_F(Demo, FillsAnEmptyDatabaseOnceWithWorkingUsers) {
    const std::string file = usersFile("a");
    EXPECT_NE(load(file).find(file), std::string::npos);

    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Two levels of sub-banks below the head bank, agencies, notices.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT b_niv_rec(codigo_ban) ORDER BY 1) FROM datos_banca"), "0,1,2");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM agencias_banca"), "0");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM b_mensajes WHERE hoy() BETWEEN fecha1 AND fecha2"), "0");
    // The expenses: a concept tree three levels deep, a month of expenses in two currencies, each on a
    // final concept.
    EXPECT_EQ(scalar("SELECT esmigasto(3, 1, '0001')"), "1");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT exjs(gasto_data, 'moneda') ORDER BY 1) FROM gastosgene"), "BS,USD");
    EXPECT_EQ(scalar("SELECT DATEDIFF(MAX(fecha), MIN(fecha)) FROM gastosgene"), "29");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM gastosgene g JOIN gastos_concepto c ON c.id = g.tip_gas WHERE c.tipo <> '1'"),
              "0");

    exec("INSERT INTO instalaciones (token, identidad, codigo_ban, estado) VALUES ('T0', REPEAT('a',40), '0001', 'A'), "
         "('T1', REPEAT('b',40), 'R01', 'A'), ('T2', REPEAT('c',40), 'R011', 'A'), ('T3', REPEAT('d',40), 'R02', 'A')");
    const std::map<std::string, std::string> tokens = {{"0001", "T0"}, {"R01", "T1"}, {"R011", "T2"}, {"R02", "T3"}};
    std::set<std::string> rights;
    int users = 0, terminalUsers = 0;
    for (const auto& u : readUsers(file)) {
        ASSERT_GE(u.password.size(), 10u) << u.user;
        if (u.kind == "agency") {
            // A terminal user's password is kept hashed, apart from the table the console reads.
            ++terminalUsers;
            const std::string stored =
                scalar("SELECT clave FROM usuarios_agencia_claves WHERE codigo_age = " + db().quote(u.owner) +
                       " AND usuario_age = " + db().quote(u.user));
            EXPECT_EQ(stored.find(u.password), std::string::npos) << u.user;
            EXPECT_EQ(scalar("SELECT b_clave_ok(" + db().quote(u.password) + ", " + db().quote(stored) + ")"), "1")
                << u.user;
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM usuarios_agencia WHERE codigo_age = " + db().quote(u.owner) +
                             " AND usuario_age = " + db().quote(u.user)),
                      "1");
            continue;
        }
        ++users;
        // The console folder the user signs in at: the head bank's, or the sub-bank's own.
        const std::string console = u.owner == "0001" ? "console/" : "console-" + u.owner + "/";
        EXPECT_TRUE(u.role.size() >= console.size() + 9 &&
                    u.role.compare(u.role.size() - console.size() - 9, std::string::npos, "console: " + console) == 0)
            << u.user << ":" << u.role;
        const std::string stored = scalar("SELECT clave_ban FROM usuarios_banca WHERE codigo_ban = " +
                                          db().quote(u.owner) + " AND usuario_ban = " + db().quote(u.user));
        EXPECT_EQ(stored.find(u.password), std::string::npos);
        const std::string yeap = scalar("SELECT b_ent_ban(" + db().quote(u.user) + "," + db().quote(u.password) + "," +
                                        db().quote(u.owner) + "," + db().quote(tokens.at(u.owner)) + ")");
        if (u.user == "inactivo") {
            EXPECT_EQ(yeap, "D");
        } else {
            ASSERT_GT(yeap.size(), 100u) << u.user << ": " << yeap;
            rights.insert(yeap.substr(0, 100));
        }
    }
    EXPECT_EQ(users, 6);
    EXPECT_EQ(std::to_string(terminalUsers), scalar("SELECT COUNT(*) FROM usuarios_agencia"));
    EXPECT_GE(terminalUsers, 2);
    EXPECT_GE(rights.size(), 3u);                         // different rights strings
    EXPECT_EQ(rights.count(allRights(true)), 1u);          // one super user with every right

    // A second run adds nothing, audits nothing and writes no password file.
    const Rows before = snapshot();
    EXPECT_NE(load(file + ".2").find("nothing added"), std::string::npos);
    EXPECT_EQ(snapshot(), before);
    EXPECT_NE(stat((file + ".2").c_str(), &st), 0);
}

TEST_F(Demo, NetworkAndCatalogueHoldTogether) {
    onMonday();
    load(usersFile("b"));

    // Every receiver that owns agencies may own them (option 1 of encargado_ban); one receiver may not
    // and owns none.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca a LEFT JOIN datos_banca d ON d.codigo_ban = a.codigo_ban "
                     "WHERE d.codigo_ban IS NULL OR LEFT(d.encargado_ban, 1) <> '1'"),
              "0");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM datos_banca WHERE LEFT(encargado_ban, 1) = '0'"), "0");
    // The agency editor saves them as they are: a permutation maximum of 3 to 6.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca WHERE num_permuta NOT BETWEEN 3 AND 6"), "0");
    // The head bank owns no agency itself (its totals read the first-level sub-banks): its own point of
    // sale is under a first-level sub-bank in premia mode '0'.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca WHERE codigo_ban = '0001'"), "0");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(b.codigo_ban, ' ', b.codigo_pad, ' ', b.porcentaje_2_ban) FROM agencias_banca a "
                     "JOIN datos_banca b ON b.codigo_ban = a.codigo_ban WHERE a.codigo_age = '3001'"),
              "R03  0");

    // Zones, collectors and groups an agency names exist; a collector or group belongs to the agency's
    // owner or to a receiver above it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca a LEFT JOIN b_zonas z ON z.cod_zona = a.zona "
                     "WHERE z.cod_zona IS NULL"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_banca a LEFT JOIN cobrador_banca c ON c.codigo_cob = a.cobrador_age "
                     "WHERE c.codigo_cob IS NULL OR (c.codigo_ban <> '0001' AND b_subarbol(a.codigo_ban, c.codigo_ban) <> 1)"),
              "0");
    int memberships = 0;
    for (const auto& r : rows("SELECT codigo_age, codigo_ban, grupo FROM agencias_banca")) {
        const std::string& g = r[2];
        ASSERT_TRUE(g.size() >= 2 && g.front() == '/' && g.back() == '/') << r[0] << ": " << g;
        std::istringstream parts(g.substr(1, g.size() - 2));
        std::string code;
        while (std::getline(parts, code, '/')) {
            ++memberships;
            const std::string owner = scalar("SELECT banca FROM grupos_agencias WHERE grupo = " + db().quote(code));
            ASSERT_FALSE(owner.empty()) << r[0] << " names group " << code;
            if (owner != "0001") {
                EXPECT_EQ(scalar("SELECT b_subarbol(" + db().quote(r[1]) + ", " + db().quote(owner) + ")"), "1")
                    << r[0] << " in group " << code;
            }
        }
    }
    EXPECT_GT(memberships, 0);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT JSON_VALUE(grupo_data, '$.cobranza') ORDER BY 1) "
                     "FROM grupos_agencias"),
              "0,1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM usuarios_agencia u LEFT JOIN agencias_banca a ON a.codigo_age = u.codigo_age "
                     "LEFT JOIN usuarios_agencia_claves k ON k.codigo_age = u.codigo_age AND k.usuario_age = u.usuario_age "
                     "WHERE a.codigo_age IS NULL OR k.clave IS NULL"),
              "0");

    // The catalogue: every kind, ids of three characters, distinct positions, an operator and a
    // product each, and a closing hour on exactly the days the mask plays (NULL: every day).
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT LEFT(signo_lot, 1) ORDER BY 1) FROM loterias_banca2"),
              "1,2,D,F,N,P,S");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM loterias_banca2 WHERE signo_lot LIKE '_A' AND signo_lot NOT IN ('DA', 'FA')"), "2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM loterias_banca2 WHERE CHAR_LENGTH(id) <> 3"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT posicion) = COUNT(*) FROM loterias_banca2"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM loterias_banca2 WHERE operadora = '' OR producto = ''"), "0");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(signo_lot) FROM loterias_banca2 WHERE SUBSTRING(lote_cfg, 9, 1) = '1'"), "DA");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM loterias_banca2 WHERE fecha_lot IS NULL"), "0");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM loterias_banca2 WHERE fecha_lot <> 127"), "0");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM loterias_banca2 WHERE estado_lot = 'D'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM loterias_banca2 WHERE tope_tri1 <= 0 OR tope_ter1 <= 0"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM loterias_banca2 WHERE signo_lot = 'PE' AND tope_4cf <= 0"), "0");
    for (int n = 1; n <= 7; ++n) {
        const std::string d = std::to_string(n);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM loterias_banca2 WHERE (hora_lot" + d + " IS NULL) = "
                         "(IFNULL(fecha_lot, 127) & " + std::to_string(1 << (n - 1)) + " <> 0)"),
                  "0")
            << "weekday " << n;
    }
    // Every animal kind has its animal table, with the zero animal.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM loterias_banca2 l WHERE LEFT(l.signo_lot, 1) NOT IN ('S', 'N', 'P') AND "
                     "NOT EXISTS (SELECT 1 FROM animalitos a WHERE a.tipo_sorteo = LEFT(l.signo_lot, 1) AND a.id_animal = '0')"),
              "0");

    // Today's lines: of known agencies and of lotteries that play today, every active lottery sold.
    EXPECT_NE(scalar("SELECT COUNT(*) FROM ren_tickets WHERE fecha = hoy() AND anulado = 'S'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets r LEFT JOIN agencias_banca a ON a.codigo_age = r.cod_agencia "
                     "LEFT JOIN loterias_banca2 l ON l.codigo_lot = r.cod_loteria "
                     "WHERE r.fecha <> hoy() OR a.estado_age <> 'A' OR l.estado_lot <> 'A' "
                     "OR IFNULL(l.fecha_lot, 127) & (1 << WEEKDAY(hoy())) = 0 OR a.codigo_age IS NULL OR l.codigo_lot IS NULL"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM loterias_banca2 l WHERE estado_lot = 'A' AND "
                     "NOT EXISTS (SELECT 1 FROM ren_tickets r WHERE r.cod_loteria = l.codigo_lot)"),
              "0");
    // The last three days' sales are in the history; every line has its ticket.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT fecha) FROM historico_ren_tickets WHERE fecha BETWEEN hoy() - INTERVAL 3 DAY "
                     "AND hoy() - INTERVAL 1 DAY"),
              "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT cod_agencia, nro_ticket FROM ren_tickets UNION ALL "
                     "SELECT cod_agencia, nro_ticket FROM historico_ren_tickets) l WHERE NOT EXISTS (SELECT 1 FROM "
                     "tickets t WHERE t.cod_agencia = l.cod_agencia AND t.nro_ticket = l.nro_ticket)"),
              "0");
}

TEST_F(Demo, SettlesAndClosesTheSimulatedDays) {
    onMonday();
    const std::string out = load(usersFile("e"));
    EXPECT_NE(out.find("3 past days closed"), std::string::npos) << out;
    const std::string pastDays = "SELECT hoy() - INTERVAL n DAY AS fecha FROM (SELECT 1 AS n UNION ALL SELECT 2 "
                                 "UNION ALL SELECT 3) n";

    // Every draw of the three days has its result (an active lottery playing that weekday), and only
    // those; every kind of the catalogue drew.
    EXPECT_EQ(rows("SELECT d.fecha, l.codigo_lot FROM (" + pastDays + ") d JOIN loterias_banca2 l "
                   "WHERE l.estado_lot = 'A' AND lote_dia(l.codigo_lot, d.fecha) = 1 AND NOT EXISTS (SELECT 1 FROM "
                   "historico_banca h WHERE h.cod_loteria = l.codigo_lot AND h.fecha = d.fecha)"),
              Rows{});
    EXPECT_EQ(rows("SELECT h.fecha, h.cod_loteria FROM historico_banca h JOIN loterias_banca2 l ON l.codigo_lot = "
                   "h.cod_loteria WHERE l.estado_lot <> 'A' OR lote_dia(l.codigo_lot, h.fecha) = 0 OR "
                   "h.fecha NOT IN (" + pastDays + ")"),
              Rows{});
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT LEFT(l.signo_lot, 1) ORDER BY 1) FROM historico_banca h "
                     "JOIN loterias_banca2 l ON l.codigo_lot = h.cod_loteria"),
              "1,2,D,F,N,P,S");
    // Each in the stored form of its kind: digits (and a zodiac sign), an animal of the kind's table
    // after its kind letter (named in the sign), or two animals of the pairs' table.
    EXPECT_EQ(rows("SELECT h.cod_loteria, h.numero, h.signo FROM historico_banca h JOIN loterias_banca2 l "
                   "ON l.codigo_lot = h.cod_loteria WHERE NOT CASE LEFT(l.signo_lot, 1) "
                   "WHEN 'N' THEN h.numero REGEXP '^[0-9]{3}$' AND h.signo = '' "
                   "WHEN 'P' THEN h.numero REGEXP '^[0-9]{4}$' AND h.signo = '' "
                   "WHEN 'S' THEN h.numero REGEXP '^[0-9]{3}$' AND h.signo IN ('ARI', 'TAU', 'GEM', 'CAN', 'LEO', "
                   "'VIR', 'LIB', 'ESC', 'SAG', 'CAP', 'ACU', 'PIC') "
                   "WHEN 'F' THEN h.numero REGEXP '^[0-9]{4}$' AND (SELECT COUNT(*) FROM animalitos a WHERE "
                   "a.tipo_sorteo = 'F' AND a.id_animal IN (b_animal_canon(LEFT(h.numero, 2), 0), "
                   "b_animal_canon(RIGHT(h.numero, 2), 0))) = 2 AND h.signo LIKE '%/%' "
                   "ELSE LEFT(h.numero, 1) = LEFT(l.signo_lot, 1) AND EXISTS (SELECT 1 FROM animalitos a WHERE "
                   "a.tipo_sorteo = LEFT(l.signo_lot, 1) AND a.id_animal = b_animal_canon(SUBSTRING(h.numero, 2), "
                   "SUBSTRING(l.lote_cfg, 9, 1) = '1') AND a.nom_animal = h.signo) END"),
              Rows{});
    // Loaded by the demo's user, each once.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE usuario = 'demo' AND operacion LIKE 'Premiar % veces=1 %'"),
              scalar("SELECT COUNT(*) FROM historico_banca"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_banca WHERE veces <> 1"), "0");

    // The settlement wrote prize rows, each of a line of the history on its day.
    EXPECT_GT(std::stoi(scalar("SELECT COUNT(*) FROM premios_agencia WHERE valor_pre > 0")), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia p LEFT JOIN historico_ren_tickets l ON l.id_ren = p.id_ren "
                     "AND l.fecha = p.fecha WHERE l.id_ren IS NULL OR p.fecha NOT IN (" + pastDays + ")"),
              "0");

    // The three days are closed after their results, and their history holds together with the
    // lines, the prizes and the rates.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(c.fecha = d.fecha AND c.veces = 1 ORDER BY d.fecha) FROM (" + pastDays +
                     ") d LEFT JOIN cierre_dia c ON c.fecha = d.fecha"),
              "1,1,1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierre_dia"), "3");
    EXPECT_EQ(scalar("SELECT fecha_pre = hoy() - INTERVAL 1 DAY FROM datos_banca WHERE codigo_ban = '0001'"), "1");
    EXPECT_EQ(scalar("SELECT MAX(id) < (SELECT MIN(id) FROM auditoria WHERE operacion LIKE 'b_cierre_dia %') "
                     "FROM auditoria WHERE operacion LIKE 'Premiar %'"),
              "1");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT fecha) FROM historico_ganancias"), "3");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT fecha) FROM historico_ganancias_rec"), "3");
    EXPECT_NE(scalar("SELECT SUM(premios) FROM historico_ganancias"), "0.00");
    EXPECT_EQ(history::agencyBreaches(db()), Rows{});
    EXPECT_EQ(history::rollUpBreaches(db()), Rows{});
    EXPECT_EQ(history::headTotalBreaches(db()), Rows{});
    EXPECT_EQ(history::marginBreaches(db()), Rows{});
    EXPECT_EQ(history::conservationBreaches(db()), Rows{});

    // The accounts carry the closed days and today, with payments, sends and charges on them.
    EXPECT_EQ(account::breaches(db()), Rows{});
    EXPECT_EQ(scalar("SELECT SUM(monto > 0) > 0 AND SUM(monto < 0) > 0 FROM pagos_envios"), "1");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM cargos_varios WHERE fecha = hoy()"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = hoy()"),
              scalar("SELECT COUNT(*) FROM agencias_banca"));
    // Loans of agencies in two trees and of two sub-banks, one paid off; fixed charges on and off.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', SUM(tipo = 'A'), SUM(tipo = 'R'), COUNT(DISTINCT IF(tipo = 'A', receptor, NULL))) "
                     "FROM prestamos"),
              "2|2|2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM prestamos p WHERE p.monto = (SELECT SUM(monto) FROM prestamos_cobros c "
                     "WHERE c.id_prestamo = p.id)"),
              "1");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', SUM(estado = 'A'), SUM(estado = 'D')) FROM desc_cargos_fijos"), "1|1");
    EXPECT_NE(scalar("SELECT SUM(cargos) FROM historico_pendiente"), "0.00");

    // Two other systems closed on the last closed day: every result row posted but the closing
    // sub-bank's own (R01 sets nothing it owes itself), NORTE COSTA's own line kept as imported, the
    // unknown line kept apart.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(ide_sistema, ':', banca, ':', fecha = hoy() - INTERVAL 1 DAY) "
                     "ORDER BY ide_sistema) FROM cierres_sistemas"),
              "11:0001:1,12:R01:1");
    EXPECT_EQ(scalar("SELECT CONCAT_WS(' ', (SELECT GROUP_CONCAT(CONCAT(id_sistema, ':', cod_agencia, ':', cod_banca)) FROM "
                     "historico_sistemas_age WHERE id_cargo IS NULL), (SELECT GROUP_CONCAT(CONCAT(id_sistema, ':', "
                     "cod_agencia)) FROM historico_sistemas_rec WHERE id_cargo IS NULL))"),
              "12:R01");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_agencia) FROM historico_sistemas_rec WHERE origen = 'I'"), "R012");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_sin_codigo"), "1");
    EXPECT_NE(scalar("SELECT SUM(varios) FROM historico_pendiente"), "0.00");

    // The terminals paid a share of the prizes today; the rest wait.
    EXPECT_EQ(scalar("SELECT SUM(estado = 'C') > 0 AND SUM(estado = 'N') > 0 FROM premios_agencia"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia WHERE (estado = 'C') <> (fecha_pago <=> hoy())"), "0");
}

TEST_F(Demo, CompletesADemoAndKeepsWhatWasChanged) {
    onMonday();
    const std::string file = usersFile("c");
    load(file);
    const std::string adminHash = scalar("SELECT clave_ban FROM usuarios_banca WHERE usuario_ban = 'admin'");

    // What an older demo lacked, or a user removed, comes back; a zone chosen since is kept.
    exec("DELETE FROM loterias_banca2 WHERE id = 'PAR'");
    exec("DELETE FROM animalitos WHERE tipo_sorteo = 'F'");
    exec("DELETE FROM b_zonas WHERE cod_zona = 'Z01'");
    exec("DELETE FROM usuarios_agencia_claves WHERE usuario_age = 'taq3001'");
    exec("DELETE FROM usuarios_agencia WHERE usuario_age = 'taq3001'");
    exec("UPDATE agencias_banca SET grupo = '', cobrador_age = '' WHERE codigo_age = '1001'");
    exec("UPDATE agencias_banca SET zona = 'Z03', num_permuta = 4 WHERE codigo_age = '1002'");
    exec("UPDATE agencias_banca SET num_permuta = 0 WHERE codigo_age = '1003'");
    exec("UPDATE datos_banca SET encargado_ban = '000000000000' WHERE codigo_ban = 'R011'");
    exec("DELETE FROM ren_tickets");
    exec("DELETE FROM tickets WHERE fecha = hoy()");
    const std::string lines = "0";

    const std::string out = load(file);
    EXPECT_NE(out.find("added"), std::string::npos) << out;
    EXPECT_EQ(scalar("SELECT CONCAT(signo_lot, ' ', posicion) FROM loterias_banca2 WHERE id = 'PAR'"), "FA 9");
    EXPECT_NE(scalar("SELECT COUNT(*) FROM animalitos WHERE tipo_sorteo = 'F'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_zonas WHERE cod_zona = 'Z01'"), "1");
    EXPECT_EQ(scalar("SELECT CONCAT(zona, grupo, cobrador_age) FROM agencias_banca WHERE codigo_age = '1001'"), "Z01/01/11/C02");
    EXPECT_EQ(scalar("SELECT CONCAT(zona, num_permuta) FROM agencias_banca WHERE codigo_age = '1002'"), "Z034");
    EXPECT_EQ(scalar("SELECT num_permuta FROM agencias_banca WHERE codigo_age = '1003'"), "6");
    EXPECT_EQ(scalar("SELECT LEFT(encargado_ban, 1) FROM datos_banca WHERE codigo_ban = 'R011'"), "1");
    // Today had no ticket: today's sales until now came back, no line twice.
    EXPECT_GT(std::stoi(scalar("SELECT COUNT(*) FROM ren_tickets")), std::stoi(lines));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT 1 FROM ren_tickets GROUP BY nro_ticket, cod_agencia, fecha, "
                     "cod_loteria, numero HAVING COUNT(*) > 1) t"),
              "0");
    EXPECT_EQ(scalar("SELECT clave_ban FROM usuarios_banca WHERE usuario_ban = 'admin'"), adminHash);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE usuario = 'demo' AND operacion LIKE '%completados'"), "1");

    // The restored terminal user's new password is appended to the users' file; nobody else's changed.
    const auto users = readUsers(file);
    ASSERT_FALSE(users.empty());
    EXPECT_EQ(users.back().user, "taq3001");
    EXPECT_EQ(scalar("SELECT b_clave_ok(" + db().quote(users.back().password) +
                     ", clave) FROM usuarios_agencia_claves WHERE usuario_age = 'taq3001'"),
              "1");
    int taq3001 = 0;
    for (const auto& u : users) taq3001 += u.user == "taq3001";
    EXPECT_EQ(taq3001, 2);

    // Everything else is as the first load left it: a third run adds nothing.
    const Rows completed = snapshot();
    EXPECT_NE(load(file).find("nothing added"), std::string::npos);
    EXPECT_EQ(snapshot(), completed);
}

TEST_F(Demo, LeavesAnotherBanksDatabaseAlone) {
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, estado_ban) VALUES ('0001', 'OTRA BANCA', 'A')");
    const Rows before = snapshot();
    const std::string file = usersFile("d");
    EXPECT_NE(load(file).find("nothing loaded"), std::string::npos);
    EXPECT_EQ(snapshot(), before);
    struct stat st {};
    EXPECT_NE(stat(file.c_str(), &st), 0);
}

}  // namespace
