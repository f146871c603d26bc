#pragma once
// The lines a terminal writes, in the encodings the server classifies (clase_linea): for each kind
// of lottery the plays of its table, chosen by the mix's weights, with skewed amounts and some
// numbers played much more than others, and a share of lines of a form the lottery does not take.
#include "bench/sim/Config.h"
#include "bench/sim/Random.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gvb::sim {

struct Lottery {
    std::string code;
    std::string signo;           // signo_lot as stored
    char kind = 'N';             // 'N', 'S', 'P', 'F', or 'A' for every one-animal kind
    bool caSigns = false;        // an "SI" lottery with the Ca-signs (lote_cfg position 8)
    bool zeroSlot = false;       // the zero-slot flag (lote_cfg position 9)
    bool mega = false;           // code beginning "Meg"
    bool needsCa = false;        // "EA": a one-animal line carries a Ca-sign
    bool active = true;
    int mask = 127;              // weekdays, bit 0 Monday
    std::array<int, 7> closing{};   // closing hour per weekday (Monday first), seconds; -1 none
    std::string product;
    // Whether it sells on weekday wd (0 Monday) at second t of the day.
    bool openAt(int wd, int t) const { return active && (mask >> wd & 1) && closing[wd] >= 0 && t < closing[wd]; }
};

// Reads the kind letters of signo_lot and lote_cfg as the server does.
Lottery describeLottery(const std::string& code, const std::string& signo, const std::string& cfg);

struct Line {
    std::string lottery, numero, signo;
    std::int64_t amount = 0;     // cents
    int tipo = 0;                // the server's tipo; 0 for a line meant to be invalid
};

// The favourite numbers of a lottery on one day (four digits; animals use their index).
struct Favourites {
    std::vector<std::string> digits;   // "0427"
    std::vector<int> animals;          // animal indexes
};
Favourites favouritesOf(std::uint64_t seed, const std::string& lottery, const std::string& date, const Mix& mix);

// One line of lottery l.
Line makeLine(const Lottery& l, const Favourites& fav, const Mix& mix, Rng& rng);

// Adds a line to a ticket's lines; a play the ticket already holds (same lottery, number and sign)
// takes the amount, as a terminal merges a repeated play.
void addLine(std::vector<Line>& lines, Line line);

// The tipos a lottery's table allows (what a day of sales must show for it).
std::vector<int> tiposOf(const Lottery& l);

}  // namespace gvb::sim
