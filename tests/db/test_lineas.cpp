// Ticket lines and the tables around them: what a line is (clase_linea and the columns the triggers
// keep), the keys that make a ticket, a line and a prize unique, the code columns' collation, and
// the prizes fixture itself.
#include "tests/support/PrizesFixture.h"

#include <gtest/gtest.h>

using namespace gvb::test;

namespace {

class Lineas : public PrizesDb {
protected:
    // The stored classification of the line with this id, in the function's own form.
    std::string stored(const std::string& table, const std::string& id) {
        return scalar("SELECT CONCAT(valida, '/', IFNULL(tipo, ''), '/', familia, '/', IFNULL(cifras, '')) FROM " +
                      table + " WHERE id_ren = " + id);
    }
    bool tryExec(const std::string& sql) { return db().admin().execute(sql); }
};

struct LineaCase {
    const char* lottery;   // a fixture lottery of the kind
    const char* numero;
    const char* signo;
    const char* clase;     // valida/tipo/familia/cifras
};

// Fixture lotteries by kind: TERMINAL "NO", CUATRO "PE", TRIPLE A "SI" zodiac, SIGNOS CA "SI" Ca-signs,
// LOTTO 1 "1A" and DIARIO "DA" without the zero-slot flag, GUACHARO "DA" with it, ESPECIAL "EA",
// Mega Lotto, PAREJAS "FA", zamorano "NO" stored in lower case.
const LineaCase kLineas[] = {
    {"TERMINAL", "1", "", "1/3/ter/1"},         {"CUATRO", "1", "", "1/3/ter/1"},
    {"TERMINAL", "12", "", "1/2/ter/2"},        {"CUATRO", "12", "", "1/2/ter/2"},
    {"TERMINAL", "123", "", "1/1/tri/3"},       {"CUATRO", "123", "", "1/1/tri/3"},
    {"TERMINAL", "1234", "", "0//tri/"},        {"CUATRO", "1234", "", "1/8/tri/4"},
    {"TERMINAL", "A12", "", "1/4/ter/2"},       {"TERMINAL", "a12", "", "1/4/ter/2"},
    {"TERMINAL", "V123", "", "1/6/tri/3"},      {"CUATRO", "V123", "", "1/6/tri/3"},
    {"TERMINAL", "V4321", "", "0//tri/"},       {"CUATRO", "V4321", "", "1/7/tri/4"},
    {"TERMINAL", "B77", "", "1/90/tri/"},       {"LOTTO 1", "B1", "", "1/90/tri/"},
    {"TERMINAL", "B", "", "0//tri/"},           {"TERMINAL", "A1", "", "0//tri/"},
    {"TERMINAL", "12345", "", "0//tri/"},       {"TERMINAL", "", "", "0//tri/"},
    {"TERMINAL", "T1213", "", "0//tri/"},       {"TERMINAL", "05", "MEG", "1/2/ter/2"},
    {"TRIPLE A", "123", "", "0//tri/"},         {"TRIPLE A", "123", "LEO", "1/1/tri/3"},
    {"TRIPLE A", "12", "pic", "1/2/ter/2"},     {"TRIPLE A", "123", "Ca2", "0//tri/"},
    {"SIGNOS CA", "123", "Ca2", "1/1/tri/3"},   {"SIGNOS CA", "123", "LEO", "0//tri/"},
    {"LOTTO 1", "90", "", "1/9/ter/2"},         {"LOTTO 1", "Z0", "", "1/9/ter/2"},
    {"GUACHARO", "90", "", "1/9/ter/2"},        {"GUACHARO", "Z0", "", "1/9/ter/2"},
    {"DIARIO", "90", "", "1/9/ter/2"},          {"DIARIO", "00", "", "1/9/ter/2"},
    {"LOTTO 1", "05", "", "1/9/ter/2"},         {"LOTTO 1", "5", "", "0//tri/"},
    {"LOTTO 1", "AB", "", "0//tri/"},           {"LOTTO 1", "123", "", "0//tri/"},
    {"Mega Lotto", "12", "MEG", "1/15/ter/2"},  {"Mega Lotto", "12", "", "1/9/ter/2"},
    {"Mega Lotto", "12", "LEO", "0//tri/"},     {"LOTTO 1", "12", "MEG", "0//tri/"},
    {"ESPECIAL", "12", "", "0//tri/"},          {"ESPECIAL", "12", "CaM", "1/9/ter/2"},
    {"ESPECIAL", "12", "LEO", "0//tri/"},
    {"PAREJAS", "05", "", "1/10/ter/2"},        {"PAREJAS", "0512", "", "1/11/tri/4"},
    {"PAREJAS", "9005", "", "1/11/tri/4"},      {"LOTTO 1", "0512", "", "0//tri/"},
    {"LOTTO 1", "T1213", "", "1/13/tri/"},      {"LOTTO 1", "C121314", "", "1/14/tri/"},
    {"LOTTO 1", "T1212", "", "0//tri/"},        {"LOTTO 1", "C12", "", "0//tri/"},
    {"PAREJAS", "T1213", "", "0//tri/"},        {"LOTTO 1", "T121314151617", "", "1/13/tri/"},
    {"LOTTO 1", "T12131415161718", "", "0//tri/"}, {"LOTTO 1", "T121", "", "0//tri/"},
    // The zero animal twice: "90" and "Z0" are one animal without the zero-slot flag, two with it.
    {"LOTTO 1", "T90Z0", "", "0//tri/"},        {"GUACHARO", "T90Z0", "", "1/13/tri/"},
    {"LOTTO 1", "T0505", "", "0//tri/"},        {"LOTTO 1", "T055", "", "0//tri/"},
    {"ZAMORANO", "12", "", "1/2/ter/2"},        {"NINGUNA", "12", "", "0//tri/"},
};

}  // namespace

TEST_F(Lineas, ClassificationOfEveryFormThroughTheFunctionAndBothTables) {
    int ticket = 50000;
    for (const auto& c : kLineas) {
        const std::string what = std::string(c.lottery) + " \"" + c.numero + "\" / \"" + c.signo + "\"";
        // The console may ask the function itself.
        EXPECT_EQ(consoleScalar("SELECT clase_linea(" + q(c.lottery) + ", " + q(c.numero) + ", " + q(c.signo) + ")"),
                  c.clase) << what;
        for (const std::string table : {"ren_tickets", "historico_ren_tickets"}) {
            exec("INSERT INTO " + table + " (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto) VALUES (" +
                 std::to_string(++ticket) + ", 'A1', '2026-12-14', " + q(c.lottery) + ", " + q(c.numero) + ", " +
                 q(c.signo) + ", 1)");
            EXPECT_EQ(stored(table, scalar("SELECT MAX(id_ren) FROM " + table)), c.clase) << table << ": " << what;
        }
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM lineas_desacordes"), "0");
}

TEST_F(Lineas, ChangingALinesNumberReclassifiesItAndTheColumnsCannotBeSetByHand) {
    const std::string id = scalar("SELECT id_ren FROM ren_tickets WHERE nro_ticket = 1003 AND numero = '1234'");
    exec("UPDATE ren_tickets SET cod_loteria = 'CUATRO' WHERE id_ren = " + id);
    EXPECT_EQ(stored("ren_tickets", id), "1/8/tri/4");
    exec("UPDATE ren_tickets SET valida = 0, tipo = 2, familia = 'ter', anulado = 'S' WHERE id_ren = " + id);
    EXPECT_EQ(stored("ren_tickets", id), "1/8/tri/4");
    const std::string old = scalar("SELECT id_ren FROM historico_ren_tickets WHERE numero = 'T0506'");
    exec("UPDATE historico_ren_tickets SET numero = 'T0505' WHERE id_ren = " + old);
    EXPECT_EQ(stored("historico_ren_tickets", old), "0//tri/");
}

TEST_F(Lineas, TicketsLinesAndPrizesAreUniqueForAllTime) {
    // The same agency and number on another day is refused; another agency may use the number.
    EXPECT_FALSE(tryExec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora) VALUES ('A1', 1001, '2026-12-15', '08:00')"));
    EXPECT_FALSE(tryExec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha) VALUES ('a1 ', 1001, '2026-12-15')"));
    EXPECT_TRUE(tryExec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha) VALUES ('A2', 1001, '2026-12-15')"));
    EXPECT_FALSE(tryExec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, tipo_equipo) VALUES ('A2', 7, "
                         "'2026-12-14', 'Radio')"));

    // The close moves a line with its id; the next line takes a new one, and an id of the history
    // cannot be given to a new line.
    const std::string id = scalar("SELECT id_ren FROM ren_tickets WHERE nro_ticket = 1002 AND numero = 'V4321'");
    exec("INSERT INTO historico_ren_tickets (id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, "
         "anulado) SELECT id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado "
         "FROM ren_tickets WHERE id_ren = " + id);
    exec("DELETE FROM ren_tickets WHERE id_ren = " + id);
    EXPECT_EQ(scalar("SELECT CONCAT(nro_ticket, ' ', numero, ' ', tipo) FROM historico_ren_tickets WHERE id_ren = " + id),
              "1002 V4321 7");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero) VALUES (1004, 'A1', '2026-12-14', "
         "'TERMINAL', '77')");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ren_tickets r JOIN historico_ren_tickets h USING (id_ren)"), "0");
    EXPECT_FALSE(tryExec("INSERT INTO ren_tickets (id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero) VALUES (" +
                         id + ", 1005, 'A1', '2026-12-14', 'TERMINAL', '78')"));
    EXPECT_EQ(db().admin().lastError().sqlstate, "45000");
    // An id sent ahead of the sequence (a load of another day) moves the sequence past it: the lines
    // sold after it never take it again.
    const long long next = std::stoll(scalar("SELECT next_not_cached_value FROM ren_tickets_id"));
    exec("INSERT INTO historico_ren_tickets (id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero) VALUES (" +
         std::to_string(next + 2) + ", 1006, 'A1', '2026-12-13', 'TERMINAL', '79')");
    for (int i = 0; i < 4; ++i)
        exec(
            "INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero) VALUES (1007, 'A1', "
            "'2026-12-14', 'TERMINAL', '8" +
            std::to_string(i) + "')");
    EXPECT_EQ(scalar("SELECT MIN(id_ren) FROM ren_tickets WHERE nro_ticket = 1007"), std::to_string(next + 3));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT id_ren FROM ren_tickets UNION ALL SELECT id_ren FROM "
                     "historico_ren_tickets) x"),
              scalar("SELECT COUNT(DISTINCT id_ren) FROM (SELECT id_ren FROM ren_tickets UNION ALL SELECT id_ren FROM "
                     "historico_ren_tickets) x"));

    // One prize row per line, even once the line has moved.
    const std::string prize = "INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, "
                              "numero, monto, valor_pre, factor, tipo) VALUES (" + id +
                              ", '2026-12-14', 'A1', 'R1', 1002, 'CUATRO', 'V4321', 2, 200, 100, 7)";
    EXPECT_TRUE(tryExec(prize));
    EXPECT_FALSE(tryExec(prize));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM premios_agencia"), "1");
}

TEST_F(Lineas, CodesMatchWithoutCaseAndTrailingBlanks) {
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha) VALUES ('0002', 1, '2026-12-14')");
    exec("INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, tipo) "
         "VALUES (999999, '2026-12-14', '0002', 'R1', 1, 'zamorano', '12', 2)");
    exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria) VALUES ('2026-12-14', '0002', 'R1', 'zamorano')");
    exec("INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_padre, cod_loteria) VALUES ('2026-12-14', 'R1', '', 'zamorano')");
    exec("INSERT INTO age_conexiones (cod_agencia, ide, ultima) VALUES ('0002', 'X', '2026-12-14 09:00')");
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero) VALUES (1, '0002', '2026-12-14', "
         "'zamorano', '12')");
    const struct {
        const char* sql;
        const char* answer;
    } cases[] = {
        {"SELECT COUNT(*) FROM tickets WHERE cod_agencia = '0002 '", "1"},
        {"SELECT COUNT(*) FROM premios_agencia WHERE codigo_age = '0002 ' AND cod_loteria = 'ZAMORANO'", "1"},
        {"SELECT COUNT(*) FROM historico_ganancias WHERE cod_agencia = '0002 ' AND cod_loteria = 'ZAMORANO '", "1"},
        {"SELECT COUNT(*) FROM historico_ganancias_rec WHERE cod_agencia = 'r1 ' AND cod_loteria = 'ZAMORANO'", "1"},
        {"SELECT COUNT(*) FROM age_conexiones WHERE cod_agencia = '0002 ' AND ide = 'x'", "1"},
        {"SELECT COUNT(*) FROM ren_tickets WHERE cod_agencia = '0002 ' AND cod_loteria = 'ZAMORANO'", "1"},
        {"SELECT COUNT(*) FROM ren_tickets r JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = "
         "r.nro_ticket WHERE t.cod_agencia = '0002 '", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(scalar(c.sql), c.answer) << c.sql;
    // And the keys say the same: '0002 ' is the ticket already there.
    EXPECT_FALSE(tryExec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha) VALUES ('0002 ', 1, '2026-12-15')"));
}

TEST_F(Lineas, TheFixtureCoversEveryPlayKindAndHasExactlyOneInvalidLine) {
    EXPECT_EQ(scalar("SELECT CONCAT(tabla, ' ', cod_agencia, ' ', nro_ticket, ' ', cod_loteria, ' ', numero) "
                     "FROM lineas_invalidas"),
              "ren_tickets A1 1003 TERMINAL 1234");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM lineas_invalidas"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM lineas_desacordes"), "0");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT tipo ORDER BY tipo) FROM (SELECT tipo FROM ren_tickets UNION ALL "
                     "SELECT tipo FROM historico_ren_tickets) x WHERE tipo IS NOT NULL"),
              "1,2,3,4,6,7,8,9,10,11,13,14,15,90");
    // Every ticket's lines add up to its amount, annulled lines included.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tickets t WHERE monto_total <> (SELECT SUM(monto) FROM (SELECT cod_agencia, "
                     "nro_ticket, monto FROM ren_tickets UNION ALL SELECT cod_agencia, nro_ticket, monto FROM "
                     "historico_ren_tickets) l WHERE l.cod_agencia = t.cod_agencia AND l.nro_ticket = t.nro_ticket)"),
              "0");
    // Animals compare through canon: LOTTO 1's "90" and "Z0" are one animal, GUACHARO's two.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_loteria, ':', c ORDER BY cod_loteria SEPARATOR ' ') FROM (SELECT "
                     "cod_loteria, COUNT(DISTINCT canon(numero, lote_config(cod_loteria, 9) = '1')) c FROM ren_tickets "
                     "WHERE numero IN ('90', 'Z0') GROUP BY cod_loteria) x"),
              "GUACHARO:2 LOTTO 1:1");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT tipo_equipo ORDER BY tipo_equipo) FROM tickets"),
              "Celular,Maquinita,Tablet,Taquilla");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(clave, '=', valor ORDER BY clave) FROM cfg_banca WHERE clave IN "
                     "('premia_dias', 'hora_cierre', 'online_minutos')"),
              "hora_cierre=00:05,online_minutos=5,premia_dias=31");
}
