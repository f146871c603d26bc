#pragma once
// Sub-bank history rows for the profitability tests (server and forms), written directly as the day
// close writes them: one row per (date, sub-bank, lottery) with its sales, net sales and prizes, and
// the sales and prizes by digit count (b4 + b3 + b2 = brutas, p4 + p3 + p2 = premios).
//
//   first level  R1 (TRIPLE A, TERMINAL, CUATRO, LOTTO 1, and one row before the range), R2 (TRIPLE A,
//                GUACHARO, and PAREJAS with prizes but no sales)
//   level 2      R11 under R1 (TRIPLE A, zamorano)
//   operators    A: TRIPLE A, TERMINAL, CUATRO (LOTERIA); B: LOTTO 1, GUACHARO (ANIMALITOS) and
//                PAREJAS (PAREJITAS, changed here); C: zamorano (LOTERIA)
// The agencies' history (historico_ganancias, each row under the agency's owner that day) and the
// prize rows behind it, for the agency profitability:
//   A1 (R1, groups 01 and 07)  TRIPLE A 100/90/30 on the 10th, LOTTO 1 50/45/80 on the 11th, and a row
//                              before the range; its prizes: two TRIPLE A plays, one LOTTO 1 play
//   A11 (R11, group 11)        TRIPLE A 40/36/0, zamorano 20/18/10
//   A111 (R111)                TERMINAL 30/27/60
//   A1111 (R1111)              CUATRO 10/9/2
//   A2 (R2, group 01)          TRIPLE A 200/180/100, GUACHARO 10/9/0
// (sales/net/prizes): profit A2 89, A11 44, A1 25, A1111 7, A111 -33; sales 460, prizes 282 in all.
// The range the tests ask for is kRentaDesde .. kRentaHasta.
#include "tests/support/NetworkFixture.h"

namespace gvb::test {

inline constexpr const char* kRentaDesde = "2026-12-10";
inline constexpr const char* kRentaHasta = "2026-12-12";

class RentaDb : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        exec("UPDATE loterias_banca2 SET producto = 'PAREJITAS' WHERE codigo_lot = 'PAREJAS'");
        exec("INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_padre, niv_ban, cod_loteria, brutas, "
             "netas, premios, utilidad, b4, b3, b2, p4, p3, p2) VALUES "
             "('2026-12-09', 'R1', '', 1, 'TRIPLE A', 999, 900, 0, 0, 0, 999, 0, 0, 0, 0), "
             "('2026-12-10', 'R1', '', 1, 'TRIPLE A', 100, 90, 50, 5, 0, 80, 20, 0, 40, 10), "
             "('2026-12-11', 'R1', '', 1, 'TERMINAL', 40, 36, 60, -3, 0, 0, 40, 0, 0, 60), "
             "('2026-12-10', 'R1', '', 1, 'CUATRO', 20, 18, 5, 1, 20, 0, 0, 5, 0, 0), "
             "('2026-12-12', 'R1', '', 1, 'LOTTO 1', 60, 54, 0, 6, 0, 0, 60, 0, 0, 0), "
             "('2026-12-11', 'R2', '', 1, 'TRIPLE A', 200, 180, 250, -9, 0, 150, 50, 0, 200, 50), "
             "('2026-12-11', 'R2', '', 1, 'GUACHARO', 30, 27, 0, 3, 0, 0, 30, 0, 0, 0), "
             "('2026-12-12', 'R2', '', 1, 'PAREJAS', 0, 0, 7, -1, 0, 0, 0, 0, 0, 7), "
             "('2026-12-10', 'R11', 'R1', 2, 'TRIPLE A', 70, 63, 50, 2, 0, 50, 20, 0, 40, 10), "
             "('2026-12-11', 'R11', 'R1', 2, 'zamorano', 10, 9, 0, 1, 0, 0, 10, 0, 0, 0)");
        exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, brutas, netas, premios, "
             "utilidad) VALUES "
             "('2026-12-09', 'A1', 'R1', 'TRIPLE A', 500, 450, 0, 0), "
             "('2026-12-10', 'A1', 'R1', 'TRIPLE A', 100, 90, 30, 0), "
             "('2026-12-11', 'A1', 'R1', 'LOTTO 1', 50, 45, 80, 0), "
             "('2026-12-10', 'A11', 'R11', 'TRIPLE A', 40, 36, 0, 0), "
             "('2026-12-11', 'A11', 'R11', 'zamorano', 20, 18, 10, 0), "
             "('2026-12-12', 'A111', 'R111', 'TERMINAL', 30, 27, 60, 0), "
             "('2026-12-10', 'A1111', 'R1111', 'CUATRO', 10, 9, 2, 0), "
             "('2026-12-11', 'A2', 'R2', 'TRIPLE A', 200, 180, 100, 0), "
             "('2026-12-12', 'A2', 'R2', 'GUACHARO', 10, 9, 0, 0)");
        exec("INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, signo, "
             "monto, valor_pre, estado, factor, tipo) VALUES "
             "(9001, '2026-12-09', 'A1', 'R1', 400, 'TRIPLE A', '777', '', 1, 500, 'C', 500, 1), "
             "(9002, '2026-12-10', 'A1', 'R1', 502, 'TRIPLE A', '45', '', 1.5, 10, 'N', 6.6667, 2), "
             "(9003, '2026-12-10', 'A1', 'R1', 501, 'TRIPLE A', '123', 'ARI', 0.5, 20, 'C', 40, 1), "
             "(9004, '2026-12-11', 'A1', 'R1', 503, 'LOTTO 1', 'A12', '', 2, 80, 'N', 40, 7), "
             "(9005, '2026-12-11', 'A11', 'R11', 601, 'zamorano', '9', '', 1, 10, 'N', 10, 2)");
    }
};

}  // namespace gvb::test
