// The questions the console's statements ask the server about the network and the lottery catalogue
// (direct agencies, groups, collectors, lottery kinds, days, closing, configuration, animals), the
// value writers' scope check, and the agencies' chains of receivers kept in agencias_pad_fis.
#include "tests/support/NetworkFixture.h"

#include <vector>

namespace gvb::test {
namespace {

struct RedCaso {
    std::string expr, expected;
};

class RedConsultas : public NetworkDb {
protected:
    // Every case as one SELECT of the console's account.
    void expectAll(const std::vector<RedCaso>& cases) {
        for (const auto& c : cases) EXPECT_EQ(consoleScalar("SELECT " + c.expr), c.expected) << c.expr;
    }
    // A statement on a connection of its own.
    static std::string on(db::Connection& c, const std::string& sql) {
        std::vector<db::ResultSet> rs;
        EXPECT_TRUE(c.execute(sql, &rs)) << c.lastError().message << "\n  in: " << sql;
        const Rows r = rs.empty() ? Rows{} : toRows(rs[0]);
        return r.empty() || r[0].empty() ? "" : r[0][0];
    }
    // The codes of an agency's chain as stored in agencias_pad_fis, joined by ">" ("-" when it has no
    // row).
    std::string chain(const std::string& agency) {
        std::string sql = "SELECT IFNULL((SELECT CONCAT_WS('>'";
        for (int n = 1; n <= 20; ++n)
            sql += ", (SELECT codigo_ban FROM datos_banca WHERE id_rec = p.niv" + std::to_string(n) + ")";
        return scalar(sql + ") FROM agencias_pad_fis p WHERE cod_agencia = " + q(agency) + "), '-')");
    }
    // The control of prize limits' join: the agencies below sub-bank S at any of the 20 levels.
    std::string agenciesBelow(const std::string& receiver) {
        const std::string S = q(receiver);
        const auto r = consoleRows(
            "SELECT GROUP_CONCAT(ab.codigo_age ORDER BY ab.codigo_age) FROM agencias_banca ab "
            "INNER JOIN agencias_pad_fis apf ON apf.cod_agencia = ab.codigo_age "
            "INNER JOIN datos_banca db_grupo ON  db_grupo.codigo_ban = " + S +
            " AND FIND_IN_SET(db_grupo.id_rec,IFNULL(CONCAT_WS(" + q(",") + "," +
            " apf.niv1,  apf.niv2,  apf.niv3,  apf.niv4,  apf.niv5," + " apf.niv6,  apf.niv7,  apf.niv8,  apf.niv9,  apf.niv10," +
            " apf.niv11, apf.niv12, apf.niv13, apf.niv14, apf.niv15," + " apf.niv16, apf.niv17, apf.niv18, apf.niv19, apf.niv20" +
            " ), " + q("0") + "))");
        return r.empty() ? "" : r[0][0];
    }
};

TEST_F(RedConsultas, ReceiversThatMayOwnAgencies) {
    expectAll({{"b_rec_age_dir('R1')", "1"}, {"b_rec_age_dir('r11 ')", "1"}, {"b_rec_age_dir('R12')", "0"},
               {"b_rec_age_dir('NADA')", "0"}, {"b_rec_age_dir(NULL)", "0"}});
    // Only the first option counts; an empty option string reads as "no".
    exec("UPDATE datos_banca SET encargado_ban = '011111111111' WHERE codigo_ban = 'R2'");
    exec("UPDATE datos_banca SET encargado_ban = '' WHERE codigo_ban = 'R3'");
    EXPECT_EQ(consoleScalar("SELECT GROUP_CONCAT(codigo_ban ORDER BY codigo_ban) FROM datos_banca "
                            "WHERE b_rec_age_dir(codigo_ban)=1"),
              "0001,R1,R11,R111,R1111");
}

TEST_F(RedConsultas, GroupMembershipIsTheAgencysGroupText) {
    expectAll({{"b_cualgrupo('A1', '07')", "SI"},   // "/01/07/"
               {"b_cualgrupo('A1', '01')", "SI"},
               {"b_cualgrupo('A1', '07 ')", "SI"},
               {"b_cualgrupo('a1', '07')", "SI"},
               {"b_cualgrupo('A1', '0')", "NO"},
               {"b_cualgrupo('A1', '01/07')", "SI"},   // as the text holds it
               {"b_cualgrupo('A11', '1')", "NO"},      // "/11/"
               {"b_cualgrupo('A11', '11')", "SI"},
               {"b_cualgrupo('A1', '')", "NO"},
               {"b_cualgrupo('A111', '01')", "NO"},     // no groups
               {"b_cualgrupo('NADA', '01')", "NO"},
               {"b_cualgrupo('A1', NULL)", "NO"}});
    // As the accounts' filters use it, next to a literal.
    EXPECT_EQ(consoleScalar("SELECT GROUP_CONCAT(codigo_age ORDER BY codigo_age) FROM agencias_banca "
                            "WHERE b_cualgrupo(codigo_age,'01')='SI'"),
              "A1,A2");
}

TEST_F(RedConsultas, CollectorsOfAgencies) {
    expectAll({{"cualcobra('A1')", "C1"}, {"cualcobra('a11')", "C11"}, {"cualcobra('A111')", ""},
               {"cualcobra('NADA')", ""}, {"CualNombreCobrador('C1')", "PEDRO PEREZ"},
               {"CualNombreCobrador('c11')", "LUIS LOPEZ"}, {"CualNombreCobrador('NADA')", ""}});
    // The routes' collector list and the accounts' collector filter, as their statements stand.
    EXPECT_EQ(consoleRows("SELECT codigo_cob, CualNombreCobrador(codigo_cob) nombre FROM cobrador_banca WHERE "
                          "codigo_ban='0001' AND exjs(cobrador_data,'estado')='A'"),
              (Rows{{"C1", "PEDRO PEREZ"}}));
    EXPECT_EQ(consoleScalar("SELECT COUNT(*) FROM ren_tickets WHERE cualcobra(cod_agencia)='C1'"), "2");
}

TEST_F(RedConsultas, LotteryKindAndAttributes) {
    expectAll({{"sig_lot('TRIPLE A')", "S"},
               {"sig_lot('TERMINAL')", "N"},
               {"sig_lot('CUATRO')", "P"},
               {"sig_lot('LOTTO 1')", "1"},
               {"sig_lot('PAREJAS')", "F"},
               {"sig_lot('Zamorano ')", "N"},
               {"IFNULL(sig_lot('NADA'), 'nulo')", "nulo"},
               {"lote_config('TRIPLE A', 3)", "1"},     // "00100000"
               {"lote_config('TRIPLE A', 1)", "0"},
               {"lote_config('TRIPLE A', 9)", "0"},     // past the end
               {"lote_config('GUACHARO', 9)", "1"},
               {"lote_config('TRIPLE A', 0)", "0"},
               {"lote_config('TRIPLE A', -6)", "0"},
               {"lote_config('NADA', 3)", "0"},
               {"lote_config('TRIPLE A', 3)=1", "1"},   // compared with a number, as the analyses do
               {"lote_producto('GUACHARO')", "ANIMALITOS"},
               {"lote_operadora('CUATRO')", "OPERADORA A"},
               {"lote_producto('NADA')", ""},
               {"lote_pos('ZAMORANO')", "7"},
               {"IFNULL(lote_pos('NADA'), 'nulo')", "nulo"}});
    // The catalogue's filters by kind.
    EXPECT_EQ(consoleScalar("SELECT GROUP_CONCAT(codigo_lot ORDER BY posicion) FROM loterias_banca2 "
                            "where sig_lot(codigo_lot) NOT IN ('N','S','P')"),
              "LOTTO 1,GUACHARO,PAREJAS");
    EXPECT_EQ(consoleScalar("SELECT GROUP_CONCAT(codigo_lot ORDER BY posicion) FROM loterias_banca2 "
                            "where FIND_IN_SET(sig_lot(codigo_lot),'N,S')"),
              "TRIPLE A,TERMINAL,zamorano,INACTIVA");
}

TEST_F(RedConsultas, PlayingDaysFollowTheWeekdayMask) {
    // TERMINAL plays Monday, Wednesday and Sunday (69); LOTTO 1 has no mask; CUATRO Monday to Saturday.
    expectAll({{"lote_dia('TERMINAL', '2026-12-14')", "1"},   // Monday
               {"lote_dia('TERMINAL', '2026-12-15')", "0"},   // Tuesday
               {"lote_dia('TERMINAL', '2026-12-16')", "1"},   // Wednesday
               {"lote_dia('TERMINAL', '2026-12-19')", "0"},   // Saturday
               {"lote_dia('TERMINAL', '2026-12-20')", "1"},   // Sunday
               {"lote_dia('CUATRO', '2026-12-20')", "0"},
               {"lote_dia('LOTTO 1', '2026-12-15')", "1"},
               {"lote_dia('NADA', '2026-12-14')", "0"},
               {"lote_dia('TERMINAL', NULL)", "0"}});
}

TEST_F(RedConsultas, ClosedLotteriesFollowTheServersClock) {
    struct Caso {
        const char *date, *time, *lottery, *expected;
    };
    // TRIPLE A and TERMINAL close at 12:30, the others at 19:00; TERMINAL has no Sunday hour.
    for (const Caso& c : std::vector<Caso>{{"2026-12-14", "10:00:00", "TRIPLE A", "0"},
                                           {"2026-12-14", "12:29:59", "TRIPLE A", "0"},
                                           {"2026-12-14", "12:30:00", "TRIPLE A", "1"},
                                           {"2026-12-14", "12:30:00", "CUATRO", "0"},
                                           {"2026-12-14", "23:00:00", "CUATRO", "1"},
                                           {"2026-12-15", "10:00:00", "TERMINAL", "1"},   // does not play
                                           {"2026-12-16", "10:00:00", "TERMINAL", "0"},
                                           {"2026-12-20", "10:00:00", "TERMINAL", "1"},   // plays, no hour
                                           {"2026-12-14", "10:00:00", "NADA", "1"}}) {
        fixClock(c.date, c.time);
        EXPECT_EQ(consoleScalar(std::string("SELECT est_lot('") + c.lottery + "')"), c.expected)
            << c.lottery << " " << c.date << " " << c.time;
    }
    // The state is the callers' own filter: the inactive lottery is open by the clock alone.
    fixClock("2026-12-14", "12:30:00");
    EXPECT_EQ(consoleScalar("SELECT GROUP_CONCAT(codigo_lot ORDER BY posicion) FROM loterias_banca2 "
                            "WHERE est_lot(codigo_lot)=0"),
              "CUATRO,LOTTO 1,GUACHARO,PAREJAS,zamorano,INACTIVA");
}

TEST_F(RedConsultas, AnimalOfAPlayedText) {
    exec("INSERT INTO animalitos (tipo_sorteo, id_animal, nom_animal, nom_animal2) VALUES "
         "('1', '0', 'DELFIN', ''), ('1', '5', 'LEON', ''), ('1', '12', 'CABALLO', ''), ('1', '90', 'NO JUEGA', ''), "
         "('D', '0', 'BALLENA', ''), ('D', '00', 'DOBLE CERO', ''), ('D', '90', 'PAVO', ''), "
         "('F', '0', 'DELFIN', 'BALLENA'), ('F', '12', 'CABALLO', 'BURRO'), ('F', '3', 'CIEMPIES', 'ALACRAN')");
    // LOTTO 1 (kind '1') has no slot of its own for the zero animal; GUACHARO (kind 'D') has.
    expectAll({{"cualanimal_pre('105')", "5.LEON"},
               {"cualanimal_pre('112')", "12.CABALLO"},
               {"cualanimal_pre('10')", "0.DELFIN"},
               {"cualanimal_pre('1Z0')", "0.DELFIN"},
               {"cualanimal_pre('190')", "0.DELFIN"},
               {"cualanimal_pre('DZ0')", "0.BALLENA"},
               {"cualanimal_pre('Dz0')", "0.BALLENA"},
               {"cualanimal_pre('D90')", "90.PAVO"},
               {"cualanimal_pre('D00')", "00.DOBLE CERO"},
               {"cualanimal_pre('177')", "77."},
               {"cualanimal_pre('1XY')", "XY."},
               {"cualanimal_pre('F1203')", "CABALLO/ALACRAN"},
               {"cualanimal_pre('F9012')", "DELFIN/BURRO"},
               {"cualanimal_pre('F0377')", "CIEMPIES/"},
               {"IFNULL(cualanimal_pre(NULL), 'nulo')", "nulo"},
               // How the prize lists split it.
               {"SUBSTRING_INDEX(cualanimal_pre('105'),'.',1)", "5"},
               {"SUBSTRING_INDEX(cualanimal_pre('105'),'.',-1)", "LEON"},
               {"SUBSTRING_INDEX(cualanimal_pre(CONCAT(sig_lot('GUACHARO'),'Z0')),'.',-1)", "BALLENA"}});
}

TEST_F(RedConsultas, ValueWritersScopeOfTheSessionsBank) {
    struct Caso {
        const char *bank, *login, *code, *banca, *expected;
    };
    const std::vector<Caso> cases{
        {"0001", "jefe", "A2", kSuperUserText, "1"},          // a super user with the super-user text
        {"0001", "jefe", "R3", kSuperUserText, "1"},
        {"0001", "jefe", "A2", "TEXTO-SUPER-PRUEBA", "0"},   // the text exactly as configured
        {"0001", "red", "A2", kSuperUserText, "0"},          // not a super user
        {"0001", "red", "A2", "0001", "1"},                  // the head bank reaches every code
        {"0001", "red", "R1111", "0001", "1"},
        {"0001", "red", "NADA", "0001", "0"},
        {"0001", "red", "A111", "R11", "0"},                 // not the session's bank
        {"R11", "redr", "A11", "R11", "1"},                  // its own agency
        {"R11", "redr", "A111", "r11", "1"},
        {"R11", "redr", "R11", "R11", "1"},                  // itself
        {"R11", "redr", "R1111", "R11", "1"},
        {"R11", "redr", "A1", "R11", "0"},
        {"R11", "redr", "R1", "R11", "0"},
        {"R11", "redr", "A2", "R11", "0"},
        {"R11", "redr", "A111", kSuperUserText, "0"},
    };
    db::Connection conn;
    ASSERT_TRUE(conn.connect(db().adminParams())) << conn.lastError().message;
    // Without a session nothing is in reach.
    EXPECT_EQ(on(conn, "SELECT b_banca_alcance('A1', '0001')"), "0");
    std::string signedIn;
    for (const auto& c : cases) {
        if (signedIn != std::string(c.bank) + "/" + c.login) {
            signInAs(conn, c.bank, c.login);
            signedIn = std::string(c.bank) + "/" + c.login;
        }
        EXPECT_EQ(on(conn, "SELECT b_banca_alcance(" + q(c.code) + ", " + q(c.banca) + ")"), c.expected)
            << c.login << ": " << c.code << " with " << c.banca;
    }
    // Without the setting (or with it empty) no text stands for the super user.
    signInAs(conn, "0001", "jefe");
    exec("UPDATE cfg_banca SET valor = '' WHERE clave = 'superusu_texto'");
    EXPECT_EQ(on(conn, "SELECT b_banca_alcance('A2', '')"), "0");
    exec("DELETE FROM cfg_banca WHERE clave = 'superusu_texto'");
    EXPECT_EQ(on(conn, std::string("SELECT b_banca_alcance('A2', '") + kSuperUserText + "')"), "0");
    // Only routines reach it.
    const std::string err = consoleCall("SELECT b_banca_alcance('A2', '0001')");
    EXPECT_NE(err.find("denied"), std::string::npos) << err;
}

TEST_F(RedConsultas, AgencyChainsFollowAMovedSubBank) {
    EXPECT_EQ(chain("A111"), "0001>R1>R11>R111");
    EXPECT_EQ(chain("A1"), "0001>R1");
    EXPECT_EQ(agenciesBelow("R1"), "A1,A11,A111,A1111");
    EXPECT_EQ(agenciesBelow("R2"), "A2");

    exec("UPDATE datos_banca SET codigo_pad = 'R2' WHERE codigo_ban = 'R11'");
    EXPECT_EQ(chain("A111"), "0001>R2>R11>R111");
    EXPECT_EQ(chain("A1111"), "0001>R2>R11>R111>R1111");
    EXPECT_EQ(agenciesBelow("R1"), "A1");
    EXPECT_EQ(agenciesBelow("R2"), "A11,A111,A1111,A2");
    EXPECT_EQ(agenciesBelow("R111"), "A111,A1111");
    EXPECT_EQ(agenciesBelow("0001"), "A1,A11,A111,A1111,A2,A3");

    // A rebuild of the whole table gives the same rows.
    const std::string before = scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', cod_agencia, niv1, niv2, niv3, niv4, niv5) "
                                      "ORDER BY cod_agencia) FROM agencias_pad_fis");
    exec("DELETE FROM agencias_pad_fis");
    exec("CALL b_pad_fis_rehacer(NULL)");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS(':', cod_agencia, niv1, niv2, niv3, niv4, niv5) "
                     "ORDER BY cod_agencia) FROM agencias_pad_fis"),
              before);
}

TEST_F(RedConsultas, AgencyRowsFollowCreationOwnerCodeAndDeletion) {
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('A12', 'R12', 'NUEVA'), "
         "('A0', '0001', 'DE LA BANCA')");
    EXPECT_EQ(chain("A12"), "0001>R1>R12");
    EXPECT_EQ(chain("A0"), "0001");
    exec("UPDATE agencias_banca SET codigo_ban = 'R1111' WHERE codigo_age = 'A12'");
    EXPECT_EQ(chain("A12"), "0001>R1>R11>R111>R1111");
    exec("UPDATE agencias_banca SET codigo_age = 'A13' WHERE codigo_age = 'A12'");
    EXPECT_EQ(chain("A12"), "-");
    EXPECT_EQ(chain("A13"), "0001>R1>R11>R111>R1111");
    exec("UPDATE agencias_banca SET nombre_age = 'OTRO' WHERE codigo_age = 'A13'");
    EXPECT_EQ(chain("A13"), "0001>R1>R11>R111>R1111");
    exec("DELETE FROM agencias_banca WHERE codigo_age = 'A13'");
    EXPECT_EQ(chain("A13"), "-");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_pad_fis"), scalar("SELECT COUNT(*) FROM agencias_banca"));
}

TEST_F(RedConsultas, AChainDeeperThanTwentyIsRefused) {
    // Q1 .. Q20 one below the other from the top: Q19 is the 20th receiver counting the head bank.
    for (int n = 1; n <= 20; ++n)
        exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('Q" + std::to_string(n) + "', 'HONDO', " +
             q(n == 1 ? "" : "Q" + std::to_string(n - 1)) + ")");
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('AQ19', 'Q19', 'AL FONDO')");
    EXPECT_EQ(scalar("SELECT niv20 = (SELECT id_rec FROM datos_banca WHERE codigo_ban = 'Q19') FROM agencias_pad_fis "
                     "WHERE cod_agencia = 'AQ19'"),
              "1");
    const std::string refused = "Una agencia no puede quedar a mas de 20 niveles de la banca: cadena de receptores demasiado larga";
    auto& admin = db().admin();
    EXPECT_FALSE(admin.execute("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('AQ20', 'Q20', 'X')"));
    EXPECT_EQ(admin.lastError().sqlstate + ": " + admin.lastError().message, "45000: " + refused);
    EXPECT_FALSE(admin.execute("UPDATE agencias_banca SET codigo_ban = 'Q20' WHERE codigo_age = 'A1'"));
    // Moving the chain one level down would put AQ19 there too: the move is refused whole.
    EXPECT_FALSE(admin.execute("UPDATE datos_banca SET codigo_pad = 'R2' WHERE codigo_ban = 'Q1'"));
    EXPECT_EQ(admin.lastError().message, refused);
    EXPECT_EQ(scalar("SELECT CONCAT(codigo_pad, '|', (SELECT codigo_ban FROM agencias_banca WHERE codigo_age = 'A1'), '|', "
                     "(SELECT COUNT(*) FROM agencias_banca WHERE codigo_age = 'AQ20')) FROM datos_banca WHERE codigo_ban = 'Q1'"),
              "|R1|0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM arbol_rec WHERE codigo = 'Q19'"), "19");
    EXPECT_EQ(chain("A1"), "0001>R1");
}

}  // namespace
}  // namespace gvb::test
