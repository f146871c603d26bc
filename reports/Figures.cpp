/*
 * Computes the figures the sales and play-analysis reports show: whole numbers rounded half to
 * even for Decimals and doubles, an exact half-even percentage worked out on amounts scaled to
 * integers, and the per-row figures with their running totals. Each row's derived amounts pass
 * through RoundEuros when the row is built. The totals then add the stored row values, so a
 * rounded amount is summed after it has been rounded.
 */
#include "reports/Figures.h"

#include <cmath>
#include <string>

namespace gvb::rep {

Decimal roundHalfEven(const Decimal& x) {
    Decimal r = x.rounded(0);   // half away from zero
    static const Decimal half = Decimal::fromUnits(5, 1);
    const Decimal diff = r - x;
    // rounded(0) moves a half away from zero, so r - x is exactly ±0.5 only on a tie; then an odd
    // r steps back toward zero. 2.5 gives 3, which is odd, so it becomes 2; -2.5 gives -3, which
    // becomes -2; -3.5 gives -4, which is even and stays.
    if (diff == half || diff == -half) {
        // The parity is read from the integer text of the rounded value.
        const long long whole = std::stoll(r.toString(0));
        if (whole % 2 != 0) r = x.isNegative() ? r + Decimal::fromInt(1) : r - Decimal::fromInt(1);
    }
    return r;
}

double roundHalfEven(double x) {
    // Infinities, NaN and magnitudes above 1e15 come back unchanged. Any other value goes through
    // the Decimal rounding.
    if (!std::isfinite(x) || std::fabs(x) > 1e15) return x;
    return roundHalfEven(Decimal::fromDouble(x)).toDouble();
}

namespace {
// The amount in millionths, exactly.
__int128 millionths(const Decimal& x) {
    __int128 v = 0;
    bool negative = false;
    // Every digit of the text written at Decimal::kPlaces places is collected, skipping the point.
    // The result is the amount scaled by 10^kPlaces, and a '-' makes it negative.
    for (const char c : x.toString(Decimal::kPlaces)) {
        if (c == '-') negative = true;
        else if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}
}  // namespace

Decimal percentHalfEven(const Decimal& part, const Decimal& whole) {
    // Both operands carry the same scale, so it cancels in the quotient. For part 27 and whole
    // 200, the scaled quotient is 13 with remainder 100 out of 200: a tie with odd 13, so it gives
    // 14.
    __int128 n = millionths(part) * 100;
    __int128 w = millionths(whole);
    if (w == 0) return Decimal();
    // The divisor is made positive so that the sign rides only on n.
    if (w < 0) n = -n, w = -w;
    __int128 q = n / w, r = n % w;
    // Integer division truncates toward zero. The step turns it into a floor with 0 <= r < w, so
    // -12.5 (n = -25, w = 2) becomes q = -13, r = 1 and then rounds to the even -12.
    if (r < 0) q -= 1, r += w;   // floor
    if (2 * r > w || (2 * r == w && q % 2 != 0)) q += 1;
    return Decimal::fromInt(static_cast<long long>(q));
}

// gReceptor is taken from the already rounded utilidad, not from netas - premios - gan.
SalesFigures SalesFigures::of(const Decimal& brutas, const Decimal& netas, const Decimal& premios, const Decimal& gan) {
    SalesFigures f;
    f.brutas = brutas;
    f.premios = premios;
    f.comision = RoundEuros(brutas - netas);
    f.utilidad = RoundEuros(netas - premios);
    f.gBanca = gan;
    f.gReceptor = RoundEuros(f.utilidad - gan);
    return f;
}

// gReceptor is not summed: the totals derive it as utilidad_ - gBanca_.
void SalesTotals::add(const SalesFigures& f) {
    brutas_ += f.brutas;
    comision_ += f.comision;
    premios_ += f.premios;
    utilidad_ += f.utilidad;
    gBanca_ += f.gBanca;
}

namespace {

// part / whole * 100 as a percentage; 0 when whole is 0.
double figuresPercent(const Decimal& part, const Decimal& whole) {
    // A zero whole gives 0 instead of dividing by zero.
    if (whole.isZero()) return 0;
    return part.toDouble() / whole.toDouble() * 100.0;
}

}  // namespace

// The triples shares use the rounded T and PT. With bru 1000 and brut 250, T is 750, shareTriples
// is 75 and shareTerminals is 25. profitShare alone stays unrounded.
PlayAnalysisFigures PlayAnalysisFigures::of(const Decimal& bru, const Decimal& brut, const Decimal& pre,
                                            const Decimal& preTer, const Decimal& util) {
    PlayAnalysisFigures f;
    f.triples = RoundEuros(bru - brut);
    f.terminals = brut;
    f.prizesTriples = RoundEuros(pre - preTer);
    f.prizesTerminals = preTer;
    f.profit = util;
    f.shareTriples = RoundEuros(figuresPercent(f.triples, bru));
    f.shareTerminals = RoundEuros(figuresPercent(brut, bru));
    f.prizeShareTriples = RoundEuros(figuresPercent(f.prizesTriples, f.triples));
    f.prizeShareTerminals = RoundEuros(figuresPercent(preTer, brut));
    f.profitShare = figuresPercent(util, bru);
    return f;
}

// Only the amounts are summed; percentages are not additive.
void PlayAnalysisTotals::add(const PlayAnalysisFigures& f) {
    triples += f.triples;
    terminals += f.terminals;
    prizesTriples += f.prizesTriples;
    prizesTerminals += f.prizesTerminals;
    profit += f.profit;
}

}  // namespace gvb::rep
