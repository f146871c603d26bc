#pragma once
// The prizes fixture with the sales forms registered, a stand-in for the ticket detail, and a data
// module signed in at the head office. On top of the fixture's tickets, agency A1 gets tickets over
// 12-14/12/2026 (annulled ones among them, one of amount 0, a seller whose every ticket was annulled)
// and prize rows (a ticket with two winning lines); A2 has a ticket numbered as one of A1's, with a
// prize of its own.
#include "sales/SalesForms.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/PrizesFixture.h"
#include "tests/support/TicketDetailStandIn.h"

namespace gvb::test {

class AgencyTicketsDb : public FormsOn<PrizesDb, registerSalesForms, registerTicketDetailStandIn> {
protected:
    void SetUp() override {
        FormsOn::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
    }
    void seed() override {
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, cliente, usuario, monto_total, anulado) VALUES "
             "('A1', 980, '2026-12-12', '09:00:00', 'CLIENTE TRES', 'taq3', 8.00, 'S'), "
             "('A1', 981, '2026-12-12', '09:05:00', '', 'taq3', 0.00, 'S'), "
             "('A1', 982, '2026-12-13', '11:00:00', '', 'taq9', 4.00, 'S'), "
             "('A1', 991, '2026-12-13', '12:30:00', 'CLIENTE CUATRO', 'taq3', 6.00, 'N'), "
             "('A1', 1004, '2026-12-14', '09:55:00', '', 'taq3', 2.50, 'S'), "
             "('A1', 970, '2026-12-11', '10:00:00', '', 'taq1', 9.00, 'N'), "
             "('A2', 1003, '2026-12-14', '09:10:00', '', 'taq2', 5.00, 'N')");
        exec("INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, signo, "
             "monto, valor_pre, estado, fecha_pago, tipo) VALUES "
             "(910001, '2026-12-14', 'A1', 'R1', 1002, 'TERMINAL', '12', '', 2.00, 60.00, 'C', '2026-12-14', 2), "
             "(910002, '2026-12-14', 'A1', 'R1', 1002, 'TRIPLE A', '123', 'LEO', 3.00, 1800.50, 'N', NULL, 1), "
             "(910003, '2026-12-13', 'A1', 'R1', 990, 'LOTTO 1', '05', '', 2.00, 60.00, 'N', NULL, 9), "
             "(910004, '2026-12-14', 'A2', 'R2', 1003, 'TERMINAL', '45', '', 1.00, 50.00, 'N', NULL, 2)");
    }
};

}  // namespace gvb::test
