#pragma once
// The lists' fixture (ListasFixture.h) with the prizes' and the lotteries' forms registered too (the
// ticket detail and the blocked numbers), and the tickets the number forms look for:
//
//   TRIPLE A "123" today   A2 3003 09:05 ARI 2.00 | A1 1002 09:30 LEO 3.00 (the fixture's) |
//                          A11 2002 09:55 LEO 1.00, and in the same ticket an annulled ARI 5.00
//   CUATRO "4567" today    A1 1002 3.00
//   TRIPLE A "777"         yesterday A1 990 17:00 PIC 2.00 (the fixture's)
//   Mega Lotto "12" today  A2 3003 0.50 (so the amounts of "12" differ from lottery to lottery)
//   animals                DELFIN (D, zero), LEON (1, 5), CABALLO (1, 12), GALLO (E, 12)
#include "lotteries/LotteryForms.h"
#include "prizes/PrizeForms.h"
#include "tests/sales/ListasFixture.h"

namespace gvb::test {

class NumerosDb : public ListasDb {
protected:
    void SetUp() override {
        ListasDb::SetUp();
        if (HasFatalFailure()) return;
        registerPrizeForms();
        registerLotteryForms();
        const std::string today = q(kFixtureDate);
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, cliente, usuario, monto_total, anulado, equipo, "
             "tipo_equipo) VALUES ('A2', 3003, " + today + ", '09:05:00', '', 'taq2', 2.00, 'N', 'TAB-A2', 'Tablet'), "
             "('A11', 2002, " + today + ", '09:55:00', '', 'taq11', 1.00, 'N', 'MAQ-11', 'Maquinita')");
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES "
             "(3003, 'A2', " + today + ", 'TRIPLE A', '123', 'ARI', 2.00, 'N'), "
             "(2002, 'A11', " + today + ", 'TRIPLE A', '123', 'LEO', 1.00, 'N'), "
             "(2002, 'A11', " + today + ", 'TRIPLE A', '123', 'ARI', 5.00, 'S'), "
             "(1002, 'A1', " + today + ", 'CUATRO', '4567', '', 3.00, 'N'), "
             "(3003, 'A2', " + today + ", 'Mega Lotto', '12', '', 0.50, 'N')");
        exec("INSERT INTO animalitos (tipo_sorteo, id_animal, nom_animal) VALUES ('D', '0', 'DELFIN'), "
             "('1', '5', 'LEON'), ('1', '12', 'CABALLO'), ('E', '12', 'GALLO')");
    }
};

}  // namespace gvb::test
