#pragma once
// The figures the sales and play-analysis reports derive from the sums of one row, and their
// totals, written once so every grid, print and export shows the same amounts.
//
// Sales (historico_ganancias, historico_ganancias_rec):
//   Comision   = RoundEuros(brutas - netas)
//   Utilidad   = RoundEuros(netas - premios)
//   G.Banca    = utilidad, as read
//   G.Receptor = RoundEuros(Utilidad - G.Banca), from the rounded Utilidad
// Totals add the rounded Comision and Utilidad and the raw brutas, premios and utilidad; the
// G.Receptor total is the Utilidad total minus the G.Banca total.
//
//   const auto f = gvb::rep::SalesFigures::of(q.FieldByName("brutas").AsDecimal(), ...);
//   totals.add(f);
//   xgr->setText(gvb::rep::money(totals.gReceptor()));
//
// Play analysis (triples and terminals, two-digit plays): see PlayAnalysisFigures.
//
// Shares are percentages, not amounts: they are doubles, rounded by RoundEuros where the reports
// round them. Amounts stay gvb::Decimal.
#include "platform/base/NumberMask.h"

namespace gvb::rep {

// To a whole number, a half going to the even neighbour: 2.5 gives 2, 3.5 gives 4, -3.5 gives -4.
// The reports by date of the drill-downs, the device and computer counts and the chart labels
// round this way.
Decimal roundHalfEven(const Decimal& x);
// The same on a double, taken as the decimal it reads as; values that are not finite come back as
// they are.
double roundHalfEven(double x);
// part × 100 / whole as a whole number, a half going to the even neighbour, computed exactly (12.5
// gives 12, 13.5 gives 14); 0 when whole is 0.
Decimal percentHalfEven(const Decimal& part, const Decimal& whole);

struct SalesFigures {
    Decimal brutas;      // as read
    Decimal premios;     // as read
    Decimal comision;    // RoundEuros(brutas - netas)
    Decimal utilidad;    // RoundEuros(netas - premios)
    Decimal gBanca;      // the bank's gain, as read
    Decimal gReceptor;   // RoundEuros(utilidad - gBanca)

    static SalesFigures of(const Decimal& brutas, const Decimal& netas, const Decimal& premios, const Decimal& gan);
};

class SalesTotals {
public:
    void add(const SalesFigures& f);
    void clear() { *this = SalesTotals(); }
    const Decimal& brutas() const { return brutas_; }
    const Decimal& comision() const { return comision_; }
    const Decimal& premios() const { return premios_; }
    const Decimal& utilidad() const { return utilidad_; }
    const Decimal& gBanca() const { return gBanca_; }
    Decimal gReceptor() const { return utilidad_ - gBanca_; }

private:
    Decimal brutas_, comision_, premios_, utilidad_, gBanca_;
};

// One row of a play analysis: bru total sales, brut sales of terminals, pre total prizes, pre_ter
// prizes of terminals, util profit.
struct PlayAnalysisFigures {
    Decimal triples;              // T = RoundEuros(bru - brut)
    double shareTriples = 0;      // RoundEuros(T / bru * 100); 0 without sales
    Decimal terminals;            // brut
    double shareTerminals = 0;    // RoundEuros(brut / bru * 100); 0 without sales
    Decimal prizesTriples;        // PT = RoundEuros(pre - pre_ter)
    double prizeShareTriples = 0;     // RoundEuros(PT / T * 100); 0 when T is 0
    Decimal prizesTerminals;      // pre_ter
    double prizeShareTerminals = 0;   // RoundEuros(pre_ter / brut * 100); 0 when brut is 0
    Decimal profit;               // util
    double profitShare = 0;       // util / bru * 100, not rounded; 0 without sales

    static PlayAnalysisFigures of(const Decimal& bru, const Decimal& brut, const Decimal& pre, const Decimal& preTer,
                                  const Decimal& util);
};

// The five totals under a play-analysis grid: T, brut, PT, pre_ter and util.
class PlayAnalysisTotals {
public:
    void add(const PlayAnalysisFigures& f);
    void clear() { *this = PlayAnalysisTotals(); }
    Decimal triples, terminals, prizesTriples, prizesTerminals, profit;
};

}  // namespace gvb::rep
