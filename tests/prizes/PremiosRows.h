#pragma once
// Settled prize rows over the prizes fixture (PrizesFixture.h), as the settlement stores them: the
// owner at settlement in codigo_ban, the line's factor and play kind, 'N' unpaid and 'C' paid.
//
//   2026-12-04  A1    400  TERMINAL  N       (ten days before the business date)
//   2026-12-10  A1    501  TRIPLE A  N, TERMINAL C
//   2026-12-11  A11   601  LOTTO 1   N
//   2026-12-12  A111  701  TERMINAL  C       (A111 has only paid prizes)
//   2026-12-12  A2    801  GUACHARO  N
//   2026-12-13  A1111 901  CUATRO    N
//   2026-12-14  A2   3001  LOTTO 1   N       (today)
//   2026-12-14  A11   602  TRIPLE A  N       (today)
//
// Products: TRIPLE A, TERMINAL, CUATRO "LOTERIA"; LOTTO 1, GUACHARO "ANIMALITOS". Groups: A1 "01"
// and "07", A2 "01", A11 "11".
#include <string>

namespace gvb::test {

inline std::string premiosRowsInsert() {
    return "INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, signo, "
           "cliente, monto, valor_pre, estado, factor, tipo) VALUES "
           "(9001, '2026-12-04', 'A1', 'R1', 400, 'TERMINAL', '12', '', 'VIEJO', 1.00, 60.00, 'N', 60.0000, 2), "
           "(9002, '2026-12-10', 'A1', 'R1', 501, 'TRIPLE A', '123', 'LEO', 'ANA', 2.00, 1200.00, 'N', 600.0000, 3), "
           "(9003, '2026-12-10', 'A1', 'R1', 501, 'TERMINAL', '23', '', 'ANA', 1.50, 90.00, 'C', 60.0000, 2), "
           "(9004, '2026-12-11', 'A11', 'R11', 601, 'LOTTO 1', '05', '', '', 1.00, 30.00, 'N', 30.0000, 9), "
           "(9005, '2026-12-12', 'A111', 'R111', 701, 'TERMINAL', '45', '', 'PAGADO', 2.00, 120.00, 'C', 60.0000, 2), "
           "(9006, '2026-12-12', 'A2', 'R2', 801, 'GUACHARO', '90', '', '', 1.00, 30.50, 'N', 30.5000, 9), "
           "(9007, '2026-12-13', 'A1111', 'R1111', 901, 'CUATRO', '1234', '', '', 0.25, 1250.00, 'N', 5000.0000, 4), "
           "(9008, '2026-12-14', 'A2', 'R2', 3001, 'LOTTO 1', '05', '', 'CLIENTE DOS', 1.00, 30.00, 'N', 30.0000, 9), "
           "(9009, '2026-12-14', 'A11', 'R11', 602, 'TRIPLE A', '777', 'PIC', 'HOY', 1.00, 600.00, 'N', 600.0000, 3)";
}

}  // namespace gvb::test
