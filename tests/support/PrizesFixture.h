#pragma once
// Tickets, prizes and sales history on top of the network and the lottery catalogue
// (NetworkFixture.h), for the tests of the prizes' and the sales' routines and forms. Business date:
// Monday 2026-12-14, 10:00; yesterday's lines are in the history. What it adds:
//
//   lotteries  besides the network's (TRIPLE A "SI" zodiac, TERMINAL "NO", CUATRO "PE", LOTTO 1 "1A"
//              without and GUACHARO "DA" with the zero-slot flag, PAREJAS "FA"): SIGNOS CA ("SI" with
//              the Ca-signs), DIARIO ("DA" without the flag), ESPECIAL ("EA"), Mega Lotto (Mega, "1A"),
//              and LOTTO 11 / LOTTO 12 ("1A", one product "RAPIDO", closing 11:00 and 12:00: a pleta's
//              two draws).
//   tree       premia modes R1 '1', R11 '2', R111 '3', R2 '0' (0001 > R1 > R11 > R111).
//   values     porcentaje_agencia rows of A1 on TERMINAL and of A2 on LOTTO 1, some factors 0.
//   tickets    today: A1 1001 (the network's two lines), 1002 (every number form), 1003 (the one
//              invalid line, "1234" on TERMINAL, and an annulled line); A2 3001 (every animal form),
//              3002 in 'X'; A11 2001 annulled. Yesterday (history): A111 900, A1 990.
//   devices    one of each kind: PC-A1 (Taquilla, seriales_age), MAQ-11 (Maquinita, seriales_maq),
//              CEL-111 (Celular) and TAB-A2 (Tablet) of seriales_app; connections of A1 (09:58, on
//              line) and A2 (09:00, off line with online_minutos 5).
//
// Each test adds only its own rows.
#include "tests/support/NetworkFixture.h"

namespace gvb::test {

inline constexpr const char* kYesterday = "2026-12-13";

class PrizesDb : public NetworkDb {
protected:
    void SetUp() override;
    // The animal tables of the kinds in use ('1', 'D', 'E', 'F'): animals 0..36 named "ANIMAL <kind><n>"
    // (second name "SEGUNDO <n>"), the double zero "DOBLE CERO" (not on 'E'), and 90 "PAVO" of kind 'D'.
    void addAnimals();
};

}  // namespace gvb::test
