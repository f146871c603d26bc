// The sales history of a day (historico_ganancias, historico_ganancias_rec): the figures of an agency and
// of its sub-banks under each premia mode, the invariants that tie the two tables to the lines and
// prizes, the day close (what it moves, keeps and refuses), the rebuild of closed days, and the
// terminal-prize functions of the play analyses.
#include "tests/support/HistoryInvariants.h"
#include "tests/support/PrizesFixture.h"

#include <gtest/gtest.h>

using namespace gvb::test;

namespace {

class Historia : public PrizesDb {
protected:
    bool tryExec(const std::string& sql) { return db().admin().execute(sql); }
    std::string lastError() { return db().admin().lastError().message; }

    // A ticket of agency `age` on day `d` with the given lines (lottery, number, amount); returns the
    // id of its first line.
    std::string sell(const std::string& age, int ticket, const std::string& d,
                     const std::vector<std::tuple<std::string, std::string, std::string>>& lines,
                     const std::string& table = "ren_tickets") {
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora) VALUES (" + q(age) + ", " +
             std::to_string(ticket) + ", " + q(d) + ", '09:00:00')");
        std::string first;
        for (const auto& [lot, num, amount] : lines) {
            exec("INSERT INTO " + table + " (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) VALUES (" +
                 std::to_string(ticket) + ", " + q(age) + ", " + q(d) + ", " + q(lot) + ", " + q(num) + ", '', " +
                 amount + ")");
            if (first.empty()) first = scalar("SELECT MAX(id_ren) FROM " + table);
        }
        return first;
    }
    // A prize row for the line with this id (the settlement's shape).
    void prize(const std::string& idRen, const std::string& valor, const std::string& factor, int tipo) {
        exec("INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, "
             "monto, valor_pre, factor, tipo) SELECT r.id_ren, r.fecha, r.cod_agencia, a.codigo_ban, r.nro_ticket, "
             "r.cod_loteria, r.numero, r.monto, " + valor + ", " + factor + ", " + std::to_string(tipo) +
             " FROM (SELECT * FROM ren_tickets UNION ALL SELECT * FROM historico_ren_tickets) r "
             "JOIN agencias_banca a ON a.codigo_age = r.cod_agencia WHERE r.id_ren = " + idRen);
    }
    void rates(const std::string& table, const std::string& code, const std::string& lot, const std::string& por,
               const std::string& ter, const std::string& gan, const std::string& tri = "0") {
        exec("REPLACE INTO " + table + " (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
             "valor_tri) VALUES (" + q(code) + ", " + q(lot) + ", 'A', " + por + ", " + ter + ", " + gan + ", " + tri +
             ")");
    }
    // The worked example's day (below): agency AX under RX with its rates, the sub-bank values 13 % /
    // 15 % / share 40 % / factor 550 held by `valuesOwner`, the sales and the winning triple, closed.
    void workedExample(const std::string& valuesOwner) {
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('AX', 'RX', 'AGENCIA EJEMPLO')");
        rates("porcentaje_agencia", "AX", "TERMINAL", "10", "12", "0", "600");
        rates("porcentaje_receptor", valuesOwner, "TERMINAL", "13", "15", "40", "550");
        const std::string winner = sell("AX", 1, kYesterday,
                                        {{"TERMINAL", "123", "1.00"}, {"TERMINAL", "456", "799.00"}, {"TERMINAL", "12", "200.00"}});
        prize(winner, "600.00", "600", 1);
        ASSERT_TRUE(tryExec(std::string("CALL b_cierre_dia('") + kYesterday + "')")) << lastError();
    }
    Rows history() {
        return rows("SELECT fecha, cod_agencia, cod_banca, cod_loteria, brutas, brutas_ter, netas, premios, utilidad, "
                    "pct_tri, pct_ter, pct_gan, premios_ter, b2, b3, b4, p2, p3, p4 FROM historico_ganancias "
                    "ORDER BY fecha, cod_agencia, cod_loteria");
    }
    Rows historyRec() {
        return rows("SELECT fecha, cod_agencia, cod_padre, niv_ban, cod_loteria, brutas, brutas_ter, netas, premios, "
                    "utilidad, pct_tri, pct_ter, pct_gan, premios_ter, b2, b3, b4, p2, p3, p4, modo "
                    "FROM historico_ganancias_rec ORDER BY fecha, cod_agencia, cod_loteria");
    }
};

// One agency AX under a first-level sub-bank RX; B 1000 of which Bt 200; agency rates 10 % / 12 %,
// no agency share; one winning triple of 1.00 at factor 600 (RX's factor 550); RX's rates 13 % / 15 %
// and share 40 %.
struct ModeCase {
    const char* mode;
    const char* netas;      // B - C_R
    const char* premios;    // P_R
    const char* utilidad;   // U_R - G_R
    const char* share;      // G_R = U_R - utilidad
    const char* margin;     // 296 - utilidad: what RX keeps
};
const ModeCase kModes[] = {
    {"0", "896.00", "600.00", "296.00", "0.00", "0.00"},
    {"1", "866.00", "600.00", "159.60", "106.40", "136.40"},
    {"2", "866.00", "550.00", "189.60", "126.40", "106.40"},
    {"3", "896.00", "600.00", "177.60", "118.40", "118.40"},
};

TEST_F(Historia, WorkedExampleOfEveryPremiaMode) {
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, porcentaje_2_ban) VALUES ('RX', 'EJEMPLO', "
         "'0001', '0')");
    ASSERT_NO_FATAL_FAILURE(workedExample("RX"));

    EXPECT_EQ(rows("SELECT cod_banca, brutas, brutas_ter, netas, premios, utilidad, premios_ter, b2, b3, p3 "
                   "FROM historico_ganancias WHERE cod_agencia = 'AX'"),
              (Rows{{"RX", "1000.00", "200.00", "896.00", "600.00", "296.00", "0.00", "200.00", "800.00", "600.00"}}));
    for (const auto& c : kModes) {
        SCOPED_TRACE(std::string("mode ") + c.mode);
        // A re-settlement with current values takes the sub-bank's mode of now.
        exec(std::string("UPDATE datos_banca SET porcentaje_2_ban = '") + c.mode + "' WHERE codigo_ban = 'RX'");
        ASSERT_TRUE(tryExec(std::string("CALL b_historia_dia('") + kYesterday + "', NULL, '[\"AX\"]', 1)"))
            << lastError();
        EXPECT_EQ(rows("SELECT cod_padre, niv_ban, brutas, brutas_ter, netas, premios, utilidad, "
                       "netas - premios - utilidad, (SELECT SUM(utilidad) FROM historico_ganancias h "
                       "WHERE h.fecha = r.fecha AND h.cod_banca = 'RX') - utilidad, modo "
                       "FROM historico_ganancias_rec r WHERE cod_agencia = 'RX'"),
                  (Rows{{"", "1", "1000.00", "200.00", c.netas, c.premios, c.utilidad, c.share, c.margin, c.mode}}));
    }
}

TEST_F(Historia, CloseMovesTheDayAndCleansItsGeneratedBlocks) {
    sell("A2", 7001, "2026-12-12", {{"LOTTO 1", "05", "3.00"}});
    const Rows dayLines = rows("SELECT id_ren, nro_ticket, cod_agencia, numero, monto, tipo, familia, cifras, valida "
                               "FROM ren_tickets WHERE fecha = '2026-12-12' ORDER BY id_ren");
    sell("A1", 7002, kYesterday, {{"TERMINAL", "12", "2.00"}});
    const Rows tickets = rows("SELECT * FROM tickets ORDER BY cod_agencia, nro_ticket");
    const Rows others = rows("SELECT id_ren FROM ren_tickets WHERE fecha <> '2026-12-12' ORDER BY id_ren");
    exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES "
         "('R1', 'TERMINAL', 'N12', 0, 'GR', '2026-12-11'), ('A1', 'TERMINAL', 'N13', 0, 'GA', '2026-12-12'), "
         "('R1', 'TERMINAL', 'N14', 0, 'GR', '2026-12-13'), ('R1', 'TERMINAL', 'N15', 0, 'MR', '2026-12-01'), "
         "('0001', 'TT', 'S5', 50, 'MA', '2026-12-12')");

    ASSERT_TRUE(tryExec("CALL b_cierre_dia('2026-12-12')")) << lastError();
    EXPECT_EQ(rows("SELECT id_ren, nro_ticket, cod_agencia, numero, monto, tipo, familia, cifras, valida "
                   "FROM historico_ren_tickets WHERE fecha = '2026-12-12' ORDER BY id_ren"),
              dayLines);
    EXPECT_EQ(rows("SELECT id_ren FROM ren_tickets ORDER BY id_ren"), others);
    EXPECT_EQ(rows("SELECT * FROM tickets ORDER BY cod_agencia, nro_ticket"), tickets);
    EXPECT_EQ(rows("SELECT cod_agencia, brutas FROM historico_ganancias WHERE fecha = '2026-12-12'"),
              (Rows{{"A2", "3.00"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM datos_banca WHERE fecha_pre IS NULL OR fecha_pre <> '2026-12-12'"), "0");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(numero ORDER BY numero) FROM tapados2"), "N14,N15,S5");
    EXPECT_EQ(rows("SELECT veces FROM cierre_dia WHERE fecha = '2026-12-12'"), (Rows{{"1"}}));
    EXPECT_EQ(auditCount("b_cierre_dia 2026-12-12 lineas=1 agencias=1 receptores=1"), 1);

    // An earlier day closed later does not take fecha_pre back.
    ASSERT_TRUE(tryExec("CALL b_cierre_dia('2026-12-01')")) << lastError();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM datos_banca WHERE fecha_pre <> '2026-12-12'"), "0");

    // Today, and any day after it, are still being sold: refused, nothing moves.
    const Rows before = rows("SELECT id_ren FROM ren_tickets ORDER BY id_ren");
    for (const char* d : {kFixtureDate, "2026-12-15"}) {
        SCOPED_TRACE(d);
        EXPECT_FALSE(tryExec(std::string("CALL b_cierre_dia('") + d + "')"));
        EXPECT_EQ(lastError(), "Solo se cierra un dia anterior a hoy");
    }
    EXPECT_EQ(rows("SELECT id_ren FROM ren_tickets ORDER BY id_ren"), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ganancias WHERE fecha = " + q(kFixtureDate)), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierre_dia WHERE fecha >= " + q(kFixtureDate)), "0");
}

TEST_F(Historia, TheMoveTakesEveryLineOnceWhateverItsChunks) {
    // Seven lines of the 12th whose ids are interleaved with lines of other days; one of them's lottery
    // changed kind after the sale, and the move keeps the classification the line was sold with.
    const std::string d = "2026-12-12";
    sell("A2", 7301, d, {{"TERMINAL", "123", "1.00"}, {"LOTTO 1", "05", "2.00"}, {"TERMINAL", "12", "3.00"}});
    sell("A1", 7302, kYesterday, {{"TERMINAL", "45", "4.00"}});
    sell("A2", 7303, d, {{"TRIPLE A", "123", "5.00"}, {"CUATRO", "1234", "6.00"}});
    sell("A1", 7304, kFixtureDate, {{"TERMINAL", "7", "7.00"}});
    sell("A1", 7305, d, {{"LOTTO 1", "T1213", "8.00"}, {"TERMINAL", "A12", "9.00"}});
    const std::string kind = scalar("SELECT signo_lot FROM loterias_banca2 WHERE codigo_lot = 'CUATRO'");
    exec("UPDATE loterias_banca2 SET signo_lot = 'NO' WHERE codigo_lot = 'CUATRO'");
    const std::string cols = "SELECT id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, anulado, "
                             "valida, tipo, familia, cifras FROM ";
    const Rows day = rows(cols + "ren_tickets WHERE fecha = " + q(d) + " ORDER BY id_ren");
    const Rows others = rows(cols + "ren_tickets WHERE fecha <> " + q(d) + " ORDER BY id_ren");
    const Rows history = rows(cols + "historico_ren_tickets ORDER BY id_ren");
    ASSERT_EQ(day.size(), 7u);
    ASSERT_EQ(scalar("SELECT clase_linea('CUATRO', '1234', '')"), "0//tri/");

    for (const int chunk : {1, 3, 7, 50000}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        ASSERT_TRUE(tryExec("CALL b_cierre_mover(" + q(d) + ", " + std::to_string(chunk) + ", @movidas)")) << lastError();
        EXPECT_EQ(scalar("SELECT @movidas"), "7");
        EXPECT_EQ(rows(cols + "historico_ren_tickets WHERE fecha = " + q(d) + " ORDER BY id_ren"), day);
        EXPECT_EQ(rows(cols + "ren_tickets ORDER BY id_ren"), others);
        EXPECT_EQ(rows(cols + "historico_ren_tickets WHERE fecha <> " + q(d) + " ORDER BY id_ren"), history);
        EXPECT_EQ(scalar("SELECT @b_cierre_mueve IS NULL"), "1") << "the mark outlives the move";
        // Back to the open day, as sold.
        exec("CREATE TEMPORARY TABLE t_dia AS " + cols + "historico_ren_tickets WHERE fecha = " + q(d));
        exec("DELETE FROM historico_ren_tickets WHERE fecha = " + q(d));
        exec("UPDATE loterias_banca2 SET signo_lot = " + q(kind) + " WHERE codigo_lot = 'CUATRO'");
        exec("INSERT INTO ren_tickets (id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, anulado) "
             "SELECT id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, anulado FROM t_dia");
        exec("UPDATE loterias_banca2 SET signo_lot = 'NO' WHERE codigo_lot = 'CUATRO'");
        exec("DROP TEMPORARY TABLE t_dia");
    }
}

TEST_F(Historia, TheDayPassesWholeFromTableToTableByItsPartition) {
    const std::string d = "2026-12-12";
    sell("A2", 7401, d, {{"TERMINAL", "123", "1.00"}, {"LOTTO 1", "05", "2.00"}, {"TERMINAL", "12", "3.00"}});
    sell("A1", 7402, kYesterday, {{"TERMINAL", "45", "4.00"}});
    sell("A1", 7403, kFixtureDate, {{"TERMINAL", "7", "7.00"}});
    const std::string cols = "SELECT id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, anulado, "
                             "valida, tipo, familia, cifras FROM ";
    const Rows day = rows(cols + "ren_tickets WHERE fecha = " + q(d) + " ORDER BY id_ren");
    const Rows yesterday = rows(cols + "ren_tickets WHERE fecha = " + q(kYesterday) + " ORDER BY id_ren");
    const Rows today = rows(cols + "ren_tickets WHERE fecha = " + q(kFixtureDate) + " ORDER BY id_ren");

    // The hand-over: the day's partition moves whole, its lines as they were; the day stays marked.
    const Rows others = rows(cols + "ren_tickets WHERE fecha <> " + q(d) + " ORDER BY id_ren");
    ASSERT_TRUE(tryExec("CALL b_cierre_intercambio(" + q(d) + ", @n)")) << lastError();
    EXPECT_EQ(scalar("SELECT @n"), "3");
    EXPECT_EQ(rows(cols + "historico_ren_tickets WHERE fecha = " + q(d) + " ORDER BY id_ren"), day);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets WHERE fecha = " + q(d)), "0");
    EXPECT_EQ(rows(cols + "ren_tickets WHERE fecha <> " + q(d) + " ORDER BY id_ren"), others);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets_cierre"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierre_en_curso WHERE fecha = " + q(d)), "1");

    // While another connection's close holds the day, its history and settlement wait for the end.
    exec("UPDATE cierre_en_curso SET conexion = 0");
    const std::string refused = "El dia 2026-12-12 se esta cerrando: intente de nuevo al terminar el cierre";
    EXPECT_FALSE(tryExec("CALL b_historia_dia(" + q(d) + ", NULL, NULL, 0)"));
    EXPECT_EQ(lastError(), refused);
    EXPECT_FALSE(tryExec("CALL b_pre_liquidar(" + q(d) + ", 'TERMINAL', @a, @b, @c, @e, @f)"));
    EXPECT_EQ(lastError(), refused);

    // That close's connection is gone: the next close clears its mark and ends the day.
    ASSERT_TRUE(tryExec("CALL b_cierre_dia(" + q(d) + ")")) << lastError();
    EXPECT_EQ(rows(cols + "historico_ren_tickets WHERE fecha = " + q(d) + " ORDER BY id_ren"), day);
    EXPECT_EQ(rows("SELECT cod_agencia, SUM(brutas) FROM historico_ganancias WHERE fecha = " + q(d) + " GROUP BY cod_agencia"),
              (Rows{{"A2", "6.00"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierre_en_curso"), "0");

    // A close stopped between the two tables left yesterday's lines in the staging table: the next
    // close puts them in the history, ids and classification kept.
    const Rows closedYesterday = rows(cols + "historico_ren_tickets WHERE fecha = " + q(kYesterday) + " ORDER BY id_ren");
    Rows allYesterday = closedYesterday;
    allYesterday.insert(allYesterday.end(), yesterday.begin(), yesterday.end());
    const std::string brutas = scalar("SELECT SUM(monto) FROM (SELECT monto FROM ren_tickets WHERE fecha = " + q(kYesterday) +
                                      " AND anulado = 'N' UNION ALL SELECT monto FROM historico_ren_tickets WHERE fecha = " +
                                      q(kYesterday) + " AND anulado = 'N') x");
    exec("INSERT INTO ren_tickets_cierre SELECT * FROM ren_tickets WHERE fecha = " + q(kYesterday));
    exec("DELETE FROM ren_tickets WHERE fecha = " + q(kYesterday));
    exec("INSERT INTO cierre_en_curso (fecha, conexion, desde) VALUES (" + q(kYesterday) + ", 0, NOW())");
    ASSERT_TRUE(tryExec("CALL b_cierre_dia(" + q(kYesterday) + ")")) << lastError();
    EXPECT_EQ(rows(cols + "historico_ren_tickets WHERE fecha = " + q(kYesterday) + " ORDER BY id_ren"), allYesterday);
    EXPECT_EQ(scalar("SELECT SUM(brutas) FROM historico_ganancias WHERE fecha = " + q(kYesterday)), brutas);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets_cierre"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierre_en_curso"), "0");
    EXPECT_EQ(rows(cols + "ren_tickets ORDER BY id_ren"), today);

    // A day the history already holds lines of is moved row by row, all of it.
    sell("A1", 7404, "2026-12-11", {{"TERMINAL", "88", "8.00"}}, "historico_ren_tickets");
    sell("A1", 7405, "2026-12-11", {{"TERMINAL", "89", "9.00"}});
    ASSERT_TRUE(tryExec("CALL b_cierre_intercambio('2026-12-11', @n)")) << lastError();
    EXPECT_EQ(scalar("SELECT @n IS NULL"), "1");
    ASSERT_TRUE(tryExec("CALL b_cierre_dia('2026-12-11')")) << lastError();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(numero ORDER BY numero) FROM historico_ren_tickets WHERE fecha = '2026-12-11'"),
              "88,89");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets WHERE fecha = '2026-12-11'"), "0");
}

// A history loaded in bulk, or partitioned in one piece, has one partition around the day to close.
// It is split around the day without writing a line when its lines all lie on one side of the day;
// a partition with lines on both sides, or lines of the day itself, is left as it is.
TEST_F(Historia, TheHistoryInOnePieceIsSplitAroundTheDayWithoutWritingALine) {
    exec("DELETE FROM historico_ren_tickets");   // the fixture's closed days: only the lines below
    exec("ALTER TABLE historico_ren_tickets PARTITION BY RANGE COLUMNS (fecha) "
         "(PARTITION despues VALUES LESS THAN (MAXVALUE))");
    for (const char* d : {"2026-12-06", "2026-12-08", "2026-12-10"})
        sell("A1", 7600 + std::stoi(std::string(d).substr(8)), d, {{"TERMINAL", "12", "1.00"}, {"TERMINAL", "13", "2.00"}},
             "historico_ren_tickets");
    const std::string cols = "SELECT id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto, anulado, "
                             "valida, tipo, familia, cifras FROM historico_ren_tickets ORDER BY id_ren";
    const Rows history = rows(cols);
    const auto parts = [&] {
        return scalar("SELECT GROUP_CONCAT(PARTITION_NAME, ':', PARTITION_DESCRIPTION ORDER BY PARTITION_ORDINAL_POSITION) "
                      "FROM information_schema.PARTITIONS WHERE TABLE_SCHEMA = DATABASE() "
                      "AND TABLE_NAME = 'historico_ren_tickets'");
    };
    const struct {
        const char* day;
        const char* parte;   // "NULL": left as it is
        const char* parts;
    } cases[] = {
        {"2026-12-07", "NULL", "despues:MAXVALUE"},
        {"2026-12-12", "d20261212",
         "h20261212:'2026-12-12',d20261212:'2026-12-13',despues:MAXVALUE"},
        {"2026-12-05", "d20261205",
         "h20261205:'2026-12-05',d20261205:'2026-12-06',h20261212:'2026-12-12',d20261212:'2026-12-13',despues:MAXVALUE"},
        {"2026-12-08", "NULL",
         "h20261205:'2026-12-05',d20261205:'2026-12-06',h20261212:'2026-12-12',d20261212:'2026-12-13',despues:MAXVALUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        ASSERT_TRUE(tryExec(std::string("CALL b_lineas_aislar(1, '") + c.day + "', 1, @parte)")) << lastError();
        EXPECT_EQ(scalar("SELECT IFNULL(@parte, 'NULL')"), c.parte);
        EXPECT_EQ(parts(), c.parts);
        EXPECT_EQ(rows(cols), history);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets_aparte"), "0");
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ren_tickets PARTITION (h20261212)"), "6");

    // A split stopped with the lines out of the history: they go back before the next one.
    exec("ALTER TABLE historico_ren_tickets EXCHANGE PARTITION h20261212 WITH TABLE ren_tickets_aparte");
    ASSERT_TRUE(tryExec("CALL b_lineas_recobrar()")) << lastError();
    EXPECT_EQ(rows(cols), history);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets_aparte"), "0");
    // ...unless their partition took other lines meanwhile: the administrator is told, nothing moves.
    exec("ALTER TABLE historico_ren_tickets EXCHANGE PARTITION h20261212 WITH TABLE ren_tickets_aparte");
    sell("A1", 7611, "2026-12-11", {{"TERMINAL", "14", "3.00"}}, "historico_ren_tickets");
    EXPECT_FALSE(tryExec("CALL b_lineas_recobrar()"));
    EXPECT_EQ(lastError(), "Hay lineas del historico en ren_tickets_aparte que no vuelven a su particion");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets_aparte"), "6");
    exec("DELETE FROM historico_ren_tickets WHERE fecha = '2026-12-11'");
    ASSERT_TRUE(tryExec("CALL b_lineas_recobrar()")) << lastError();
    EXPECT_EQ(rows(cols), history);

    // In ren_tickets, a partition that holds the day's lines and no other day's is the day's as it is
    // (lines dated far ahead, in the last partition).
    sell("A2", 7620, "2027-06-01", {{"TERMINAL", "15", "1.00"}, {"TERMINAL", "16", "1.00"}});
    ASSERT_TRUE(tryExec("CALL b_lineas_aislar(0, '2027-06-01', 1, @parte)")) << lastError();
    EXPECT_EQ(scalar("SELECT @parte"), "despues");
}

TEST_F(Historia, ALineIdSentByItsWriterMustBeNew) {
    const std::string old = sell("A1", 7501, "2026-12-12", {{"TERMINAL", "12", "1.00"}});
    const std::string open = sell("A1", 7502, kYesterday, {{"TERMINAL", "13", "1.00"}});
    ASSERT_TRUE(tryExec("CALL b_cierre_dia('2026-12-12')")) << lastError();
    sell("A1", 7504, kFixtureDate, {{"TERMINAL", "16", "1.00"}});
    struct Case { std::string id; const char* error; };
    for (const Case& c : {Case{old, "El id_ren de la linea ya existe en el historico"},
                          Case{open, "El id_ren de la linea ya existe"}}) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(tryExec("INSERT INTO ren_tickets (id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) "
                             "VALUES (" + c.id + ", 7503, 'A1', " + q(kFixtureDate) + ", 'TERMINAL', '14', 1)"));
        EXPECT_EQ(lastError(), c.error);
    }
    // The sequence's own ids pass, one statement of many lines too.
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, monto) VALUES "
         "(7503, 'A1', " + q(kFixtureDate) + ", 'TERMINAL', '14', 1), (7503, 'A1', " + q(kFixtureDate) + ", 'TERMINAL', '15', 1)");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT id_ren) FROM ren_tickets WHERE nro_ticket = 7503"), "2");
}

TEST_F(Historia, AMissingRowTakesTheNearestAncestors) {
    // The worked example with RX's row held by its parent RP only: RX is priced as if the row were its own.
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, porcentaje_2_ban) VALUES "
         "('RP', 'PADRE', '0001', '0'), ('RX', 'EJEMPLO', 'RP', '0')");
    ASSERT_NO_FATAL_FAILURE(workedExample("RP"));
    for (const auto& c : kModes) {
        SCOPED_TRACE(std::string("mode ") + c.mode);
        exec(std::string("UPDATE datos_banca SET porcentaje_2_ban = '") + c.mode + "' WHERE codigo_ban = 'RX'");
        ASSERT_TRUE(tryExec(std::string("CALL b_historia_dia('") + kYesterday + "', NULL, '[\"AX\"]', 1)"))
            << lastError();
        EXPECT_EQ(rows("SELECT cod_padre, niv_ban, netas, premios, utilidad, CONCAT_WS('/', pct_tri, pct_ter, pct_gan) "
                       "FROM historico_ganancias_rec r WHERE cod_agencia = 'RX' AND cod_loteria = 'TERMINAL'"),
                  (Rows{{"RP", "2", c.netas, c.premios, c.utilidad, "13.00/15.00/40.00"}}));
    }
    // An agency without a row of its own, under RX: RP's rates too.
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('AY', 'RX', 'SIN VALORES')");
    sell("AY", 2, kYesterday, {{"TERMINAL", "456", "100.00"}}, "historico_ren_tickets");
    ASSERT_TRUE(tryExec(std::string("CALL b_historia_dia('") + kYesterday + "', NULL, '[\"AY\"]', 0)")) << lastError();
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', pct_tri, pct_ter, pct_gan, netas) FROM historico_ganancias "
                     "WHERE cod_agencia = 'AY'"),
              "13.00|15.00|40.00|87.00");
}

TEST_F(Historia, BuilderRunsInsideAStoredFunction) {
    // The settlement is a stored function: the builder must run inside its statement, and rebuild only
    // the lottery and agencies it is given.
    sell("A1", 7101, kYesterday, {{"TERMINAL", "12", "2.00"}, {"LOTTO 1", "05", "1.00"}});
    sell("A2", 7102, kYesterday, {{"TERMINAL", "12", "4.00"}});
    ASSERT_TRUE(tryExec(std::string("CALL b_cierre_dia('") + kYesterday + "')")) << lastError();
    exec("CREATE OR REPLACE FUNCTION t_liquida() RETURNS INT MODIFIES SQL DATA BEGIN "
         "CALL b_historia_dia('2026-12-13', 'TERMINAL', '[\"A1\"]', 0); RETURN 1; END");
    exec("UPDATE historico_ganancias SET brutas = 0 WHERE fecha = '2026-12-13'");
    EXPECT_EQ(scalar("SELECT t_liquida()"), "1");
    exec("DROP FUNCTION t_liquida");
    EXPECT_EQ(rows("SELECT cod_agencia, cod_loteria, brutas FROM historico_ganancias WHERE fecha = '2026-12-13' "
                   "AND cod_agencia IN ('A1', 'A2') ORDER BY 1, 2"),
              (Rows{{"A1", "LOTTO 1", "0.00"}, {"A1", "TERMINAL", "2.00"}, {"A1", "TRIPLE A", "0.00"},
                     {"A2", "TERMINAL", "0.00"}}));
}

// The terminal-prize functions over history rows written here. Lotteries proper: TERMINAL, TRIPLE A;
// figures: LOTTO 1. On 2026-12-11 R111 hung from R2 (the day's snapshot), on 2026-12-10 from R11.
struct PrizeSumCase {
    const char* function;
    const char* scope;
    const char* lotteries;
    const char* from;
    const char* to;
    const char* sum;
};
const PrizeSumCase kPrizeSums[] = {
    {"rec", "TT", "TT", "2026-12-10", "2026-12-11", "13131.50"},
    {"rec", "TT", "TN", "2026-12-10", "2026-12-11", "12130.50"},
    {"rec", "TT", "TS", "2026-12-10", "2026-12-11", "1001.00"},
    {"rec", "TT", "TT", "2026-12-10", "2026-12-12", "13171.50"},
    {"rec", "R1", "TT", "2026-12-10", "2026-12-11", "1131.50"},
    {"rec", "r1 ", "LOTTO 1", "2026-12-10", "2026-12-11", "1001.00"},
    {"rec", "R11", "TT", "2026-12-10", "2026-12-11", "100.00"},
    {"rec", "R9", "TT", "2026-12-10", "2026-12-11", "0.00"},
    {"age", "TT", "TT", "2026-12-10", "2026-12-11", "13131.00"},
    {"age", "TT", "TERMINAL", "2026-12-11", "2026-12-11", "2020.00"},
    {"age", "A1", "TT", "2026-12-10", "2026-12-11", "31.00"},
    {"age", "A1", "TN", "2026-12-10", "2026-12-12", "70.00"},
    {"age", "R1", "TT", "2026-12-10", "2026-12-11", "1131.00"},
    {"age", "R2", "TT", "2026-12-10", "2026-12-11", "12000.00"},
    {"age", "R11", "TS", "2026-12-10", "2026-12-11", "1000.00"},
};

TEST_F(Historia, TerminalPrizeFunctions) {
    exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, premios_ter) VALUES "
         "('2026-12-10', 'A1', 'R1', 'TERMINAL', 10), ('2026-12-10', 'A1', 'R1', 'LOTTO 1', 1), "
         "('2026-12-10', 'A11', 'R11', 'TERMINAL', 100), ('2026-12-10', 'A111', 'R111', 'LOTTO 1', 1000), "
         "('2026-12-10', 'A2', 'R2', 'TERMINAL', 10000), ('2026-12-11', 'A1', 'R1', 'TERMINAL', 20), "
         "('2026-12-11', 'A111', 'R111', 'TERMINAL', 2000), ('2026-12-12', 'A1', 'R1', 'TERMINAL', 40)");
    exec("INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_padre, cod_loteria, premios_ter) VALUES "
         "('2026-12-10', 'R1', '', 'TERMINAL', 110.50), ('2026-12-10', 'R1', '', 'LOTTO 1', 1001), "
         "('2026-12-10', 'R11', 'R1', 'TERMINAL', 100), ('2026-12-10', 'R2', '', 'TERMINAL', 10000), "
         "('2026-12-11', 'R1', '', 'TERMINAL', 20), ('2026-12-11', 'R2', '', 'TERMINAL', 2000), "
         "('2026-12-11', 'R111', 'R2', 'TERMINAL', 2000), ('2026-12-12', 'R1', '', 'TERMINAL', 40)");
    exec("INSERT INTO arbol_dia (fecha, codigo_ban, codigo_pad, nivel) VALUES "
         "('2026-12-10', 'R1', '', 1), ('2026-12-10', 'R11', 'R1', 2), ('2026-12-10', 'R111', 'R11', 3), "
         "('2026-12-10', 'R2', '', 1), ('2026-12-11', 'R1', '', 1), ('2026-12-11', 'R11', 'R1', 2), "
         "('2026-12-11', 'R111', 'R2', 2), ('2026-12-11', 'R2', '', 1)");
    for (const auto& c : kPrizeSums) {
        const std::string call = std::string("SELECT b_sum_pre_ana_") + c.function + "(" + q(c.scope) + ", " +
                                 q(c.lotteries) + ", " + q(c.from) + ", " + q(c.to) + ", 'C', '')";
        EXPECT_EQ(scalar(call), c.sum) << call;
    }
    // The column forms inside the analyses' grouped statements, read by the console.
    EXPECT_EQ(consoleRows("select cod_agencia as age,b_sum_pre_ana_rec(cod_agencia,'TT','2026-12-10','2026-12-11','C','') "
                          "as pre_ter from historico_ganancias_rec where fecha between '2026-12-10' and '2026-12-11' "
                          "and cod_padre='' group by cod_agencia"),
              (Rows{{"R1", "1131.50"}, {"R2", "12000.00"}}));
    EXPECT_EQ(consoleRows("select cod_loteria as nom,b_sum_pre_ana_rec('TT',cod_Loteria,'2026-12-10','2026-12-11','C','') "
                          "as pre_ter from historico_ganancias_rec where fecha between '2026-12-10' and '2026-12-11' "
                          "and cod_padre='' group by cod_Loteria order by nom"),
              (Rows{{"LOTTO 1", "1001.00"}, {"TERMINAL", "12130.50"}}));
    EXPECT_EQ(consoleRows("select cod_agencia as age,b_sum_pre_ana_age(cod_agencia,'TN','2026-12-10','2026-12-11','C','') "
                          "as pre_ter from historico_ganancias where fecha between '2026-12-10' and '2026-12-11' "
                          "group by cod_agencia"),
              (Rows{{"A1", "30.00"}, {"A11", "100.00"}, {"A111", "2000.00"}, {"A2", "10000.00"}}));
    EXPECT_EQ(consoleRows("select cod_loteria as nom,b_sum_pre_ana_age('R1',cod_loteria,'2026-12-10','2026-12-11','C','') "
                          "as pre_ter from historico_ganancias where fecha between '2026-12-10' and '2026-12-11' "
                          "group by cod_Loteria order by nom"),
              (Rows{{"LOTTO 1", "1001.00"}, {"TERMINAL", "130.00"}}));
}

// Three days of sales of every fixture agency on three lotteries, with prize rows, agency and sub-bank
// values differing by code, closed in order. Premia modes: R1 '1', R11 '2', R111 '3', R2 '0', the others '2'.
class HistoriaDias : public Historia {
protected:
    static constexpr const char* kDays[] = {"2026-12-11", "2026-12-12", "2026-12-13"};
    void SetUp() override {
        Historia::SetUp();
        if (HasFatalFailure()) return;
        exec("DELETE FROM porcentaje_agencia");
        exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan) "
             "SELECT a.codigo_age, l.codigo_lot, 'A', 10 + LENGTH(a.codigo_age), 12.50, IF(a.codigo_age = 'A1', 20, 0) "
             "FROM agencias_banca a JOIN loterias_banca2 l ON l.codigo_lot IN ('TERMINAL', 'LOTTO 1', 'CUATRO')");
        exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
             "valor_tri, valor_ter, valor_esq_ter) SELECT b.codigo_ban, l.codigo_lot, 'A', 9 + LENGTH(b.codigo_ban), "
             "14.25, 10 * LENGTH(b.codigo_ban), 500, 55 + LENGTH(b.codigo_ban), 4000 "
             "FROM datos_banca b JOIN loterias_banca2 l ON l.codigo_lot IN ('TERMINAL', 'LOTTO 1', 'CUATRO') "
             "WHERE b.codigo_ban <> '0001'");
        int ticket = 5000;
        for (int k = 0; k < 3; ++k) {
            for (const char* age : {"A1", "A11", "A111", "A1111", "A2", "A3"}) {
                const std::string amount = std::to_string(k + 1) + "." + std::to_string(10 + ticket % 7) + "5";
                const std::string first =
                    sell(age, ++ticket, kDays[k],
                         {{"TERMINAL", "12", amount}, {"TERMINAL", "345", "7.30"}, {"LOTTO 1", "05", "2.00"},
                          {"CUATRO", "1234", "1.15"}, {"TERMINAL", "A12", "0.50"}});
                const long id = std::stol(first);
                prize(first, "ROUND(monto * 60, 2)", "60", 2);
                if (ticket % 2) prize(std::to_string(id + 2), "61.00", "30.5", 9);
                if (ticket % 3) prize(std::to_string(id + 3), "4600.00", "4000", 8);
                // An annulled ticket counts nowhere.
                sell(age, ++ticket, kDays[k], {{"TERMINAL", "99", "100.00"}});
                exec("UPDATE tickets SET anulado = 'S' WHERE nro_ticket = " + std::to_string(ticket));
            }
        }
    }
    void closeAll() {
        for (const char* d : kDays) ASSERT_TRUE(tryExec(std::string("CALL b_cierre_dia('") + d + "')")) << lastError();
    }
    // Rows that break I6 and I7 (tests/support/HistoryInvariants.h).
    Rows agencyBreaches() { return history::agencyBreaches(db()); }
    Rows rollUpBreaches() { return history::rollUpBreaches(db()); }
};

TEST_F(HistoriaDias, ClosedDaysKeepEveryInvariant) {
    closeAll();
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM historico_ganancias WHERE fecha BETWEEN '2026-12-11' AND '2026-12-13'"),
              "55");   // 6 agencies x 3 lotteries x 3 days, and A1's fixture line of yesterday on TRIPLE A
    EXPECT_EQ(agencyBreaches(), Rows{});
    EXPECT_EQ(rollUpBreaches(), Rows{});
    // Every mode and level took part.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT CONCAT(cod_agencia, ':', modo, ':', niv_ban) ORDER BY cod_agencia) "
                     "FROM historico_ganancias_rec"),
              "R1:1:1,R11:2:2,R111:3:3,R1111:2:4,R2:0:1,R3:2:1");
    // I8: the first level carries every agency's sales.
    EXPECT_EQ(history::headTotalBreaches(db()), Rows{});
    // I9: the margin identity for every sub-bank, and margin 0 for a mode-0 one over plain agencies (R2).
    EXPECT_EQ(history::marginBreaches(db()), Rows{});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ganancias_rec WHERE cod_agencia = 'R2'"), "9");
    // I20: agencies' shares, sub-banks' margins and the head bank's gain add up to what the agencies made.
    EXPECT_EQ(history::conservationBreaches(db()), Rows{});
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT fecha, cod_loteria) FROM historico_ganancias_rec"), "10");
    // A mode-2 sub-bank prices its sub-tree's prizes with its own factors: R11's terminal factor is 58.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ganancias_rec r WHERE r.cod_agencia = 'R11' AND r.cod_loteria = "
                     "'TERMINAL' AND r.premios = (SELECT SUM(ROUND(p.monto * 58, 2)) FROM premios_agencia p "
                     "WHERE p.fecha = r.fecha AND p.cod_loteria = 'TERMINAL' AND p.codigo_age IN ('A11', 'A111', 'A1111'))"),
              "3");
}

TEST_F(HistoriaDias, ClosingAgainAndRebuildingChangeNothing) {
    closeAll();
    const Rows agencies = history(), banks = historyRec();
    const Rows lines = rows("SELECT id_ren, fecha, cod_agencia FROM historico_ren_tickets ORDER BY id_ren");
    for (const char* d : kDays) ASSERT_TRUE(tryExec(std::string("CALL b_cierre_dia('") + d + "')")) << lastError();
    EXPECT_EQ(history(), agencies);
    EXPECT_EQ(historyRec(), banks);
    EXPECT_EQ(rows("SELECT id_ren, fecha, cod_agencia FROM historico_ren_tickets ORDER BY id_ren"), lines);
    EXPECT_EQ(scalar("SELECT veces FROM cierre_dia WHERE fecha = '2026-12-12'"), "2");

    // Current values and modes change, rows get lost: a rebuild uses what each day was closed with.
    exec("UPDATE porcentaje_agencia SET valor_por = 30, valor_gan = 50");
    exec("UPDATE porcentaje_receptor SET valor_por = 1, valor_gan = 90, valor_ter = 1");
    exec("UPDATE datos_banca SET porcentaje_2_ban = '0'");
    exec("DELETE FROM historico_ganancias WHERE fecha = '2026-12-12'");
    exec("UPDATE historico_ganancias_rec SET utilidad = 0 WHERE fecha = '2026-12-13'");
    ASSERT_TRUE(tryExec("CALL b_reconstruir('2026-12-11')")) << lastError();
    // The deleted day's agency rows come back with the rates of now (none were stored); the rest is equal.
    EXPECT_EQ(rows("SELECT * FROM historico_ganancias WHERE fecha <> '2026-12-12' ORDER BY fecha, cod_agencia, cod_loteria"),
              rows("SELECT * FROM historico_ganancias WHERE fecha <> '2026-12-12' ORDER BY fecha, cod_agencia, cod_loteria"));
    Rows expected;
    for (const auto& r : agencies)
        if (r[0] != "2026-12-12") expected.push_back(r);
    Rows rebuilt;
    for (const auto& r : history())
        if (r[0] != "2026-12-12") rebuilt.push_back(r);
    EXPECT_EQ(rebuilt, expected);
    Rows banksExpected, banksRebuilt;
    for (const auto& r : banks)
        if (r[0] != "2026-12-12") banksExpected.push_back(r);
    for (const auto& r : historyRec())
        if (r[0] != "2026-12-12") banksRebuilt.push_back(r);
    EXPECT_EQ(banksRebuilt, banksExpected);
    EXPECT_EQ(agencyBreaches(), Rows{});
    EXPECT_EQ(auditCount("b_reconstruir 2026-12-11 dias=3"), 1);
}

TEST_F(HistoriaDias, TheLoadRebuildsHistoryBuiltWithZerosFromAMissingRow) {
    // R11 (mode '2') and its agency A11 have no row for TERMINAL: both take R1's.
    exec("DELETE FROM porcentaje_receptor WHERE codigo_age = 'R11' AND codigo_lot = 'TERMINAL'");
    exec("DELETE FROM porcentaje_agencia WHERE codigo_age = 'A11' AND codigo_lot = 'TERMINAL'");
    closeAll();
    const Rows agencies = history(), banks = historyRec();
    EXPECT_EQ(rows("SELECT DISTINCT CONCAT_WS('/', pct_tri, pct_ter, pct_gan) FROM historico_ganancias "
                   "WHERE cod_agencia = 'A11' AND cod_loteria = 'TERMINAL'"),
              (Rows{{"11.00/14.25/20.00"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_ganancias_rec r WHERE r.cod_agencia = 'R11' AND r.cod_loteria = "
                     "'TERMINAL' AND r.pct_tri = 11 AND r.premios = (SELECT SUM(ROUND(p.monto * 57, 2)) FROM "
                     "premios_agencia p WHERE p.fecha = r.fecha AND p.cod_loteria = 'TERMINAL' "
                     "AND p.codigo_age IN ('A11', 'A111', 'A1111'))"),
              "3") << "R11 prices its prizes with R1's terminal factor 57";
    EXPECT_EQ(agencyBreaches(), Rows{});
    EXPECT_EQ(rollUpBreaches(), Rows{});

    // What the close used to leave: zero rates for A11, no snapshot values for R11, its prizes at zero.
    exec("UPDATE historico_ganancias SET pct_tri = 0, pct_ter = 0, pct_gan = 0, netas = brutas "
         "WHERE cod_agencia = 'A11' AND cod_loteria = 'TERMINAL'");
    exec("DELETE FROM valores_rec_dia WHERE codigo_ban = 'R11' AND codigo_lot = 'TERMINAL'");
    exec("UPDATE historico_ganancias_rec SET netas = brutas, premios = 0, pct_tri = 0 "
         "WHERE cod_agencia = 'R11' AND cod_loteria = 'TERMINAL'");
    // The migration asks for the rebuild; the load runs it once the routines are in.
    exec("INSERT INTO historia_pendiente (desde) VALUES ('2026-12-01')");
    ASSERT_TRUE(tryExec("CALL b_tras_carga()")) << lastError();
    EXPECT_EQ(history(), agencies);
    EXPECT_EQ(historyRec(), banks);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historia_pendiente"), "0");
    EXPECT_EQ(auditCount("b_reconstruir 2026-12-11 dias=3"), 1);
    ASSERT_TRUE(tryExec("CALL b_tras_carga()")) << lastError();
    EXPECT_EQ(auditCount("b_reconstruir %"), 1) << "nothing left to do";
}

TEST_F(HistoriaDias, TheCloseCatchesUpEveryOpenDayOldestFirst) {
    // Today is the 14th; the 11th to the 13th are open. A close that fails on the 12th stops there.
    fixClock("2026-12-14", "00:05:00");
    exec("CREATE TRIGGER t_falla_cierre BEFORE INSERT ON cierre_dia FOR EACH ROW "
         "IF NEW.fecha = '2026-12-12' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla de prueba'; END IF");
    EXPECT_FALSE(tryExec("CALL b_cierre_pendientes()"));
    EXPECT_EQ(rows("SELECT fecha FROM cierre_dia ORDER BY fecha"), (Rows{{"2026-12-11"}}));
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT fecha) FROM ren_tickets WHERE fecha < '2026-12-14'"), "2");
    // The next run completes both, in order.
    exec("DROP TRIGGER t_falla_cierre");
    ASSERT_TRUE(tryExec("CALL b_cierre_pendientes()")) << lastError();
    EXPECT_EQ(rows("SELECT fecha FROM cierre_dia ORDER BY fecha"),
              (Rows{{"2026-12-11"}, {"2026-12-12"}, {"2026-12-13"}}));
    EXPECT_EQ(rows("SELECT SUBSTRING(operacion, 14, 10) FROM auditoria WHERE operacion LIKE 'b_cierre_dia %' "
                   "ORDER BY id"),
              (Rows{{"2026-12-11"}, {"2026-12-12"}, {"2026-12-13"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets WHERE fecha < '2026-12-14'"), "0");
    EXPECT_EQ(agencyBreaches(), Rows{});
    // Nothing is left: another run closes nothing.
    ASSERT_TRUE(tryExec("CALL b_cierre_pendientes()")) << lastError();
    EXPECT_EQ(scalar("SELECT SUM(veces) FROM cierre_dia"), "3");
}

TEST_F(HistoriaDias, RebuildKeepsTheParentOfTheDay) {
    closeAll();
    const Rows banks = historyRec();
    exec("UPDATE datos_banca SET codigo_pad = 'R2' WHERE codigo_ban = 'R111'");   // R111 (and R1111) move under R2
    exec("UPDATE agencias_banca SET codigo_ban = 'R2' WHERE codigo_age = 'A11'");
    ASSERT_TRUE(tryExec("CALL b_reconstruir('2026-12-13')")) << lastError();
    EXPECT_EQ(historyRec(), banks);
    EXPECT_EQ(rows("SELECT DISTINCT cod_padre, niv_ban FROM historico_ganancias_rec WHERE cod_agencia = 'R111'"),
              (Rows{{"R11", "3"}}));
    EXPECT_EQ(scalar("SELECT DISTINCT cod_banca FROM historico_ganancias WHERE cod_agencia = 'A11'"), "R11");
    // A day closed after the move takes the new tree.
    sell("A111", 9001, "2026-12-10", {{"TERMINAL", "12", "5.00"}});
    ASSERT_TRUE(tryExec("CALL b_cierre_dia('2026-12-10')")) << lastError();
    EXPECT_EQ(rows("SELECT cod_agencia, brutas FROM historico_ganancias_rec WHERE fecha = '2026-12-10' ORDER BY 1"),
              (Rows{{"R111", "5.00"}, {"R2", "5.00"}}));
}

}  // namespace
