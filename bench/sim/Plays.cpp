/*
 * Builds the random lines of a ticket for a lottery read from the catalogue. describeLottery turns
 * signo_lot, lote_cfg and the code into a kind and flags, and choicesOf gives each kind its table
 * of plays with the server's tipo. makeLine draws one play by the mix's weights and writes its
 * number and sign in the form that play takes. Favourites, drawn once per lottery and date from
 * the seed, give the hot numbers that number and animal prefer with mix.hotPercent; a share of
 * lines, set by mix.invalidPerMille, comes from invalidLine instead with tipo 0. addLine merges
 * repeated plays into a ticket.
 */
#include "bench/sim/Plays.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace gvb::sim {

namespace {

// Twelve signs, one drawn uniformly for an 'S' lottery without the Ca-signs flag.
const char* const kZodiac[] = {"ARI", "TAU", "GEM", "CAN", "LEO", "VIR", "LIB", "ESC", "SAG", "CAP", "ACU", "PIC"};
// The three Ca-signs, drawn for an 'S' lottery with the Ca-signs flag and for the one-animal lines
// of an "EA" lottery.
const char* const kCaSigns[] = {"Ca2", "Ca1", "CaM"};

// Animals by index: 0 the zero ("Z0" with the zero-slot flag, else "90"), 1..36, 37 "00", and 38
// animal 90 (only where the zero-slot flag makes "90" an animal of its own).
int animalCount(const Lottery& l) { return l.zeroSlot ? 39 : 38; }

// Index to the text the server reads: 7 gives "07"; with the zero-slot flag 0 is "Z0" and 38 is
// "90", without it 0 is "90".
std::string animalText(const Lottery& l, int i) {
    if (i == 0) return l.zeroSlot ? "Z0" : "90";
    if (i == 37) return "00";
    if (i == 38) return "90";
    char b[4];
    // Indexes 1 to 36 as two digits, so 5 gives "05"; four bytes hold the two digits and the
    // terminator.
    std::snprintf(b, sizeof b, "%02d", i);
    return b;
}

// Each digit is drawn separately, so leading zeros stay: digits(rng, 3) may give "042".
std::string digits(Rng& rng, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng.below(10));
    return s;
}

// A number of n digits: the last n of a favourite, or any.
std::string number(const Favourites& fav, const Mix& mix, Rng& rng, int n) {
    // A favourite gives its last n of four digits: "0427" with n = 2 starts at offset 2 and gives
    // "27"; n must lie in 1..4 for that offset.
    if (!fav.digits.empty() && rng.percent(mix.hotPercent))
        return fav.digits[rng.below(fav.digits.size())].substr(static_cast<std::size_t>(4 - n));
    return digits(rng, n);
}

int animal(const Lottery& l, const Favourites& fav, const Mix& mix, Rng& rng) {
    // Otherwise any index below animalCount: 0..38 with the zero-slot flag, 0..37 without.
    if (!fav.animals.empty() && rng.percent(mix.hotPercent)) return fav.animals[rng.below(fav.animals.size())];
    return static_cast<int>(rng.below(static_cast<std::uint64_t>(animalCount(l))));
}

std::int64_t amount(const Mix& mix, Rng& rng) {
    std::vector<int> w;
    // Each pair in mix.amounts is an amount and its weight; the weights are gathered in the same
    // order, so pick's index points back at the matching pair.
    for (const auto& a : mix.amounts) w.push_back(a.second);
    return mix.amounts[rng.pick(w)].first;
}

std::string sign(const Lottery& l, Rng& rng) {
    if (l.kind == 'S' && !l.caSigns) return kZodiac[rng.below(12)];
    return kCaSigns[rng.below(3)];
}

struct Choice {
    const char* family;
    const char* play;
    int tipo;
};

// The number kinds share six plays and 'P' adds the two four-digit plays; 'F' has its three pair
// plays; every other kind, 'A', has the one-animal plays, plus mega for a Mega lottery.
std::vector<Choice> choicesOf(const Lottery& l) {
    switch (l.kind) {
    case 'N':
    case 'S':
    case 'P': {
        std::vector<Choice> c = {{"numeros", "punta", 3},        {"numeros", "terminal", 2},
                                 {"numeros", "triple", 1},       {"numeros", "arriba_abajo", 4},
                                 {"numeros", "combinado3", 6},   {"numeros", "boleto", 90}};
        if (l.kind == 'P') {
            c.push_back({"cuatro", "cuatro_cifras", 8});
            c.push_back({"cuatro", "combinado4", 7});
        }
        return c;
    }
    case 'F':
        return {{"parejas", "animal", 10}, {"parejas", "par", 11}, {"parejas", "boleto", 90}};
    default: {
        std::vector<Choice> c = {{"animal", "uno", 9}, {"animal", "pleta_t", 13}, {"animal", "pleta_c", 14},
                                 {"animal", "boleto", 90}};
        if (l.mega) c.push_back({"mega", "mega", 15});
        return c;
    }
    }
}

// Draws 2 to 6 distinct animals after the prefix; a repeated draw is redrawn, so 'T' with 05 then
// 12 gives "T0512".
std::string pleta(const Lottery& l, const Favourites& fav, const Mix& mix, Rng& rng, char prefix) {
    const int k = rng.between(2, 6);
    std::vector<int> seen;
    std::string s(1, prefix);
    while (static_cast<int>(seen.size()) < k) {
        const int a = animal(l, fav, mix, rng);
        if (std::find(seen.begin(), seen.end(), a) != seen.end()) continue;
        seen.push_back(a);
        s += animalText(l, a);
    }
    return s;
}

// A line of a form the lottery does not take (the server keeps it, it counts in sales, never wins).
void invalidLine(const Lottery& l, Rng& rng, Line& line) {
    // Cleared first because only some forms set a sign.
    line.signo.clear();
    switch (l.kind) {
    case 'N':
    case 'S': {
        // Form 0 is four plain digits, 1 is 'V' with four, 2 is 'A' with three, and 3, drawn only
        // for 'S', is three digits left without their sign.
        const int f = static_cast<int>(rng.below(l.kind == 'S' ? 4 : 3));
        line.numero = f == 0 ? digits(rng, 4) : f == 1 ? "V" + digits(rng, 4) : f == 2 ? "A" + digits(rng, 3)
                                                                                       : digits(rng, 3);
        if (l.kind == 'S' && f != 3) line.signo = sign(l, rng);   // f == 3: a number without its sign
        return;
    }
    case 'P':
        line.numero = rng.below(2) ? digits(rng, 5) : "A" + digits(rng, 3);
        return;
    case 'F':
        line.numero = rng.below(2) ? "T" + animalText(l, 5) + animalText(l, 12) : digits(rng, 3);
        return;
    default: {
        // Form 3 is drawn only for an "EA" lottery, whose one-animal line needs a Ca-sign.
        const int f = static_cast<int>(rng.below(l.needsCa ? 4 : 3));
        if (f == 0) line.numero = digits(rng, 3);
        else if (f == 1) line.numero = "T" + animalText(l, 7) + animalText(l, 7);   // an animal twice
        else if (f == 2) { line.numero = animalText(l, 3); line.signo = l.mega ? "ARI" : "MEG"; }
        else line.numero = animalText(l, 4);   // "EA" without its Ca-sign
        return;
    }
    }
}

}  // namespace

// The kind is the upper-cased first letter of signo_lot: empty counts as 'N', and any letter but
// N, S, P or F gives 'A'. lote_cfg's eighth and ninth characters set the Ca-sign and zero-slot
// flags only for their kinds. Signo "ea" gives kind 'A' with needsCa, and a code starting "meg" in
// any case marks mega only for kind 'A'. Closing hours start at -1, so openAt reports closed until
// a caller fills them.
Lottery describeLottery(const std::string& code, const std::string& signo, const std::string& cfg) {
    Lottery l;
    l.code = code;
    l.signo = signo;
    std::string up;
    for (char c : signo) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char k = up.empty() ? 'N' : up[0];
    if (k == 'N' || k == 'S' || k == 'P' || k == 'F') l.kind = k;
    else l.kind = 'A';
    l.caSigns = l.kind == 'S' && cfg.size() >= 8 && cfg[7] == '1';
    l.zeroSlot = l.kind == 'A' && cfg.size() >= 9 && cfg[8] == '1';
    l.needsCa = up == "EA";
    std::string low;
    for (char c : code.substr(0, 3)) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    l.mega = l.kind == 'A' && low == "meg";
    l.closing.fill(-1);
    return l;
}

Favourites favouritesOf(std::uint64_t seed, const std::string& lottery, const std::string& date, const Mix& m) {
    // Seeding with a hash of "lottery|date" makes the favourites depend only on seed, lottery and
    // day, so every caller gets the same hot numbers for a lottery on that day.
    Rng rng(mix(seed, hashText(lottery + "|" + date)));
    Favourites f;
    for (int i = 0; i < m.hotNumbers; ++i) {
        f.digits.push_back(digits(rng, 4));
        f.animals.push_back(static_cast<int>(rng.below(38)));
    }
    return f;
}

Line makeLine(const Lottery& l, const Favourites& fav, const Mix& mix, Rng& rng) {
    Line line;
    line.lottery = l.code;
    line.amount = amount(mix, rng);
    // The amount is drawn before the invalid share is decided; an invalid line keeps tipo 0, and
    // summaries count it under that key.
    if (rng.perMille(mix.invalidPerMille)) {
        invalidLine(l, rng, line);
        line.tipo = 0;
        return line;
    }
    const auto choices = choicesOf(l);
    std::vector<int> w;
    // Weights are looked up by family and play name in table order, so pick's index selects the
    // matching Choice.
    for (const auto& c : choices) w.push_back(mix.weight(c.family, c.play));
    const Choice c = choices[rng.pick(w)];
    line.tipo = c.tipo;
    switch (c.tipo) {
    case 3: line.numero = number(fav, mix, rng, 1); break;
    case 2: line.numero = number(fav, mix, rng, 2); break;
    case 1: line.numero = number(fav, mix, rng, 3); break;
    case 8: line.numero = number(fav, mix, rng, 4); break;
    // arriba_abajo takes 'A' with two digits, the combined plays 'V' with three or four, and
    // boleto 'B' with four plain digits that ignore the favourites.
    case 4: line.numero = "A" + number(fav, mix, rng, 2); break;
    case 6: line.numero = "V" + number(fav, mix, rng, 3); break;
    case 7: line.numero = "V" + number(fav, mix, rng, 4); break;
    case 90: line.numero = "B" + digits(rng, 4); break;
    case 9:
    case 10:
    case 15: line.numero = animalText(l, animal(l, fav, mix, rng)); break;
    // A pair is two animals drawn independently, so the same animal may appear twice.
    case 11: line.numero = animalText(l, animal(l, fav, mix, rng)) + animalText(l, animal(l, fav, mix, rng)); break;
    case 13: line.numero = pleta(l, fav, mix, rng, 'T'); break;
    case 14: line.numero = pleta(l, fav, mix, rng, 'C'); break;
    }
    // Every 'S' line except the boleto takes a sign, as does an "EA" single animal; a mega line's
    // sign is then set to "MEG".
    if ((l.kind == 'S' && c.tipo != 90) || (l.needsCa && c.tipo == 9)) line.signo = sign(l, rng);
    if (c.tipo == 15) line.signo = "MEG";
    return line;
}

// Lines match on lottery, numero and signo only, not on tipo; the first match takes the new
// amount, and the new line is dropped.
void addLine(std::vector<Line>& lines, Line line) {
    for (auto& l : lines) {
        if (l.lottery == line.lottery && l.numero == line.numero && l.signo == line.signo) {
            l.amount += line.amount;
            return;
        }
    }
    lines.push_back(std::move(line));
}

// Sorted, so the result can be compared directly with a sorted list of the tipos seen.
std::vector<int> tiposOf(const Lottery& l) {
    std::vector<int> t;
    for (const auto& c : choicesOf(l)) t.push_back(c.tipo);
    std::sort(t.begin(), t.end());
    return t;
}

}  // namespace gvb::sim
