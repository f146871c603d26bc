#pragma once
// Other systems on top of the accounts (AccountsFixture.h): two systems with parameters for agencies and
// sub-banks, written through their writers by the head office's console user "red", and one day's lines
// imported (pending in the console's batch, not closed). Business date Monday 2026-12-14. What it adds:
//
//   systems    16 "SISTEMA X" of the head office (from AccountsDb) and 20 "SISTEMA R1" of R1.
//   params     system 16, formulas ventas C2, comision C2*POR/100, premios C3, no retention:
//                A1 X-A1, A11 X-A11, A111 X-A111, A1111 X-A1111 (POR 10, GAN 20); A2 X-A2 (POR 10, GAN 0);
//                sub-banks R111 X-R111 (POR 10, GAN 50) and R1 X-R1 (POR 10, GAN 40; it sends no line).
//                R11, R1111 and R2 have none: they roll up transparently.
//              system 20: A11 Y-A11 (ventas C2, comision C4, premios C3, GAN 25).
//   lines      system 16 on Saturday 2026-12-12 (kSistemasDia), C2 and C3 of each: X-A1 1000/300,
//              X-A11 500/100, X-A111 200/50, X-A1111 100/0, X-R111 800/200, X-A2 400/500, all sent by "red"
//              of the head office on the fixture's console: they reach the history with its closing.
//
// Each test adds only its own rows.
#include "tests/support/AccountsFixture.h"

#include <vector>

namespace gvb::test {

inline constexpr const char* kSistemasDia = "2026-12-12";

class SistemasDb : public AccountsDb {
protected:
    void SetUp() override;
    // The console's calls, as "red" of the head office unless told: the writers' answers, and the
    // import's outcome ("" or "SQLSTATE: message"). The lines of an import wait in the session's batch
    // (sistemas_lote) until fin() closes their day.
    std::string porSistemas(const std::string& kind, const std::vector<std::string>& sixteen);
    std::string copia(const std::string& kind, const std::vector<std::string>& eight);
    std::string importa(const std::string& sis, const std::string& day, const std::string& cod2,
                        const std::vector<std::string>& values, const std::string& user = "red",
                        const std::string& bank = "0001");
    std::string fin(const std::string& day, const std::string& sis, const std::string& mode,
                    const std::string& user = "red", const std::string& bank = "0001",
                    const std::string& token = "");
    // A2's balance at the bottom of its rows' range from kSistemasDia on, so that a posting of the day
    // that is a credit would carry it out: the code a closing must set aside.
    void a2AtTheBottomOfItsRange();
    // The sixteen values of a parameter row of the head office (mode and formulas as given).
    std::vector<std::string> params(const std::string& sis, const std::string& code, const std::string& cod2,
                                    const std::string& mode, const std::string& por = "10",
                                    const std::string& gan = "20", const std::string& cventas = "C2",
                                    const std::string& ccomision = "C2*POR/100", const std::string& cpremios = "C3",
                                    const std::string& dia = "0", const std::string& que = "0",
                                    const std::string& cqueda = "", const std::string& cutilidad = "");
};

// Both systems closed on top of SistemasDb, for the consolidated sales: system 20 imported for A11 on
// Friday 2026-12-11 (Y-A11: C2 640, C3 90, C4 32) and closed, and the fixture's lines of system 16 on
// Saturday 2026-12-12 closed, both by "red" of the head office.
class SistemasCerradosDb : public SistemasDb {
protected:
    void SetUp() override;
};

}  // namespace gvb::test
