/*
 * Turns the simulator's command line, its play-mix text and a client settings file into plain
 * structures, and formats cents as money text. Every parser reports the first problem as a message
 * and returns an empty text on success. parseOptions reads the mode word, then option/value pairs,
 * checking each number against its range and the cross-option rules at the end. parseMix starts
 * from the Mix the caller passes and overwrites only the keys it finds. readClientSettings keeps
 * only the [client] section, and scaleSize derives a big bank's sizes from the options.
 */
#include "bench/sim/Config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace gvb::sim {

namespace {

// The plays allowed in each family. parseMix accepts a dotted key only when its prefix is a family
// here and its suffix one of that family's plays, and its final check sums weights over these same
// plays.
const std::map<std::string, std::set<std::string>>& playKeys() {
    static const std::map<std::string, std::set<std::string>> keys = {
        {"numeros", {"punta", "terminal", "triple", "arriba_abajo", "combinado3", "boleto"}},
        {"cuatro", {"cuatro_cifras", "combinado4"}},
        {"animal", {"uno", "pleta_t", "pleta_c", "boleto"}},
        {"mega", {"mega"}},
        {"parejas", {"animal", "par", "boleto"}},
    };
    return keys;
}

// Strips leading and trailing whitespace; a text of only spaces becomes empty.
std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Accepts digits only, so there is no sign, space or decimal point. The 12-character limit keeps
// atoll far from overflow. The bounds are inclusive: "007" with 0..10 gives 7.
bool wholeNumber(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty() || s.size() > 12) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::atoll(s.c_str());
    return out >= lo && out <= hi;
}

// strtod must consume the whole text, so "1.5s" is refused; the result must lie strictly between 0
// and 1e9.
bool positiveReal(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && out > 0 && out < 1e9;
}

// "12", "12.5" or "12.50" in cents.
bool money(const std::string& s, std::int64_t& out) {
    // The fraction is at most two digits and one digit counts as tenths: "12.5" becomes 12*100+50
    // = 1250, "12.50" also 1250, and "12." is 1200. An empty whole part (".5") fails in
    // wholeNumber, and a total of 0 is refused.
    const auto dot = s.find('.');
    const std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    long long w = 0, f = 0;
    if (!wholeNumber(whole, 0, 1000000, w) || frac.size() > 2) return false;
    if (!frac.empty() && !wholeNumber(frac, 0, 99, f)) return false;
    if (frac.size() == 1) f *= 10;
    out = w * 100 + f;
    return out > 0;
}

// Takes hh:mm or hh:mm:ss. A trailing character fills %c, which makes n 4 and fails the check.
// Hour 24 is allowed only as 24:00 or 24:00:00.
bool timeText(const std::string& s) {
    int h = 0, m = 0, sec = 0;
    char extra = 0;
    const int n = std::sscanf(s.c_str(), "%d:%d:%d%c", &h, &m, &sec, &extra);
    return (n == 2 || n == 3) && h >= 0 && h <= 24 && m >= 0 && m < 60 && sec >= 0 && sec < 60 &&
           (h < 24 || (m == 0 && sec == 0));
}

// The text must be exactly ten characters and yield three fields with nothing after them, within
// years 2000..2100, months 1..12 and days 1..31.
bool dateText(const std::string& s) {
    int y = 0, m = 0, d = 0;
    char extra = 0;
    return s.size() == 10 && std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) == 3 && y >= 2000 &&
           y <= 2100 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

}  // namespace

// A play missing from the map weighs 0, so an unknown family or play never throws.
int Mix::weight(const std::string& family, const std::string& play) const {
    const auto it = weights.find(family + "." + play);
    return it == weights.end() ? 0 : it->second;
}

// Weights are relative within a family. The amounts are cents, as money() produces them: {100, 30}
// means 1.00 with weight 30.
Mix Mix::defaults() {
    Mix m;
    m.weights = {
        {"numeros.punta", 5},        {"numeros.terminal", 30}, {"numeros.triple", 40},
        {"numeros.arriba_abajo", 5}, {"numeros.combinado3", 5}, {"numeros.boleto", 1},
        {"cuatro.cuatro_cifras", 25}, {"cuatro.combinado4", 5},
        {"animal.uno", 80},          {"animal.pleta_t", 5},    {"animal.pleta_c", 5}, {"animal.boleto", 1},
        {"mega.mega", 30},
        {"parejas.animal", 50},      {"parejas.par", 40},      {"parejas.boleto", 1},
    };
    m.amounts = {{100, 30}, {200, 25}, {500, 20}, {1000, 12}, {2000, 8}, {5000, 4}, {10000, 1}};
    m.versions = {"3.4.2", "3.4.1", "3.3.0"};
    return m;
}

// Lines are counted from 1 for the messages, and text after '#' is dropped before trimming. An
// error returns at once, so the mix may already hold the earlier lines' changes.
std::string parseMix(const std::string& text, Mix& mix) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        line = trim(line);
        if (line.empty()) continue;
        const auto eq = line.find('=');
        const std::string where = "line " + std::to_string(n) + ": ";
        if (eq == std::string::npos) return where + "expected \"clave = valor\"";
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        long long v = 0;
        const auto dot = key.find('.');
        // Only a prefix that names a family takes this branch; "lineas.minimo" has the prefix
        // "lineas" and falls through to the named keys below.
        if (dot != std::string::npos && playKeys().count(key.substr(0, dot))) {
            const auto& plays = playKeys().at(key.substr(0, dot));
            if (!plays.count(key.substr(dot + 1))) return where + "unknown play \"" + key + "\"";
            if (!wholeNumber(value, 0, 1000000, v)) return where + "the weight of " + key + " must be 0..1000000";
            mix.weights[key] = static_cast<int>(v);
        } else if (key == "lineas.invalidas_pormil") {
            if (!wholeNumber(value, 0, 1000, v)) return where + key + " must be 0..1000";
            mix.invalidPerMille = static_cast<int>(v);
        } else if (key == "lineas.minimo" || key == "lineas.maximo") {
            if (!wholeNumber(value, 1, 50, v)) return where + key + " must be 1..50";
            (key == "lineas.minimo" ? mix.linesMin : mix.linesMax) = static_cast<int>(v);
        } else if (key == "tickets.por_agencia") {
            if (!wholeNumber(value, 0, 1000000, v)) return where + key + " must be 0..1000000";
            mix.ticketsPerAgency = static_cast<int>(v);
        } else if (key == "tickets.anulados_pct" || key == "tickets.en_proceso_pct" || key == "premios.pagados_pct" ||
                   key == "favoritos.pct" || key == "clientes.pct") {
            if (!wholeNumber(value, 0, 100, v)) return where + key + " must be 0..100";
            // Picks which field the already-checked percentage goes to, so one range check serves
            // all five keys.
            int& target = key == "tickets.anulados_pct"     ? mix.annulPercent
                          : key == "tickets.en_proceso_pct" ? mix.leftInProcessPercent
                          : key == "premios.pagados_pct"    ? mix.paidPercent
                          : key == "favoritos.pct"          ? mix.hotPercent
                                                            : mix.customerPercent;
            target = static_cast<int>(v);
        } else if (key == "favoritos.cantidad") {
            if (!wholeNumber(value, 1, 100, v)) return where + key + " must be 1..100";
            mix.hotNumbers = static_cast<int>(v);
        } else if (key == "montos") {
            // "montos" replaces the whole list rather than adding to it: "1:30, 2.50:5" gives
            // (100,30) and (250,5). A bad item aborts with the list partly rebuilt.
            mix.amounts.clear();
            std::istringstream items(value);
            std::string item;
            while (std::getline(items, item, ',')) {
                item = trim(item);
                const auto colon = item.find(':');
                std::int64_t amount = 0;
                long long w = 0;
                if (colon == std::string::npos || !money(trim(item.substr(0, colon)), amount) ||
                    !wholeNumber(trim(item.substr(colon + 1)), 1, 1000000, w))
                    return where + "montos: expected \"amount:weight, ...\" with amounts like 2.50";
                mix.amounts.emplace_back(amount, static_cast<int>(w));
            }
            if (mix.amounts.empty()) return where + "montos: at least one amount";
        } else if (key == "versiones") {
            // Like montos, the version list is replaced. An empty item, as in "a,,b", is an error.
            mix.versions.clear();
            std::istringstream items(value);
            std::string item;
            while (std::getline(items, item, ',')) {
                item = trim(item);
                if (item.empty() || item.size() > 40) return where + "versiones: texts of 1 to 40 characters";
                mix.versions.push_back(item);
            }
            if (mix.versions.empty()) return where + "versiones: at least one version";
        } else if (key == "apertura") {
            if (!timeText(value)) return where + "apertura must be a time hh:mm[:ss]";
            // A five-character time gets seconds appended: "08:00" is stored as "08:00:00".
            mix.opening = value.size() == 5 ? value + ":00" : value;
        } else {
            return where + "unknown key \"" + key + "\"";
        }
    }
    // These checks run after every line, so the order of keys in the text does not matter.
    if (mix.linesMin > mix.linesMax) return "lineas.minimo is greater than lineas.maximo";
    for (const auto& [family, plays] : playKeys()) {
        // Families skipped here may weigh 0 in every play; the others need a positive total so a
        // draw among their plays has something to pick.
        if (family == "cuatro" || family == "mega") continue;   // extra rows of another family
        int total = 0;
        for (const auto& p : plays) total += mix.weight(family, p);
        if (total <= 0) return "every play of \"" + family + "\" has weight 0";
    }
    return {};
}

std::string usage() {
    return "gvb-sim: the terminals' stand-in: sells, annuls, pays and connects as the bank's terminals do.\n"
           "\n"
           "  gvb-sim red     --cnf ADMIN.cnf [--receptores N] [--profundidad D] [--agencias N] [--loterias N]\n"
           "  gvb-sim dia     --cnf ADMIN.cnf [--fecha yyyy-mm-dd] [--dias N] [--hasta hh:mm] [--historico]\n"
           "                  [--lineas N] [--loteria CODE] [--lote N]   (whole days in bulk: the terminals'\n"
           "                  account is refused every line of a day before today or of a closed draw)\n"
           "  gvb-sim vivo    --cnf TERMINAL.cnf [--tasa T/s] [--conexiones N] [--segundos S]\n"
           "                  [--conexion-cada S] [--disponibilidad]\n"
           "  gvb-sim pagar   --cnf TERMINAL.cnf\n"
           "  gvb-sim escala  --cnf ADMIN.cnf [--divisor N | --multiplicador M]   (benchmarks only: a big\n"
           "                  bank; N divides every line target, for a quicker run of the same shape; M makes\n"
           "                  the agencies, sub-banks and every line target M times as many)\n"
           "\n"
           "Common: --semilla N (every choice follows it), --jugadas FILE (the play mix, see jugadas.conf),\n"
           "        --base DB (the database; default: the settings file's), --silencio.\n"
           "Every run prints its summary as JSON on the standard output.\n";
}

// "--help" fills *help when given and returns success with default options. Any other first word
// must be a mode, and out is written only when every check passes.
std::string parseOptions(const std::vector<std::string>& args, Options& out, std::string* help) {
    Options o;
    if (args.empty()) return "no mode given\n" + usage();
    const std::string& m = args[0];
    if (m == "--help" || m == "-h") {
        if (help) *help = usage();
        out = o;
        return {};
    }
    if (m == "red") o.mode = Mode::Network;
    else if (m == "dia") o.mode = Mode::Day;
    else if (m == "vivo") o.mode = Mode::Live;
    else if (m == "pagar") o.mode = Mode::Pay;
    else if (m == "escala") o.mode = Mode::Scale;
    else return "unknown mode \"" + m + "\"\n" + usage();
    // Recorded separately because either option may be given at its default value, so comparing
    // values could not tell whether it was given.
    bool divisorGiven = false, multiplierGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i past the value it takes, so the loop resumes after the pair.
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        double r = 0;
        // Only these three options take no value. Any other word consumes the next argument, so an
        // unknown option in last place reports that it "needs a value".
        if (a == "--silencio") { o.quiet = true; continue; }
        if (a == "--historico") { o.history = true; continue; }
        if (a == "--disponibilidad") { o.askAvailability = true; continue; }
        if (!value(v)) return "option " + a + " needs a value (or is unknown)";
        if (a == "--cnf") o.cnf = v;
        else if (a == "--base") o.database = v;
        else if (a == "--jugadas") o.mixFile = v;
        else if (a == "--semilla") {
            if (!wholeNumber(v, 0, 999999999999LL, n)) return "--semilla: a whole number";
            o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--receptores") {
            if (!wholeNumber(v, 1, 5000, n)) return "--receptores: 1..5000";
            o.subBanks = static_cast<int>(n);
        } else if (a == "--profundidad") {
            if (!wholeNumber(v, 1, 19, n)) return "--profundidad: 1..19";
            o.depth = static_cast<int>(n);
        } else if (a == "--agencias") {
            if (!wholeNumber(v, 1, 100000, n)) return "--agencias: 1..100000";
            o.agencies = static_cast<int>(n);
        } else if (a == "--loterias") {
            if (!wholeNumber(v, 12, 200, n)) return "--loterias: 12..200 (12 hold every kind)";
            o.lotteries = static_cast<int>(n);
        } else if (a == "--fecha") {
            if (!dateText(v)) return "--fecha: a date yyyy-mm-dd";
            o.date = v;
        } else if (a == "--dias") {
            if (!wholeNumber(v, 1, 3660, n)) return "--dias: 1..3660";
            o.days = static_cast<int>(n);
        } else if (a == "--hasta") {
            if (!timeText(v)) return "--hasta: a time hh:mm[:ss]";
            o.until = v.size() == 5 ? v + ":00" : v;
        } else if (a == "--lineas") {
            if (!wholeNumber(v, 1, 100000000, n)) return "--lineas: 1..100000000";
            o.targetLines = n;
        } else if (a == "--loteria") {
            if (v.empty() || v.size() > 40) return "--loteria: a lottery code";
            o.onlyLottery = v;
        } else if (a == "--lote") {
            if (!wholeNumber(v, 1, 100000, n)) return "--lote: 1..100000 tickets";
            o.batchTickets = static_cast<int>(n);
        } else if (a == "--tasa") {
            if (!positiveReal(v, r) || r > 100000) return "--tasa: tickets per second, more than 0";
            o.rate = r;
        } else if (a == "--conexiones") {
            if (!wholeNumber(v, 1, 256, n)) return "--conexiones: 1..256";
            o.connections = static_cast<int>(n);
        } else if (a == "--segundos") {
            if (!positiveReal(v, r)) return "--segundos: more than 0";
            o.seconds = r;
        } else if (a == "--divisor") {
            if (!wholeNumber(v, 1, 1000, n)) return "--divisor: 1..1000";
            o.divisor = static_cast<int>(n);
            divisorGiven = true;
        } else if (a == "--multiplicador") {
            if (!wholeNumber(v, 1, 50, n)) return "--multiplicador: 1..50";
            o.multiplier = static_cast<int>(n);
            multiplierGiven = true;
        } else if (a == "--conexion-cada") {
            if (!positiveReal(v, r)) return "--conexion-cada: seconds, more than 0";
            o.connectionEvery = r;
        } else {
            return "unknown option " + a;
        }
    }
    // Checked after the loop so options may come in any order. --cnf is required in every mode
    // except help.
    if (o.cnf.empty()) return "--cnf: the client settings file of the account to use is required";
    // This depth check applies to the network mode only.
    if (o.mode == Mode::Network && o.depth > o.subBanks) return "--profundidad cannot exceed --receptores";
    if (divisorGiven && multiplierGiven) return "--divisor and --multiplicador exclude each other";
    out = o;
    return {};
}

// The agencies and sub-banks grow with the multiplier alone, while each line target is scaled by
// m/d with integer division. For example, m=1 and d=4 give 50000 history lines a day, 250000 draw
// lines and 500000 today lines.
ScaleSize scaleSize(const Options& o) {
    ScaleSize s;
    const long long m = o.multiplier, d = o.divisor;
    s.subBanks = 60 * o.multiplier;   // about 33 agencies a sub-bank at every size
    s.depth = 4;
    s.agencies = 2000 * o.multiplier;
    s.lotteries = 40;
    s.historyDayLines = 200000 * m / d;
    s.drawLines = 1000000 * m / d;
    s.todayLines = 2000000 * m / d;
    return s;
}

// Lines starting with '#' or ';' are comments. A section header switches reading on only for
// exactly "[client]", so keys before any header or under other sections are ignored.
std::string readClientSettings(const std::string& path, ClientSettings& out) {
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    ClientSettings s;
    std::string line;
    bool client = false;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') { client = line == "[client]"; continue; }
        if (!client) continue;
        // A line without '=' reads as a key with an empty value. A key repeated later overwrites
        // the earlier one, and unknown keys are skipped.
        const auto eq = line.find('=');
        const std::string k = trim(line.substr(0, eq)), v = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
        if (k == "user") s.user = v;
        else if (k == "password") s.password = v;
        else if (k == "host") s.host = v;
        else if (k == "socket") s.socket = v;
        else if (k == "database") s.database = v;
        else if (k == "ssl-ca") s.ca = v;
        else if (k == "port") {
            long long p = 0;
            // Only the port is validated; the other keys are stored as written.
            if (!wholeNumber(v, 1, 65535, p)) return path + ": port must be a number";
            s.port = static_cast<unsigned>(p);
        }
    }
    // The user is the one key that must be present; out stays untouched on any error.
    if (s.user.empty()) return path + ": no user in its [client] section";
    out = s;
    return {};
}

// The sign and magnitude are split, and the fraction is padded to two digits: -1234 gives "-12.34"
// and 5 gives "0.05".
std::string cents(std::int64_t value) {
    const bool neg = value < 0;
    const std::uint64_t v = neg ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
    std::string frac = std::to_string(v % 100);
    if (frac.size() < 2) frac = "0" + frac;
    return (neg ? "-" : "") + std::to_string(v / 100) + "." + frac;
}

}  // namespace gvb::sim
