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
    }
};

}  // namespace gvb::test
