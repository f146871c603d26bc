#pragma once
// The tickets fixture with the core's and the sales' forms registered and a data module connected as
// the console's account (sign it in with console(kHeadOffice) or console(kSubBank)), plus the lists'
// own lottery "LT.10" (plain numbers) and its plays of the business date:
//
//   A1 (R1)      05 3.00 | 12 4.00 + 1.00 | 123 10.00 + 2.00 | 456 5.00 | 999 20.00 | 1234 7.00 | 4321 5.00
//                and an annulled 99 8.00
//   A11 (R11)    12 2.00 | 777 6.00
//   A'\1 (R11)   05 4.00 | 888 9.00      (a code holding a quote and a backslash)
//
// per number: 05 7, 12 7, 123 12, 456 5, 777 6, 888 9, 999 20, 1234 7, 4321 5; total 78.
#include "sales/SalesForms.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/PrizesFixture.h"
#include "tests/support/Printers.h"

namespace gvb::test {

inline constexpr const char* kListasAgenciaRara = "A'\\1";

class ListasDb : public FormsOn<PrizesDb, registerSalesForms> {
protected:
    void seed() override {
        exec("INSERT INTO loterias_banca2 (codigo_lot, id, signo_lot, lote_cfg, estado_lot, fecha_lot, posicion, "
             "operadora, producto) VALUES ('LT.10', 'L10', 'NO', '001', 'A', 127, 20, 'OPERADORA A', 'LOTERIA')");
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, zona, cobrador_age, grupo, estado_age) "
             "VALUES (" + q(kListasAgenciaRara) + ", 'R11', 'AGENCIA RARA', 'Z1', '', '', 'A')");
        const std::string today = q(kFixtureDate);
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) "
             "SELECT v.t, v.a, " + today + ", 'LT.10', v.n, '', v.m, v.x FROM ("
             "SELECT 5001 t, 'A1' a, '05' n, 3.00 m, 'N' x UNION ALL SELECT 5001, 'A1', '12', 4.00, 'N' "
             "UNION ALL SELECT 5002, 'A1', '12', 1.00, 'N' UNION ALL SELECT 5001, 'A1', '123', 10.00, 'N' "
             "UNION ALL SELECT 5002, 'A1', '123', 2.00, 'N' UNION ALL SELECT 5001, 'A1', '456', 5.00, 'N' "
             "UNION ALL SELECT 5001, 'A1', '999', 20.00, 'N' UNION ALL SELECT 5002, 'A1', '1234', 7.00, 'N' "
             "UNION ALL SELECT 5002, 'A1', '4321', 5.00, 'N' UNION ALL SELECT 5002, 'A1', '99', 8.00, 'S' "
             "UNION ALL SELECT 6001, 'A11', '12', 2.00, 'N' UNION ALL SELECT 6001, 'A11', '777', 6.00, 'N' "
             "UNION ALL SELECT 7001, " + q(kListasAgenciaRara) + ", '05', 4.00, 'N' "
             "UNION ALL SELECT 7001, " + q(kListasAgenciaRara) + ", '888', 9.00, 'N') v");
    }
};

}  // namespace gvb::test
