/*
 * Feeds the server with sales in three modes. runDays loads the catalogue, builds each day's
 * tickets per agency with dayTickets, writes them in batches through Terminals::writeBatch, and
 * then records the devices' last connection. runLive splits the agencies over threads, each with
 * its own Terminals, and at a paced rate sells through Terminals::sell, which reads the date, the
 * open lotteries and optionally each number's availability from the server; it also annuls some
 * recent tickets in two transactions. runPay marks a seeded share of unpaid prizes as paid. Each
 * Terminals adds to a Summary, which Summary::add merges and json reports.
 */
#include "bench/sim/Sales.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

namespace gvb::sim {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A column past the row's end and an SQL NULL both read as the empty string.
std::string cell(const db::Row& r, std::size_t i) { return i < r.size() && r[i] ? *r[i] : std::string(); }

// Empty text reads 0; atoll also gives 0 for text that does not begin with a number.
long long number(const std::string& s) { return s.empty() ? 0 : std::atoll(s.c_str()); }

// "123.45" (or "-1", "7.5") in cents, truncated past two decimals.
std::int64_t toCents(const std::string& s) {
    // The sign is removed first so the fraction adds in the same direction: "-1.5" becomes 100 +
    // 50 = 150 and then -150.
    const bool neg = !s.empty() && s[0] == '-';
    const std::string t = neg ? s.substr(1) : s;
    const auto dot = t.find('.');
    std::int64_t v = std::atoll(t.substr(0, dot).c_str()) * 100;
    if (dot != std::string::npos) {
        // At most two decimals, padded: "7.5" gives 700 + 50 = 750, and "1.239" keeps "23" for
        // 123.
        std::string f = t.substr(dot + 1, 2);
        while (f.size() < 2) f += '0';
        v += std::atoll(f.c_str());
    }
    return neg ? -v : v;
}

// Weekday of a date, 0 = Monday.
int weekdayOf(const std::string& date) {
    int y = 0, m = 0, d = 0;
    std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d);
    const std::chrono::sys_days day{std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(m)} /
                                    std::chrono::day{static_cast<unsigned>(d)}};
    // iso_encoding runs from 1 for Monday to 7 for Sunday, so subtracting 1 gives the 0-is-Monday
    // index used by Lottery::mask and closing.
    return static_cast<int>(std::chrono::weekday{day}.iso_encoding()) - 1;
}

std::string addDays(const std::string& date, int n) {
    int y = 0, m = 0, d = 0;
    std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d);
    std::chrono::sys_days day{std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(m)} /
                              std::chrono::day{static_cast<unsigned>(d)}};
    // Arithmetic on sys_days rolls over month and year ends: -1 from the first of a month gives
    // the last day of the month before.
    day += std::chrono::days{n};
    const std::chrono::year_month_day ymd{day};
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return b;
}

std::string join(const std::vector<std::string>& v, const char* sep) {
    std::string s;
    for (const auto& x : v) {
        if (!s.empty()) s += sep;
        s += x;
    }
    return s;
}

class SteadyClock : public PacingClock {
public:
    // Seconds since this clock was created; sleepUntil returns at once for a time already past.
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    void sleepUntil(double t) override {
        const double d = t - now();
        if (d > 0) std::this_thread::sleep_for(std::chrono::duration<double>(d));
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// One written ticket: 'S' counts as annulled and 'X' as in process, and each line counts under its
// tipo with its amount.
void count(Summary& s, const Ticket& t) {
    ++s.tickets;
    if (t.state == 'S') ++s.annulled;
    if (t.state == 'X') ++s.inProcess;
    for (const auto& l : t.lines) {
        ++s.lines;
        ++s.linesByTipo[l.tipo];
        s.amount += l.amount;
    }
}

// The tail of the lines' INSERT; writeBatch puts the table name in front, either ren_tickets or
// historico_ren_tickets.
const char* const kLineColumns = " (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES ";
const char* const kTicketColumns =
    "INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, cliente, usuario, monto_total, anulado, equipo, "
    "tipo_equipo) VALUES ";

}  // namespace

std::string timeOf(int seconds) {
    char b[16];
    // Hours are not wrapped, so 86400 gives "24:00:00".
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return b;
}

int secondsOf(const std::string& t) {
    int h = 0, m = 0, s = 0;
    // Missing fields stay 0: "08:30" gives 8 × 3600 + 30 × 60 = 30600.
    std::sscanf(t.c_str(), "%d:%d:%d", &h, &m, &s);
    return h * 3600 + m * 60 + s;
}

void Summary::add(const Summary& o) {
    tickets += o.tickets;
    lines += o.lines;
    // Counters add up key by key. Each last* text takes the argument's value only when that value
    // is non-empty, so when parts are merged in order, the last part that has a text wins.
    for (const auto& [k, v] : o.linesByTipo) linesByTipo[k] += v;
    amount += o.amount;
    annulled += o.annulled;
    inProcess += o.inProcess;
    paid += o.paid;
    paidAmount += o.paidAmount;
    connectionRows += o.connectionRows;
    dropped += o.dropped;
    counters.reconnects += o.counters.reconnects;
    counters.resent += o.counters.resent;
    counters.lookedUp += o.counters.lookedUp;
    counters.errors += o.counters.errors;
    counters.lockConflicts += o.counters.lockConflicts;
    counters.refused += o.counters.refused;
    if (!o.counters.lastRefusal.empty()) counters.lastRefusal = o.counters.lastRefusal;
    if (!o.counters.lastConflict.empty()) counters.lastConflict = o.counters.lastConflict;
    if (!o.counters.lastError.empty()) counters.lastError = o.counters.lastError;
}

std::string Summary::json(const std::string& mode) const {
    nlohmann::ordered_json j;
    j["modo"] = mode;
    j["tickets"] = tickets;
    j["lineas"] = lines;
    nlohmann::ordered_json byTipo = nlohmann::ordered_json::object();
    // Tipo 0 is reported as "invalida"; ordered_json keeps the keys in insertion order, and the
    // optional texts appear only when set.
    for (const auto& [k, v] : linesByTipo) byTipo[k == 0 ? std::string("invalida") : std::to_string(k)] = v;
    j["lineas_por_tipo"] = byTipo;
    j["monto"] = cents(amount);
    j["anulados"] = annulled;
    j["en_proceso"] = inProcess;
    j["pagados"] = paid;
    j["monto_pagado"] = cents(paidAmount);
    j["conexiones"] = connectionRows;
    j["jugadas_sin_disponibilidad"] = dropped;
    j["reconexiones"] = counters.reconnects;
    j["reenvios"] = counters.resent;
    j["consultas_por_clave"] = counters.lookedUp;
    j["errores"] = counters.errors;
    j["bloqueos"] = counters.lockConflicts;
    j["rechazos"] = counters.refused;
    if (!counters.lastRefusal.empty()) j["ultimo_rechazo"] = counters.lastRefusal;
    if (!counters.lastError.empty()) j["ultimo_error"] = counters.lastError;
    return j.dump();
}

const Lottery* Catalogue::lottery(const std::string& code) const {
    // A case-insensitive linear search; it returns nullptr for an unknown code.
    const std::string u = upper(code);
    for (const auto& l : lotteries)
        if (upper(l.code) == u) return &l;
    return nullptr;
}

// Everything is built into a local catalogue and moved into out only after every read succeeds, so
// on an error out keeps its old contents and the returned text says what failed. An empty string
// means success.
std::string loadCatalogue(Link& link, Catalogue& out) {
    Catalogue cat;
    std::vector<db::ResultSet> rs;
    std::string hours;
    // Seven closing hours in seconds, with NULL becoming -1 (no closing that day). They fill
    // columns 5 to 11, which puts producto at 12; a NULL fecha_lot gives mask 127, meaning every
    // weekday.
    for (int n = 1; n <= 7; ++n) hours += ", IFNULL(TIME_TO_SEC(hora_lot" + std::to_string(n) + "), -1)";
    if (!link.read("SELECT codigo_lot, signo_lot, lote_cfg, estado_lot, IFNULL(fecha_lot, 127)" + hours +
                       ", IFNULL(producto, '') FROM loterias_banca2 ORDER BY codigo_lot",
                   &rs))
        return "cannot read the lottery catalogue: " + link.lastError().message;
    for (const auto& r : rs[0].rows) {
        Lottery l = describeLottery(cell(r, 0), cell(r, 1), cell(r, 2));
        l.active = upper(cell(r, 3)) == "A";
        l.mask = static_cast<int>(number(cell(r, 4)));
        for (int d = 0; d < 7; ++d) l.closing[static_cast<std::size_t>(d)] = static_cast<int>(number(cell(r, 5 + d)));
        l.product = cell(r, 12);
        cat.lotteries.push_back(l);
    }
    if (!link.read("SELECT codigo_age FROM agencias_banca WHERE estado_age = 'A' ORDER BY codigo_age", &rs))
        return "cannot read the agencies: " + link.lastError().message;
    // Agencies are indexed by upper-cased code so the later queries find their agency whatever the
    // case; rows for agencies that are not active are skipped.
    std::map<std::string, std::size_t> index;
    for (const auto& r : rs[0].rows) {
        index[upper(cell(r, 0))] = cat.agencies.size();
        cat.agencies.push_back(Agency{cell(r, 0), {}, {}, {}, 0});
    }
    // Runs one query and hands each row to f together with the agency named in the row's first
    // column.
    auto each = [&](const std::string& sql, const std::function<void(Agency&, const db::Row&)>& f) -> bool {
        if (!link.read(sql, &rs)) return false;
        for (const auto& r : rs[0].rows) {
            const auto it = index.find(upper(cell(r, 0)));
            if (it != index.end()) f(cat.agencies[it->second], r);
        }
        return true;
    };
    // The && chain stops at the first failed read. Devices come sorted by agency, kind and id.
    // Closed lotteries are value rows in state 'D', and lastTicket takes the highest existing
    // number so new tickets continue from it.
    const bool ok =
        each("SELECT codigo_age, usuario_age FROM usuarios_agencia WHERE estado_age = 'A' ORDER BY codigo_age, usuario_age",
             [](Agency& a, const db::Row& r) { a.users.push_back(cell(r, 1)); }) &&
        each("SELECT cod_agencia, codigo, 'Taquilla' FROM seriales_age UNION ALL "
             "SELECT cod_agencia, serial, 'Maquinita' FROM seriales_maq WHERE estado = 'A' UNION ALL "
             "SELECT cod_agencia, imei, quien FROM seriales_app WHERE quien IN ('Celular', 'Tablet') ORDER BY 1, 3, 2",
             [](Agency& a, const db::Row& r) { a.devices.push_back(Device{cell(r, 1), cell(r, 2)}); }) &&
        each("SELECT codigo_age, codigo_lot FROM porcentaje_agencia WHERE estado_lot = 'D'",
             [](Agency& a, const db::Row& r) { a.closedLotteries.insert(upper(cell(r, 1))); }) &&
        each("SELECT cod_agencia, MAX(nro_ticket) FROM tickets GROUP BY cod_agencia",
             [](Agency& a, const db::Row& r) { a.lastTicket = static_cast<unsigned long long>(number(cell(r, 1))); });
    if (!ok) return "cannot read the agencies' users, devices, values or tickets: " + link.lastError().message;
    out = std::move(cat);
    return {};
}

std::unique_ptr<PacingClock> steadyClock() { return std::make_unique<SteadyClock>(); }

std::int64_t Ticket::total() const {
    std::int64_t t = 0;
    for (const auto& l : lines) t += l.amount;
    return t;
}

bool Terminals::writeBatch(const std::vector<Ticket>& tickets, const std::string& table) {
    if (tickets.empty()) return true;
    // All tickets go in one multi-row INSERT and all their lines in another, sent together as one
    // transaction.
    std::string ts = kTicketColumns, ls = "INSERT INTO " + table + kLineColumns;
    bool firstLine = true;
    for (std::size_t i = 0; i < tickets.size(); ++i) {
        const Ticket& t = tickets[i];
        const std::string nro = std::to_string(t.number);
        if (i) ts += ",";
        ts += "(" + link_.q(t.agency) + "," + nro + "," + link_.q(t.date) + "," + link_.q(t.time) + "," +
              link_.q(t.customer) + "," + link_.q(t.user) + "," + cents(t.total()) + ",'" + t.state + "'," +
              link_.q(t.device) + "," + link_.q(t.deviceKind.empty() ? "Taquilla" : t.deviceKind) + ")";
        // Lines of an annulled ticket are written 'S'; those of a ticket left 'X' are written 'N'.
        const std::string lineState = t.state == 'S' ? "'S'" : "'N'";
        for (const auto& l : t.lines) {
            if (!firstLine) ls += ",";
            firstLine = false;
            ls += "(" + nro + "," + link_.q(t.agency) + "," + link_.q(t.date) + "," + link_.q(l.lottery) + "," +
                  link_.q(l.numero) + "," + link_.q(l.signo) + "," + cents(l.amount) + "," + lineState + ")";
        }
    }
    std::vector<std::string> statements{ts};
    // A batch with no lines sends no second statement.
    if (!firstLine) statements.push_back(ls);
    const Ticket& k = tickets.front();
    // The check passed to Link::transaction looks only for the first ticket of the batch, since
    // every row goes in the same transaction.
    const std::string committed = "SELECT COUNT(*) FROM tickets WHERE cod_agencia = " + link_.q(k.agency) +
                                  " AND nro_ticket = " + std::to_string(k.number);
    if (link_.transaction(statements, committed) != Link::Tx::Done) return false;
    // The Summary counts the tickets only when the transaction reports Done.
    for (const auto& t : tickets) count(sum_, t);
    return true;
}

// A single query returns the server's date and time and each active lottery's state; a lottery
// sells only when its state is "0" and it is not closed for the agency. The function returns false
// with nothing written when the read fails, nothing is open, or no line survives.
bool Terminals::sell(Agency& agency, const Catalogue& cat, Rng& rng, Ticket* written) {
    std::vector<db::ResultSet> rs;
    if (!link_.read("SELECT codigo_lot, est_lot(codigo_lot), hoy(), ahora() FROM loterias_banca2 "
                    "WHERE estado_lot = 'A' ORDER BY codigo_lot",
                    &rs) ||
        rs.empty() || rs[0].rows.empty())
        return false;
    Ticket t;
    t.agency = agency.code;
    t.date = cell(rs[0].rows[0], 2);
    // The server's time is cut to hh:mm:ss.
    t.time = cell(rs[0].rows[0], 3).substr(0, 8);
    // The favourites are reset when the server's date changes, so each day draws its own.
    if (t.date != openDate_) {
        favourites_.clear();
        openDate_ = t.date;
    }
    std::vector<const Lottery*> open;
    for (const auto& r : rs[0].rows) {
        if (cell(r, 1) != "0" || agency.closedLotteries.count(upper(cell(r, 0)))) continue;
        if (!opt_.onlyLottery.empty() && upper(opt_.onlyLottery) != upper(cell(r, 0))) continue;
        if (const Lottery* l = cat.lottery(cell(r, 0))) open.push_back(l);
    }
    if (open.empty()) return false;
    const int k = rng.between(mix_.linesMin, mix_.linesMax);
    // The availability key is lottery, number and sign, with the sign used only for 'S'.
    std::map<std::string, std::int64_t> onThisTicket;   // what this ticket already takes of a number
    for (int i = 0; i < k; ++i) {
        const Lottery& l = *open[rng.below(open.size())];
        auto fav = favourites_.find(l.code);
        if (fav == favourites_.end()) fav = favourites_.emplace(l.code, favouritesOf(opt_.seed, l.code, t.date, mix_)).first;
        Line line = makeLine(l, fav->second, mix_, rng);
        if (opt_.askAvailability) {
            bool ok = false;
            const std::string s = l.kind == 'S' ? line.signo : std::string();
            std::int64_t& taken = onThisTicket[upper(l.code) + "|" + line.numero + "|" + upper(s)];
            // The server does not know about this unsent ticket, so what earlier lines of the
            // ticket took is subtracted. For example, with 500.00 available and 300.00 taken,
            // 20000 cents are left and a 30000 line is cut to 20000; at 0 or below, the line is
            // dropped and counted.
            const std::int64_t left =
                toCents(link_.value("SELECT age_disp_num(" + link_.q(agency.code) + "," + link_.q(l.code) + "," +
                                        link_.q(line.numero) + "," + link_.q(s) + ")",
                                    &ok)) - taken;
            if (!ok) return false;
            if (left <= 0) {
                ++sum_.dropped;
                continue;
            }
            line.amount = std::min(line.amount, left);
            taken += line.amount;
        }
        addLine(t.lines, std::move(line));
    }
    if (t.lines.empty()) return false;
    if (!agency.users.empty()) t.user = agency.users[rng.below(agency.users.size())];
    if (!agency.devices.empty()) {
        const Device& d = agency.devices[rng.below(agency.devices.size())];
        t.device = d.id;
        t.deviceKind = d.kind;
    }
    if (rng.percent(mix_.customerPercent)) t.customer = "CLIENTE " + std::to_string(rng.between(1, 9999));
    t.number = agency.lastTicket + 1;
    // The number is spent whatever happens: a write whose outcome stays unknown must never be reused.
    agency.lastTicket = t.number;
    const auto begun = std::chrono::steady_clock::now();
    // Live sales go to ren_tickets, and writeSeconds times only the write.
    if (!writeBatch({t}, "ren_tickets")) return false;
    t.writeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (written) *written = t;
    return true;
}

// Returns the ticket's state after the attempt ('N', 'X', 'S' or another stored letter), or '?'
// when a step fails.
char Terminals::annul(const std::string& agency, unsigned long long number, bool leaveInProcess) {
    const std::string key = "cod_agencia = " + link_.q(agency) + " AND nro_ticket = " + std::to_string(number);
    const std::string closed = "EXISTS (SELECT 1 FROM ren_tickets r WHERE r.cod_agencia = " + link_.q(agency) +
                               " AND r.nro_ticket = " + std::to_string(number) + " AND est_lot(r.cod_loteria) <> 0)";
    const std::string state = "SELECT anulado FROM tickets WHERE " + key;
    // The request: the ticket to 'X' while it is today's, valid and every lottery of it open.
    if (link_.transaction({"UPDATE tickets SET anulado = 'X' WHERE " + key +
                           " AND anulado = 'N' AND fecha = hoy() AND NOT " + closed},
                          "SELECT COUNT(*) FROM tickets WHERE " + key + " AND anulado <> 'N'") != Link::Tx::Done)
        return '?';
    // An update that matches no row is not a failure; the state is read back, and anything other
    // than 'X' means the request did not take.
    bool ok = false;
    std::string now = link_.value(state, &ok);
    if (!ok) return '?';
    // When no row is found, the empty answer is reported as 'N'.
    if (now != "X") return now.empty() ? 'N' : now[0];
    // Stopping here leaves the ticket in process, as a request that is never completed.
    if (leaveInProcess) {
        ++sum_.inProcess;
        return 'X';
    }
    // Its completion: ticket and lines to 'S' under the ticket's lock, or back to 'N' when a lottery
    // closed meanwhile. The ticket's row, then its lines', both locked before anything reads the lines:
    // the transaction so takes ren_tickets for writing with its first statement that touches it. Opened
    // for reading first (the ticket's UPDATE reads the lines in its condition and its trigger), the
    // lines' UPDATE would ask for the write lock behind an EXCHANGE PARTITION of the day close waiting
    // for that read lock, and the server would fail the annulment with a deadlock of the tables'
    // definitions.
    const std::string giveUp = "UPDATE tickets SET anulado = 'N' WHERE " + key + " AND anulado = 'X'";
    // settled holds once the ticket has left 'X', by either update. giveUp runs last in the same
    // transaction: if the 'S' update did not apply because a lottery closed, giveUp returns the
    // ticket to 'N'; after 'S' it matches nothing.
    const std::string settled = "SELECT COUNT(*) FROM tickets WHERE " + key + " AND anulado <> 'X'";
    const Link::Tx done =
        link_.transaction({"SELECT anulado FROM tickets WHERE " + key + " FOR UPDATE",
                           "SELECT COUNT(*) FROM ren_tickets WHERE " + key + " FOR UPDATE",
                           "UPDATE tickets SET anulado = 'S' WHERE " + key + " AND anulado = 'X' AND NOT " + closed,
                           "UPDATE ren_tickets SET anulado = 'S' WHERE " + key +
                               " AND EXISTS (SELECT 1 FROM tickets t WHERE t." + key + " AND t.anulado = 'S')",
                           giveUp},
                          settled);
    // The server refused it (a lottery closed between the ticket's statement and its lines'): the request
    // is given up, which the server allows only while every lottery of the ticket is open; after that it
    // stays in process for the head office to decide.
    if (done == Link::Tx::Refused && link_.transaction({giveUp}, settled) == Link::Tx::Failed) return '?';
    if (done == Link::Tx::Failed) return '?';
    // In every case that has not returned yet, the state is read back, so the counts follow what
    // the server holds.
    now = link_.value(state, &ok);
    if (!ok) return '?';
    if (now == "S") ++sum_.annulled;
    if (now == "X") ++sum_.inProcess;
    return now.empty() ? '?' : now[0];
}

bool Terminals::pay(const std::vector<std::string>& agencies) {
    std::string scope;
    if (!agencies.empty()) {
        std::vector<std::string> q;
        for (const auto& a : agencies) q.push_back(link_.q(a));
        scope = " AND codigo_age IN (" + join(q, ",") + ")";
    }
    std::vector<db::ResultSet> rs;
    // Unpaid prizes dated today or earlier, limited to the given agencies when any are listed.
    if (!link_.read("SELECT id_premio FROM premios_agencia WHERE estado = 'N' AND fecha <= hoy()" + scope +
                        " ORDER BY id_premio",
                    &rs))
        return false;
    std::vector<std::string> chosen;
    for (const auto& r : rs[0].rows) {
        const std::string id = cell(r, 0);
        // Each prize has its own generator seeded from its id, so the same prizes are chosen
        // whatever their order.
        Rng rng(mix(opt_.seed, hashText("pago|" + id)));
        if (rng.percent(mix_.paidPercent)) chosen.push_back(id);
    }
    // The chosen ids go in chunks of 1000, one transaction each; the ids are inserted unquoted, as
    // read.
    for (std::size_t from = 0; from < chosen.size(); from += 1000) {
        const std::vector<std::string> part(chosen.begin() + static_cast<long>(from),
                                            chosen.begin() + static_cast<long>(std::min(chosen.size(), from + 1000)));
        const std::string ids = " id_premio IN (" + join(part, ",") + ")";
        // The lock waits for a settlement holding these rows; only rows still unpaid are paid.
        if (link_.transaction({"SELECT id_premio FROM premios_agencia WHERE" + ids + " FOR UPDATE",
                               "UPDATE premios_agencia SET estado = 'C', fecha_pago = hoy() WHERE" + ids +
                                   " AND estado = 'N'"},
                              "SELECT COUNT(*) FROM premios_agencia WHERE" + ids + " AND estado = 'C'") !=
            Link::Tx::Done)
            return false;
        // The paid count and amount are read back as the rows of the chunk that are now 'C' with
        // today's payment date.
        if (!link_.read("SELECT COUNT(*), IFNULL(SUM(valor_pre), 0) FROM premios_agencia WHERE" + ids +
                            " AND estado = 'C' AND fecha_pago = hoy()",
                        &rs))
            return false;
        sum_.paid += number(cell(rs[0].rows[0], 0));
        sum_.paidAmount += toCents(cell(rs[0].rows[0], 1));
    }
    return true;
}

// One row per device of every agency, with a random user of that agency. The version is chosen by
// a hash of the device id, so a device always reports the same version. The upsert overwrites the
// user, version and time of an existing row.
bool Terminals::connect(const std::vector<const Agency*>& agencies, Rng& rng) {
    std::string values;
    long long n = 0;
    for (const Agency* a : agencies) {
        for (const auto& d : a->devices) {
            const std::string user = a->users.empty() ? "" : a->users[rng.below(a->users.size())];
            const std::string version = mix_.versions[hashText(d.id) % mix_.versions.size()];
            if (!values.empty()) values += ",";
            values += "(" + link_.q(a->code) + "," + link_.q(d.id) + "," + link_.q(user) + "," + link_.q(version) +
                      ", TIMESTAMP(hoy(), ahora()))";
            ++n;
        }
    }
    if (values.empty()) return true;
    if (!link_.read("INSERT INTO age_conexiones (cod_agencia, ide, usuario, version, ultima) VALUES " + values +
                    " ON DUPLICATE KEY UPDATE usuario = VALUES(usuario), version = VALUES(version), "
                    "ultima = VALUES(ultima)"))
        return false;
    sum_.connectionRows += n;
    return true;
}

// The generator is seeded from the date and agency, so an agency's day is the same whatever other
// agencies do.
std::vector<Ticket> dayTickets(const Catalogue& cat, Agency& agency, const std::string& date, int weekday,
                               const Options& options, const Mix& m, int ticketsPerAgency) {
    std::vector<Ticket> out;
    Rng rng(mix(options.seed, hashText("dia|" + date + "|" + upper(agency.code))));
    // The count is uniform between half and one and a half times ticketsPerAgency, so 10 gives
    // 5..15; 0 and 1 are taken as given.
    const int n = ticketsPerAgency <= 1 ? ticketsPerAgency : rng.between(ticketsPerAgency / 2, ticketsPerAgency * 3 / 2);
    const int opening = secondsOf(m.opening);
    int end = options.until.empty() ? 86400 : secondsOf(options.until);
    std::vector<const Lottery*> sells;
    int lastClose = 0;
    for (const auto& l : cat.lotteries) {
        // openAt(weekday, 0) keeps the lotteries active on that weekday that have any closing hour
        // after midnight.
        if (!l.openAt(weekday, 0) || agency.closedLotteries.count(upper(l.code))) continue;
        if (!options.onlyLottery.empty() && upper(options.onlyLottery) != upper(l.code)) continue;
        sells.push_back(&l);
        lastClose = std::max(lastClose, l.closing[static_cast<std::size_t>(weekday)]);
    }
    // Sales run from the mix's opening to the earlier of until (by default the end of the day) and
    // the latest closing among these lotteries.
    end = std::min(end, lastClose);
    if (end <= opening || n <= 0) return out;
    std::vector<int> times;
    for (int i = 0; i < n; ++i) times.push_back(opening + static_cast<int>(rng.below(static_cast<std::uint64_t>(end - opening))));
    // Times are sorted so that ticket numbers rise with the time of day.
    std::sort(times.begin(), times.end());
    std::map<std::string, Favourites> fav;
    for (int t : times) {
        std::vector<const Lottery*> open;
        for (const Lottery* l : sells)
            if (l->openAt(weekday, t)) open.push_back(l);
        // A time at which every lottery has closed gives no ticket, so fewer than n tickets can
        // result.
        if (open.empty()) continue;
        Ticket tk;
        tk.agency = agency.code;
        tk.date = date;
        tk.time = timeOf(t);
        const int k = rng.between(m.linesMin, m.linesMax);
        for (int i = 0; i < k; ++i) {
            const Lottery& l = *open[rng.below(open.size())];
            auto f = fav.find(l.code);
            if (f == fav.end()) f = fav.emplace(l.code, favouritesOf(options.seed, l.code, date, m)).first;
            addLine(tk.lines, makeLine(l, f->second, m, rng));
        }
        if (!agency.users.empty()) tk.user = agency.users[rng.below(agency.users.size())];
        if (!agency.devices.empty()) {
            const Device& d = agency.devices[rng.below(agency.devices.size())];
            tk.device = d.id;
            tk.deviceKind = d.kind;
        }
        if (rng.percent(m.customerPercent)) tk.customer = "CLIENTE " + std::to_string(rng.between(1, 9999));
        // An annulled ticket is written directly as 'S', or as 'X' for the in-process share,
        // without a request to the server.
        if (rng.percent(m.annulPercent)) tk.state = rng.percent(m.leftInProcessPercent) ? 'X' : 'S';
        // Numbers continue from the agency's last ticket and advance it, so the next day's tickets
        // follow on.
        tk.number = ++agency.lastTicket;
        out.push_back(std::move(tk));
    }
    return out;
}

// Days run from o.days - 1 days before the last date up to that date; the last date is o.date or
// else the server's hoy().
std::string runDays(const db::ConnectParams& params, const Options& o, const Mix& m, Summary& sum) {
    Terminals term(params, o, m, sum);
    Catalogue cat;
    if (!term.link().ensure()) return "cannot connect: " + term.link().lastError().message;
    if (std::string e = loadCatalogue(term.link(), cat); !e.empty()) return e;
    if (!o.onlyLottery.empty() && !cat.lottery(o.onlyLottery)) return "no lottery " + o.onlyLottery + " in the catalogue";
    std::string last = o.date;
    if (last.empty()) {
        bool ok = false;
        last = term.link().value("SELECT hoy()", &ok);
        if (!ok) return "cannot read the server's date: " + term.link().lastError().message;
    }
    int perAgency = m.ticketsPerAgency;
    if (o.targetLines > 0 && !cat.agencies.empty()) {
        // With targetLines set, tickets per agency is the ceiling of targetLines over agencies
        // times average lines per ticket: 10000 lines, 40 agencies and 1..5 lines (average 3) give
        // ceil(10000 / 120) = 84.
        const long long avgLines = std::max(1, (m.linesMin + m.linesMax) / 2);
        perAgency = static_cast<int>(std::max<long long>(
            1, (o.targetLines + static_cast<long long>(cat.agencies.size()) * avgLines - 1) /
                   (static_cast<long long>(cat.agencies.size()) * avgLines)));
    }
    // history sends the lines to historico_ren_tickets; the tickets always go to tickets.
    const std::string table = o.history ? "historico_ren_tickets" : "ren_tickets";
    for (int back = o.days - 1; back >= 0; --back) {
        const std::string date = addDays(last, -back);
        const int wd = weekdayOf(date);
        Options day = o;
        if (back > 0) day.until.clear();   // "until" cuts the last day only
        std::vector<Ticket> batch;
        std::map<std::string, std::string> lastTime;   // agency -> its last sale of the day
        for (auto& a : cat.agencies) {
            for (auto& t : dayTickets(cat, a, date, wd, day, m, perAgency)) {
                lastTime[a.code] = t.time;
                batch.push_back(std::move(t));
                // Batches fill across agencies and flush at batchTickets; the day's remainder is
                // written by the call after the loop, which does nothing when the batch is empty.
                if (static_cast<int>(batch.size()) >= o.batchTickets) {
                    if (!term.writeBatch(batch, table)) return "writing tickets failed: " + term.link().lastError().message;
                    batch.clear();
                }
            }
        }
        if (!term.writeBatch(batch, table)) return "writing tickets failed: " + term.link().lastError().message;
        // The devices' last connection of the day: at their agency's last sale.
        std::string values;
        long long n = 0;
        for (const auto& a : cat.agencies) {
            const auto it = lastTime.find(a.code);
            if (it == lastTime.end()) continue;
            for (const auto& d : a.devices) {
                if (!values.empty()) values += ",";
                // Each device of an agency that sold that day takes the agency's first user and
                // the time of its last ticket.
                values += "(" + term.link().q(a.code) + "," + term.link().q(d.id) + "," +
                          term.link().q(a.users.empty() ? "" : a.users.front()) + "," +
                          term.link().q(m.versions[hashText(d.id) % m.versions.size()]) + "," +
                          term.link().q(date + " " + it->second) + ")";
                ++n;
            }
        }
        if (!values.empty()) {
            // The upsert keeps the latest time: a stored ultima that is later keeps its user,
            // version and time. ultima is assigned last so the two IFs compare against the stored
            // value.
            if (!term.link().read("INSERT INTO age_conexiones (cod_agencia, ide, usuario, version, ultima) VALUES " +
                                  values +
                                  " ON DUPLICATE KEY UPDATE usuario = IF(VALUES(ultima) >= ultima, VALUES(usuario), "
                                  "usuario), version = IF(VALUES(ultima) >= ultima, VALUES(version), version), "
                                  "ultima = GREATEST(ultima, VALUES(ultima))"))
                return "writing the connections failed: " + term.link().lastError().message;
            sum.connectionRows += n;
        }
    }
    return {};
}

// The catalogue is read once on a short-lived link whose counters go to a throwaway Summary.
std::string runLive(const db::ConnectParams& params, const Options& o, const Mix& m, Summary& sum,
                    const LiveHooks& hooks) {
    Catalogue cat;
    {
        Summary probe;
        Link link(params, probe.counters);
        if (!link.ensure()) return "cannot connect: " + link.lastError().message;
        if (std::string e = loadCatalogue(link, cat); !e.empty()) return e;
    }
    if (cat.agencies.empty()) return "no active agency sells";
    // The thread count is the smaller of o.connections and the number of agencies; thread c takes
    // agencies c, c + n, c + 2n and so on.
    const int n = std::min<int>(o.connections, static_cast<int>(cat.agencies.size()));
    std::vector<Summary> parts(static_cast<std::size_t>(n));
    std::vector<std::thread> threads;
    for (int c = 0; c < n; ++c) {
        threads.emplace_back([&, c] {
            Summary& mine = parts[static_cast<std::size_t>(c)];
            Terminals term(params, o, m, mine);
            // Agencies are split among connections: one agency's numbers come from one connection only.
            std::vector<Agency*> agencies;
            std::vector<const Agency*> view;
            for (std::size_t i = static_cast<std::size_t>(c); i < cat.agencies.size(); i += static_cast<std::size_t>(n)) {
                agencies.push_back(&cat.agencies[i]);
                view.push_back(&cat.agencies[i]);
            }
            auto clock = hooks.clock ? hooks.clock() : steadyClock();
            // Each thread makes o.rate / n attempts per second: attempt k is due at k / perSecond
            // seconds. With rate 20 and 4 threads, attempt 10 is due at 2 s, and the loop ends at
            // the first attempt due at or after o.seconds.
            const double perSecond = o.rate / n, start = clock->now();
            double nextConnection = 0;
            std::vector<std::pair<std::string, unsigned long long>> recent;
            for (long long k = 0;; ++k) {
                const double due = static_cast<double>(k) / perSecond;
                if (due >= o.seconds) break;
                clock->sleepUntil(start + due);
                // A generator per thread and attempt keeps the choices independent of timing.
                Rng rng(mix(o.seed, hashText("vivo|" + std::to_string(c) + "|" + std::to_string(k))));
                // Connections are refreshed at the first attempt and then once connectionEvery
                // seconds of the clock have passed since the last due point.
                if (clock->now() - start >= nextConnection) {
                    term.connect(view, rng);
                    nextConnection += o.connectionEvery;
                }
                Agency& a = *agencies[rng.below(agencies.size())];
                Ticket t;
                if (term.sell(a, cat, rng, &t)) {
                    recent.emplace_back(t.agency, t.number);
                    if (hooks.sold) hooks.sold(c, clock->now() - start);
                    if (hooks.acknowledged) hooks.acknowledged(c, t);
                }
                // Annulment picks among this thread's recent sales; an annulled ticket leaves the
                // list, so it is annulled at most once.
                if (!recent.empty() && rng.percent(m.annulPercent)) {
                    const auto pick = rng.below(recent.size());
                    term.annul(recent[pick].first, recent[pick].second, rng.percent(m.leftInProcessPercent));
                    recent.erase(recent.begin() + static_cast<long>(pick));
                }
                // Only the 50 most recent sales stay candidates.
                if (recent.size() > 50) recent.erase(recent.begin());
            }
        });
    }
    for (auto& t : threads) t.join();
    // Parts are merged only after every thread has joined, since each thread writes only its own
    // part.
    for (const auto& p : parts) sum.add(p);
    return {};
}

// Pays a seeded share of every agency's unpaid prizes on one connection.
std::string runPay(const db::ConnectParams& params, const Options& o, const Mix& m, Summary& sum) {
    Terminals term(params, o, m, sum);
    if (!term.link().ensure()) return "cannot connect: " + term.link().lastError().message;
    if (!term.pay({})) return "paying prizes failed: " + term.link().lastError().message;
    return {};
}

}  // namespace gvb::sim
