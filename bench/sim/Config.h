#pragma once
// What the simulator does and how its terminals play: the command line (Options) and the play mix
// file (Mix, "clave = valor" lines; see jugadas.conf beside this file for every key and its default).
// Both are checked whole before anything is written: a bad option or line gives a message and no run.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gvb::sim {

// One play of the lottery kinds' tables: its key in the mix file and the tipo the server classifies
// it as (0: invalid on purpose).
enum class Play {
    Punta, Terminal, Triple, ArribaAbajo, Combinado3, CuatroCifras, Combinado4, Boleto,
    Animal, Mega, ParejaAnimal, Par, PletaT, PletaC,
};

struct Mix {
    // Weights of the plays of each family of lotteries: "numeros" (N, S and P), "cuatro" (the extra
    // rows of P), "animal" (one-animal kinds), "mega" (the Mega row of a Mega lottery), "parejas" (F).
    std::map<std::string, int> weights;
    int invalidPerMille = 20;      // lines of a form the lottery does not take
    int linesMin = 1, linesMax = 5;
    int ticketsPerAgency = 20;     // a day's tickets of one agency (day mode)
    int annulPercent = 3;          // tickets the terminal annuls
    int leftInProcessPercent = 20; // of those, left in 'X' (the request never finished)
    int paidPercent = 60;          // unpaid prizes a payment run pays
    int hotPercent = 35;           // plays on one of the day's favourite numbers
    int hotNumbers = 4;            // how many favourites a lottery has each day
    int customerPercent = 30;      // tickets with a customer's name
    std::vector<std::pair<std::int64_t, int>> amounts;   // amount in cents, weight
    std::vector<std::string> versions;                   // terminal program versions
    std::string opening = "07:00:00";                    // first sale of the day (day mode)

    int weight(const std::string& family, const std::string& play) const;
    static Mix defaults();
};

// Parses the mix file's text over the defaults; answers the first fault ("" when none).
std::string parseMix(const std::string& text, Mix& mix);

enum class Mode { None, Network, Day, Live, Pay, Scale };

struct Options {
    Mode mode = Mode::None;
    std::string cnf;               // client settings file of the account to use
    std::string database;          // overrides the file's database
    std::string mixFile;
    std::uint64_t seed = 1;
    // network
    int subBanks = 6, depth = 3, agencies = 12, lotteries = 12;
    // day
    std::string date;              // yyyy-mm-dd; "" = the server's hoy()
    std::string until;             // hh:mm[:ss]: no sale at or after this time ("" = the whole day)
    bool history = false;          // into historico_ren_tickets (bulk set-ups) instead of ren_tickets
    int days = 1;                  // consecutive days ending at date
    long long targetLines = 0;     // day mode: tickets per agency chosen to reach about this many lines
    std::string onlyLottery;       // day mode: every play on this lottery
    int batchTickets = 500;
    // live
    double rate = 5;               // tickets per second, all connections together
    int connections = 2;
    double seconds = 10;
    double connectionEvery = 60;   // seconds between a device's connection rows
    bool askAvailability = false;  // every play asks age_disp_num first
    bool quiet = false;
    // escala: every line target divided by this (a smaller bank of the same shape, for a quick run),
    // or the whole bank this many times larger (agencies, sub-banks and every line target); not both
    int divisor = 1;
    int multiplier = 1;
};

// The escala bank for the options' divisor or multiplier: its network and the lines of each part.
// At 1 and 1: 60 sub-banks four levels deep, 2,000 agencies, 40 lotteries; 30 days of 200,000 lines;
// one draw of 1,000,000 lines (yesterday's "TRIPLE B"); a today of 2,000,000 lines.
struct ScaleSize {
    int subBanks = 0, depth = 0, agencies = 0, lotteries = 0;
    long long historyDayLines = 0, drawLines = 0, todayLines = 0;
};
ScaleSize scaleSize(const Options& o);

// Parses argv; answers the fault ("" when none). "--help" sets mode None and fills help.
std::string parseOptions(const std::vector<std::string>& args, Options& out, std::string* help = nullptr);
std::string usage();

// Reads a client settings file ([client] user, password, host, port, socket, database, ssl-ca).
struct ClientSettings {
    std::string user, password, host = "127.0.0.1", socket, database, ca;
    unsigned port = 3306;
};
std::string readClientSettings(const std::string& path, ClientSettings& out);

// Money in cents as text with two decimals ("12.50").
std::string cents(std::int64_t value);

}  // namespace gvb::sim
