/*
 * The fixture extends NetworkDb with what the prize and sales routines read. It adds six more
 * lotteries at positions 9 to 14, percentages for four sub-banks and rates for two agency and
 * lottery pairs. It also adds tickets of today and yesterday with their lines, device serials and
 * last connections. The lines lambda turns a UNION of value rows into one INSERT ... SELECT, so
 * every line of one call shares ticket, agency and date. addAnimals is kept apart from SetUp; a
 * test calls it when it needs the animal names.
 */
#include "tests/support/PrizesFixture.h"

namespace gvb::test {

void PrizesDb::SetUp() {
    NetworkDb::SetUp();
    if (HasFatalFailure()) return;
    const std::string today = q(kFixtureDate), yesterday = q(kYesterday);
    exec("INSERT INTO loterias_banca2 (codigo_lot, id, signo_lot, lote_cfg, estado_lot, fecha_lot, posicion, operadora, "
         "producto) VALUES "
         "('SIGNOS CA', 'SCA', 'SI', '00100001', 'A', 127, 9, 'OPERADORA A', 'LOTERIA'), "
         "('DIARIO', 'DIA', 'DA', '000000000', 'A', 127, 10, 'OPERADORA B', 'ANIMALITOS'), "
         "('ESPECIAL', 'ESP', 'EA', '000', 'A', 127, 11, 'OPERADORA B', 'ANIMALITOS'), "
         "('Mega Lotto', 'MEG', '1A', '000', 'A', 127, 12, 'OPERADORA B', 'MEGA'), "
         "('LOTTO 11', 'L11', '1A', '000', 'A', 127, 13, 'OPERADORA B', 'RAPIDO'), "
         "('LOTTO 12', 'L12', '1A', '000', 'A', 127, 14, 'OPERADORA B', 'RAPIDO')");
    // The WHERE limits the hours to the six new lotteries, leaving NetworkDb's hours unchanged.
    // LOTTO 11 and LOTTO 12 close at 11:00 and 12:00, both after the fixture's 10:00.
    for (int n = 1; n <= 7; ++n) {
        const std::string d = std::to_string(n);
        exec("UPDATE loterias_banca2 SET hora_lot" + d + " = CASE codigo_lot WHEN 'LOTTO 11' THEN '11:00:00' "
             "WHEN 'LOTTO 12' THEN '12:00:00' ELSE '19:00:00' END, tope_tri" + d + " = 1000, tope_ter" + d +
             " = 500 WHERE posicion BETWEEN 9 AND 14");
    }
    // The ELSE branch keeps every other bank's stored value.
    exec("UPDATE datos_banca SET porcentaje_2_ban = CASE codigo_ban WHEN 'R1' THEN '1' WHEN 'R11' THEN '2' "
         "WHEN 'R111' THEN '3' WHEN 'R2' THEN '0' ELSE porcentaje_2_ban END");
    // Only A1 on TERMINAL and A2 on LOTTO 1 get rates; any other agency and lottery pair has no
    // porcentaje_agencia row.
    exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
         "valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri, valor_vol_ter, valor_esq_ter) VALUES "
         "('A1', 'TERMINAL', 'A', 12.00, 10.00, 20.00, 600, 60, 0, 30, 0, 100, 0, 0), "
         "('A2', 'LOTTO 1', 'A', 15.00, 15.00, 25.00, 0, 30, 0, 0, 0, 0, 0, 0)");

    // Each monto_total equals the sum of its ticket's lines, annulled lines included. For example,
    // ticket 1002 is 1+2+3+1+2+1+2+2+3+3 = 20.00, and 1003 is 2.00 + 1.00 = 3.00. Ticket 3002
    // carries anulado 'X', neither 'N' nor 'S'.
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, cliente, usuario, monto_total, anulado, equipo, "
         "tipo_equipo) VALUES "
         "('A1', 1001, " + today + ", '09:15:00', 'CLIENTE UNO', 'taq1', 15.50, 'N', 'PC-A1', 'Taquilla'), "
         "('A1', 1002, " + today + ", '09:30:00', '', 'taq1', 20.00, 'N', 'PC-A1', 'Taquilla'), "
         "('A1', 1003, " + today + ", '09:50:00', '', 'taq1', 3.00, 'N', 'PC-A1', 'Taquilla'), "
         "('A11', 2001, " + today + ", '09:20:00', '', 'taq11', 3.00, 'S', 'MAQ-11', 'Maquinita'), "
         "('A2', 3001, " + today + ", '09:40:00', 'CLIENTE DOS', 'taq2', 14.00, 'N', 'TAB-A2', 'Tablet'), "
         "('A2', 3002, " + today + ", '09:45:00', '', 'taq2', 1.00, 'X', 'TAB-A2', 'Tablet'), "
         "('A111', 900, " + yesterday + ", '18:00:00', '', 'taq111', 2.00, 'N', 'CEL-111', 'Celular'), "
         "('A1', 990, " + yesterday + ", '17:00:00', '', 'taq1', 4.00, 'N', 'PC-A1', 'Taquilla')");
    // values must select, in order, cod_loteria, numero, signo, monto and anulado, because v.*
    // fills those columns. date arrives already quoted.
    auto lines = [&](const std::string& table, const std::string& agency, int ticket, const std::string& date,
                     const std::string& values) {
        std::string sql = "INSERT INTO " + table +
                          " (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) SELECT " +
                          std::to_string(ticket) + ", " + q(agency) + ", " + date + ", v.* FROM (" + values + ") v";
        exec(sql);
    };
    // Every number form (tipo 3, 2, 1, 4, 6, 90, 8, 7, sign lotteries).
    lines("ren_tickets", "A1", 1002, today,
          "SELECT 'TERMINAL', '1', '', 1.00, 'N' UNION ALL SELECT 'TERMINAL', '12', '', 2.00, 'N' "
          "UNION ALL SELECT 'TERMINAL', '123', '', 3.00, 'N' UNION ALL SELECT 'TERMINAL', 'A12', '', 1.00, 'N' "
          "UNION ALL SELECT 'TERMINAL', 'V123', '', 2.00, 'N' UNION ALL SELECT 'TERMINAL', 'B77', '', 1.00, 'N' "
          "UNION ALL SELECT 'CUATRO', '1234', '', 2.00, 'N' UNION ALL SELECT 'CUATRO', 'V4321', '', 2.00, 'N' "
          "UNION ALL SELECT 'TRIPLE A', '123', 'LEO', 3.00, 'N' UNION ALL SELECT 'SIGNOS CA', '456', 'Ca2', 3.00, 'N'");
    // The one invalid line (four digits on a triple lottery), and an annulled line of a valid ticket.
    lines("ren_tickets", "A1", 1003, today,
          "SELECT 'TERMINAL', '1234', '', 2.00, 'N' UNION ALL SELECT 'TERMINAL', '99', '', 1.00, 'S'");
    // Every animal form (tipo 9 with "05", "90", "Z0", "00"; the Ca-sign; Mega; 10, 11; pletas 13, 14).
    lines("ren_tickets", "A2", 3001, today,
          "SELECT 'LOTTO 1', '05', '', 1.00, 'N' UNION ALL SELECT 'LOTTO 1', '90', '', 1.00, 'N' "
          "UNION ALL SELECT 'LOTTO 1', 'Z0', '', 1.00, 'N' UNION ALL SELECT 'GUACHARO', '90', '', 1.00, 'N' "
          "UNION ALL SELECT 'GUACHARO', 'Z0', '', 1.00, 'N' UNION ALL SELECT 'DIARIO', '00', '', 1.00, 'N' "
          "UNION ALL SELECT 'ESPECIAL', '12', 'CaM', 1.00, 'N' UNION ALL SELECT 'Mega Lotto', '12', 'MEG', 1.00, 'N' "
          "UNION ALL SELECT 'Mega Lotto', '12', '', 1.00, 'N' UNION ALL SELECT 'PAREJAS', '05', '', 1.00, 'N' "
          "UNION ALL SELECT 'PAREJAS', '0512', '', 2.00, 'N' UNION ALL SELECT 'LOTTO 11', 'T1213', '', 1.00, 'N' "
          "UNION ALL SELECT 'LOTTO 11', 'C121314', '', 1.00, 'N'");
    // This is the single line of ticket 3002, whose own anulado is 'X'.
    lines("ren_tickets", "A2", 3002, today, "SELECT 'LOTTO 1', '07', '', 1.00, 'N'");
    // Yesterday's lines go to historico_ren_tickets, as NetworkDb's A111 line does.
    lines("historico_ren_tickets", "A1", 990, yesterday,
          "SELECT 'TRIPLE A', '777', 'PIC', 2.00, 'N' UNION ALL SELECT 'LOTTO 1', 'T0506', '', 2.00, 'N'");

    // Each device named in tickets.equipo is registered in the serial table of its kind. For app
    // devices, quien matches the ticket's tipo_equipo.
    exec("INSERT INTO seriales_age (codigo, cod_agencia) VALUES ('PC-A1', 'A1')");
    exec("INSERT INTO seriales_maq (serial, cod_agencia, estado) VALUES ('MAQ-11', 'A11', 'A')");
    exec("INSERT INTO seriales_app (imei, quien, cod_agencia) VALUES ('CEL-111', 'Celular', 'A111'), "
         "('TAB-A2', 'Tablet', 'A2')");
    // Only A1 and A2 get a last connection, each with a different version.
    exec("INSERT INTO age_conexiones (cod_agencia, ide, usuario, version, ultima) VALUES "
         "('A1', 'PC-A1', 'taq1', '3.2.1', '2026-12-14 09:58:00'), "
         "('A2', 'TAB-A2', 'taq2', '3.1.0', '2026-12-14 09:00:00')");
}

// The recursive n yields 0 to 36, and joined with the four tipo_sorteo values this gives 148 rows
// with ids '0' to '36'. '00' is added for '1', 'D' and 'F' but not 'E', and '90' only for 'D', for
// 152 rows in all.
void PrizesDb::addAnimals() {
    exec("INSERT INTO animalitos (tipo_sorteo, id_animal, nom_animal, nom_animal2) "
         "WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 36) "
         "SELECT k.t, CAST(n.i AS CHAR), CONCAT('ANIMAL ', k.t, n.i), CONCAT('SEGUNDO ', n.i) FROM n "
         "JOIN (SELECT '1' t UNION ALL SELECT 'D' UNION ALL SELECT 'E' UNION ALL SELECT 'F') k "
         "UNION ALL SELECT k.t, '00', 'DOBLE CERO', '' FROM (SELECT '1' t UNION ALL SELECT 'D' UNION ALL SELECT 'F') k "
         "UNION ALL SELECT 'D', '90', 'PAVO', ''");
}

}  // namespace gvb::test
