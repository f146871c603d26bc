/*
 * SetUp fills the database with the network and catalogue the header lists, on top of CoreDb's
 * setup. It returns early when that setup failed fatally, so nothing is inserted over a broken
 * base. signInConsole writes the bank's option flags first, then connects if needed, signs in on
 * the server and takes the session secret. Last, it copies the identity and the bank's stored
 * level, name and parent into the data module's fields.
 */
#include "tests/support/NetworkFixture.h"

#include "core/base/Data.h"
#include "core/base/Rights.h"

namespace gvb::test {

void NetworkDb::SetUp() {
    CoreDb::SetUp();
    if (HasFatalFailure()) return;
    // Pins the clock to the fixture's Monday at 10:00, so routines that depend on the day or the
    // hour see the same moment on every run.
    fixClock(kFixtureDate, "10:00:00");
    // The text a super user's console sends in place of its bank to the value writers.
    exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('superusu_texto', " + q(kSuperUserText) + ")");
    // Option 1 of encargado_ban: the receiver may own agencies directly.
    exec("UPDATE datos_banca SET encargado_ban = '100000000000'");
    // R12's option 1 is '0', the one sub-bank that may own no agencies directly.
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, estado_ban, encargado_ban) VALUES "
         "('R12', 'NORTE SIN TAQUILLAS', 'R1', 'A', '000000000000')");
    exec("INSERT INTO b_zonas (cod_zona, nom_zona) VALUES ('Z1', 'ZONA CENTRO'), ('Z2', 'ZONA ESTE')");
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob, apellidos_cob, telefono_cob, cobrador_data) "
         "VALUES ('C1', '0001', 'PEDRO', 'PEREZ', '0414', '{\"estado\": \"A\"}'), "
         "('C11', 'R11', 'LUIS', 'LOPEZ', '0424', '{\"estado\": \"D\"}')");
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca, grupo_data) VALUES "
         "('01', 'COBRADO', '0001', '{\"cobranza\":\"1\"}'), ('07', 'SIN COBRO', '0001', '{\"cobranza\":\"0\"}'), "
         "('11', 'DEL CENTRO', 'R11', '{}')");
    // Groups are stored as a slash-delimited list, so A1 belongs to both 01 and 07.
    exec("UPDATE agencias_banca SET zona = 'Z1', cobrador_age = 'C1', grupo = '/01/07/' WHERE codigo_age = 'A1'");
    exec("UPDATE agencias_banca SET zona = 'Z2', grupo = '/01/' WHERE codigo_age = 'A2'");
    // A1111 has empty strings, not NULL, for collector and group. A3 carries estado 'D', the
    // inactive agency of the header.
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, zona, cobrador_age, grupo, estado_age) VALUES "
         "('A11', 'R11', 'AGENCIA NORTE CENTRO', 'Z1', 'C11', '/11/', 'A'), "
         "('A1111', 'R1111', 'AGENCIA CUARTO NIVEL', 'Z2', '', '', 'A'), "
         "('A3', 'R3', 'AGENCIA OESTE', 'Z2', '', '', 'D')");
    exec("INSERT INTO usuarios_agencia (codigo_age, usuario_age, nombre_user, estado_age, horario, tiempo, telefono) "
         "VALUES ('A1', 'taq1', 'TAQUILLA UNO', 'A', '1', '2', '0212'), "
         "('A111', 'taq111', 'TAQUILLA CENTRO', 'D', '0', '0', NULL)");
    // Only the hash of each password is stored, so a test signs in with the plain text given to
    // hashOf.
    exec("INSERT INTO usuarios_agencia_claves (codigo_age, usuario_age, clave) VALUES "
         "('A1', 'taq1', " + q(hashOf("clave-taq1")) + "), ('A111', 'taq111', " + q(hashOf("clave-taq111")) + ")");
    // One lottery of every kind. Masks: 127 every day, 69 Monday + Wednesday + Sunday, 63 Monday to
    // Saturday, NULL every day.
    exec("INSERT INTO loterias_banca2 (codigo_lot, id, signo_lot, lote_cfg, estado_lot, fecha_lot, posicion, operadora, "
         "producto, tope_4cf) VALUES "
         "('TRIPLE A', 'TRA', 'SI', '00100000', 'A', 127, 1, 'OPERADORA A', 'LOTERIA', 0), "
         "('TERMINAL', 'TER', 'NO', '001', 'A', 69, 2, 'OPERADORA A', 'LOTERIA', 0), "
         "('CUATRO', 'C4D', 'PE', '001', 'A', 63, 3, 'OPERADORA A', 'LOTERIA', 500), "
         "('LOTTO 1', 'LT1', '1A', '000', 'A', NULL, 4, 'OPERADORA B', 'ANIMALITOS', 0), "
         "('GUACHARO', 'GUA', 'DA', '000000001', 'A', 127, 5, 'OPERADORA B', 'ANIMALITOS', 0), "
         "('PAREJAS', 'PAR', 'FA', '000', 'A', 127, 6, 'OPERADORA B', 'ANIMALITOS', 0), "
         "('zamorano', 'zam', 'NO', '001', 'A', 127, 7, 'OPERADORA C', 'LOTERIA', 0), "
         "('INACTIVA', 'INA', 'NO', '001', 'D', 127, 8, 'OPERADORA C', 'LOTERIA', 0)");
    // Closing hours and limits: the same on every weekday, Sunday's hour missing for TERMINAL.
    for (int n = 1; n <= 7; ++n) {
        // d runs over the seven weekday column suffixes. This UPDATE has no WHERE, so it sets
        // hours and limits on every lottery inserted above, the inactive one included.
        const std::string d = std::to_string(n);
        exec("UPDATE loterias_banca2 SET hora_lot" + d + " = IF(codigo_lot = 'TERMINAL' AND " + d + " = 7, NULL, "
             "IF(codigo_lot IN ('TRIPLE A', 'TERMINAL'), '12:30:00', '19:00:00')), tope_tri" + d + " = 1000, tope_ter" +
             d + " = 500");
    }
    // Today's lines: A1 valid sales, A11 annulled lines only; A111 sold on an earlier day.
    exec(std::string("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) "
                     "VALUES (1001, 'A1', '") + kFixtureDate + "', 'TRIPLE A', '123', 'ARI', 10.00, 'N'), "
                     "(1001, 'A1', '" + kFixtureDate + "', 'TERMINAL', '45', '', 5.50, 'N'), "
                     "(2001, 'A11', '" + kFixtureDate + "', 'TRIPLE A', '555', 'LEO', 3.00, 'S')");
    // 2026-12-13 is the day before the fixture's Monday, so this is A111's earlier-day line, kept
    // in the history table.
    exec("INSERT INTO historico_ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, "
         "anulado) VALUES (900, 'A111', '2026-12-13', 'TERMINAL', '12', '', 2.00, 'N')");
    // These are the two logins used by kHeadOffice and kSubBank, with level "3".
    addUser("0001", "red", "clave-red", allRights(false), 'A', 999, 999, "3", "OPERADOR RED");
    addUser("R11", "redr", "clave-redr", allRights(false), 'A', 999, 999, "3", "OPERADOR R11");
}

void NetworkDb::signInConsole(TfrmData& data, const ConsoleIdentity& who) {
    const std::string bank = who.bank;
    // Keeps the first ten options, right-padding with '0' to ten, then appends options 11 and 12.
    // For example, '100000000000' with sicrea true becomes '1000000000' + '1' + '0' =
    // '100000000010'. The write comes before sign-in, so the session sees the new options.
    exec("UPDATE datos_banca SET encargado_ban = CONCAT(RPAD(LEFT(encargado_ban, 10), 10, '0'), " +
         q(who.sicrea ? "1" : "0") + ", " + q(who.zzmocoage ? "1" : "0") + ") WHERE codigo_ban = " + q(bank));
    // The connection opens only when it is not already open, so one data module can be signed in
    // more than once in a test.
    if (!data.Loteria.isOpen()) {
        ASSERT_TRUE(data.AbrirConexion()) << data.errorMessage().toStdString();
    }
    signInAs(data.Loteria, bank, who.login);
    ASSERT_TRUE(data.takeSessionSecret()) << data.errorMessage().toStdString();
    data.BDBANCA = QString::fromLatin1(who.bank);
    data.BDID = QString::fromStdString(tokenOf(bank));
    data.cheuser2 = QString::fromLatin1(who.login);
    // Only the head office 0001 is Tipo 'B'; every other bank is 'R'.
    data.Tipo = bank == "0001" ? QStringLiteral("B") : QStringLiteral("R");
    // The level is read as stored for this bank and login, and the super user flag is derived from
    // it, not from the identity.
    data.Nivel = QString::fromStdString(
        scalar("SELECT nivel_ban FROM usuarios_banca WHERE codigo_ban = " + q(bank) + " AND usuario_ban = " + q(who.login)));
    data.Superusu = gvb::rights::superUserFlag(data.Nivel);
    data.sicrea = who.sicrea ? QStringLiteral("1") : QStringLiteral("0");
    data.zzmocoage = who.zzmocoage ? QStringLiteral("1") : QStringLiteral("0");
    data.NombreBanca = QString::fromStdString(scalar("SELECT nombre_ban FROM datos_banca WHERE codigo_ban = " + q(bank)));
    data.padre = QString::fromStdString(scalar("SELECT codigo_pad FROM datos_banca WHERE codigo_ban = " + q(bank)));
}

}  // namespace gvb::test
