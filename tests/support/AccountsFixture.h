#pragma once
// The accounts on top of the reports' closed days (ReportsFixture.h): every agency and sub-bank has its
// day rows from the close, and what the accounts' routines and forms need besides. Business date Monday
// 2026-12-14, 10:00. What it adds:
//
//   user       "caja" of the head office with the accounts' rights (43, 44, 49, 50), any day back.
//   concepts   cargos_concepto, one of each offer case (for agency A111 under R111 < R11 < R1):
//              10 head office, for all; 11 head office, for itself only; 12 of R1 (an ancestor), for all;
//              13 of R1, for itself only; 14 of R111, for itself only; 15 head office, sub-banks only
//              (niveles 1); 16 another system (es_sist 1); 17 of R2 (unrelated).
//   accounts   banco 1 "BANCO UNO": account 5 ("0102") of the head office, 6 ("0999") of R1.
//   movements  through the writers, as caja: payment of A1 on the 12th (100.00 cash), send to A2 on the
//              13th (-50.00), transfer of A11 today (200.00, account 5, document "T-1"); sub-bank payment
//              of R1 on the 13th (300.00) and send to R2 today (-75.00); charge of A111 on the 13th
//              (12.50, concept 10) and credit of R11 today (-20.00, concept 10).
//
// Each test adds only its own rows.
#include "tests/support/ReportsFixture.h"

namespace gvb::test {

class AccountsDb : public ReportDataDb {
protected:
    void SetUp() override;
    // b_pago_envio_age as the console calls it: the new id or "0".
    std::string pay(const std::string& code, const std::string& day, const std::string& amount,
                    const std::string& mode = "0", const std::string& account = "0", const std::string& doc = "",
                    const std::string& token = tokenOf("0001"), const std::string& user = "caja",
                    const std::string& bank = "0001");
};

// Loans and fixed charges on top of AccountsDb, made through their writers by "red" and dated a week back,
// with the day opens since collected and posted:
//   loans    A1 (R1's tree) 300.00 in 40.00 on Mondays and Wednesdays; A2 (R2's tree) 60.00 in 30.00
//            daily, paid off; sub-banks R11 1000.00 in 100.00 on Fridays and R2 50.00 in 10.00 on Sundays.
//   charges  A1 "ALQUILER" 25.00 on Mondays, active; A2 "LUZ" 9.00 daily, off.
class LoansDb : public AccountsDb {
protected:
    void SetUp() override;
};

}  // namespace gvb::test
