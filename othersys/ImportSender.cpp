#include "othersys/ImportSender.h"

#include "core/base/Statement.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

namespace gvb::othersys {

namespace pv = preview;

namespace {

// The closing's runs after a deadlock or a lock wait that timed out, beside the first. It takes every
// code's account row, so every account writer that commits while it waits for them stops it once (the
// lock row's snapshot check): more than the data module's bound for a function, each after a short
// pause. A lock wait ends in a time-out only when its holder kept the row past the server's bound; the
// server's lock watchdog (b_vigia) ends an application's connection that holds locks while idle or
// asleep, so the next run finds the row free.
constexpr int kClosingRetries = 8;
constexpr unsigned kDuplicateKey = 1062;

// The quoting of an argument by connection c's own escaping.
auto quoteOn(const gvb::db::Connection& c) {
    return [&c](const QString& v) {
        return QLatin1Char('\'') + QString::fromStdString(c.escape(v.toStdString())) + QLatin1Char('\'');
    };
}

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}   // namespace

ImportSender::ImportSender(db::ConnectParams params, pv::Preview preview, const pv::Layout& layout)
    : params_(std::move(params)), preview_(std::move(preview)), codeColumn_(layout.codeColumn), sent_(layout.sent) {
    for (const std::string& l : preview_.markedLines(layout)) leftOut << QString::fromStdString(l);
}

QString ImportSender::failedLine() const {
    if (failedRow_ < 0) return {};
    const auto r = static_cast<std::size_t>(failedRow_);
    return QStringLiteral("Fila %1 (%2)").arg(preview_.lines[r]).arg(text(preview_.rows[r][codeColumn_]));
}

QString ImportSender::namedList(const QString& title, const QStringList& lines, const QString& separator,
                                const QString& more, const QString& afterTitle) {
    QString s = QStringLiteral("%1 (%2):").arg(title).arg(lines.size()) + afterTitle;
    for (int i = 0; i < lines.size() && i < kNamed; ++i) {
        if (i > 0) s += separator;
        s += lines[i].size() > kLineChars ? lines[i].left(kLineChars - 3) + QStringLiteral("...") : lines[i];
    }
    if (lines.size() > kNamed) s += separator + QStringLiteral("... y %1 mas").arg(lines.size() - kNamed) + more;
    return s;
}

QString ImportSender::summaryText() const {
    if (leftOut.isEmpty() && dividedByZero.isEmpty()) return heading;
    // The counts and the division by zero first: the closing keeps the summary's first 2,000 characters.
    QString s = QStringLiteral("Filas no procesadas = %1, lineas con division por cero = %2 | ")
                    .arg(leftOut.size())
                    .arg(dividedByZero.size());
    if (!dividedByZero.isEmpty())
        s += namedList(QStringLiteral("Lineas con division por cero en sus formulas, cargadas con 0"), dividedByZero,
                       QStringLiteral(" | "), QStringLiteral(" (todas en la auditoria)")) +
             QStringLiteral(" | ");
    s += heading;
    if (!leftOut.isEmpty())
        s += QLatin1Char(' ') + namedList(QStringLiteral("Filas no procesadas"), leftOut, QStringLiteral(" | "),
                                          QStringLiteral(" (todas en la auditoria)"));
    return s;
}

QString ImportSender::closedMessage() const {
    QString s = QStringLiteral("Se Ejecutaron Correctamente los Calculos...");
    if (!leftOut.isEmpty())
        s += QStringLiteral("\r\n") + namedList(QStringLiteral("Filas no procesadas"), leftOut, QStringLiteral("\r\n"),
                                                QStringLiteral(" (todas en la auditoria del cierre)"),
                                                QStringLiteral("\r\n"));
    if (!dividedByZero.isEmpty())
        s += QStringLiteral("\r\n") +
             namedList(QStringLiteral("Lineas con division por cero en sus formulas, cargadas con 0"), dividedByZero,
                       QStringLiteral(", "));
    if (!noRoom.isEmpty())
        s += QStringLiteral("\r\n") +
             namedList(QStringLiteral("Lineas no cargadas: dejan el saldo de un codigo fuera del rango admitido o sin "
                                      "lugar para sus cargos fijos y prestamos por cobrar (quedan en la auditoria)"),
                       noRoom, QStringLiteral(", "));
    return s + setAsideText(setAside);
}

QStringList ImportSender::setAsideCodes(const QString& listed) {
    return listed.isEmpty() ? QStringList() : listed.split(QStringLiteral(", "));
}

QString ImportSender::setAsideText(const QStringList& codes) {
    if (codes.isEmpty()) return {};
    return QStringLiteral("\r\n") +
           namedList(QStringLiteral("Cuentas fuera del rango admitido, sin recalcular (quedan en la auditoria)"), codes,
                     QStringLiteral(", "));
}

int ImportSender::shareOf(std::string_view key, int n) {
    std::uint32_t h = 2166136261u;
    for (const char ch : key) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return static_cast<int>(h % static_cast<std::uint32_t>(n));
}

std::string ImportSender::asciiKey(std::string_view code) {
    const std::size_t b = code.find_first_not_of(' '), e = code.find_last_not_of(' ');
    std::string key = b == std::string_view::npos ? std::string() : std::string(code.substr(b, e - b + 1));
    for (char& ch : key)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return key;
}

bool ImportSender::codeKeys(gvb::db::Connection& c, const std::vector<std::string_view>& codes,
                            std::vector<std::string>& keys) {
    keys.assign(codes.size(), std::string());
    const bool ascii = std::all_of(codes.begin(), codes.end(), [](std::string_view code) {
        return std::all_of(code.begin(), code.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    });
    if (ascii) {
        for (std::size_t i = 0; i < codes.size(); ++i) keys[i] = asciiKey(codes[i]);
        return true;
    }
    // The server's weights of the distinct codes, trimmed as it trims them, under the collation it
    // compares them by.
    std::map<std::string, std::string> weight;
    for (std::string_view code : codes) weight.emplace(std::string(code), std::string());
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [code, unused] : weight) list.push_back(code);
    const std::string ask =
        "SELECT j.n, HEX(WEIGHT_STRING(TRIM(j.c))) FROM JSON_TABLE(" + c.quote(list.dump()) +
        ", '$[*]' COLUMNS (n FOR ORDINALITY, c VARCHAR(1000) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci "
        "PATH '$')) j ORDER BY j.n";
    std::vector<gvb::db::ResultSet> sets;
    if (!c.execute(ask, &sets)) return false;
    auto it = weight.begin();
    for (const gvb::db::ResultSet& rs : sets)
        for (const gvb::db::Row& r : rs.rows)
            if (it != weight.end()) (it++)->second = r.size() >= 2 ? r[1].value_or(std::string()) : std::string();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto w = weight.find(std::string(codes[i]));
        keys[i] = w == weight.end() ? std::string() : w->second;
    }
    return true;
}

// Sends rows (preview rows, in the file's order) over c, kLinesPerCall a call, until they are all
// sent, one is refused or fails, or stop is set by another connection's failure.
ImportSender::Outcome ImportSender::sendRows(gvb::db::Connection& c, const std::vector<std::size_t>& rows,
                                             std::atomic<bool>& stop, std::atomic<int>& done) const {
    Outcome out;
    const auto quote = quoteOn(c);
    for (std::size_t first = 0; first < rows.size() && !stop; first += kLinesPerCall) {
        const std::size_t last = std::min(rows.size(), first + kLinesPerCall);
        const std::string batch = linesJson(preview_, codeColumn_, sent_, rows.data() + first, last - first);
        const std::string call = gvb::callText(QStringLiteral("his_sistemas_pro_lote"),
                                               {system, day, QString::fromStdString(batch), user, bank, token}, quote)
                                     .toStdString();
        // The batch's lines are kept in one transaction: one that met a deadlock or a lock wait
        // time-out was undone whole (the routine rolls back on any error) and goes again.
        bool sentOk = false;
        for (int attempt = 0; attempt < 3 && !sentOk; ++attempt) {
            // A refusal before the server reads the lines (the session) leaves no place: the batch's first.
            c.execute("SET @his_sistemas_linea = NULL");
            sentOk = c.execute(call);
            if (!sentOk && !c.lastError().isLockConflict()) break;
        }
        if (!sentOk) {
            out.error = c.lastError();
            std::size_t at = first;
            std::vector<gvb::db::ResultSet> place;
            if (!out.error.isConnectionLoss() && c.execute("SELECT @his_sistemas_linea", &place) && !place.empty() &&
                !place.front().rows.empty() && place.front().rows.front().front())
                at += static_cast<std::size_t>(std::max(0, std::atoi(place.front().rows.front().front()->c_str())));
            out.failedRow = static_cast<std::ptrdiff_t>(rows[std::min(at, last - 1)]);
            stop = true;
            return out;
        }
        if (progress) progress(done += static_cast<int>(last - first));
    }
    return out;
}

std::string ImportSender::linesJson(const pv::Preview& p, int codeColumn, const std::array<int, 11>& sent,
                                    const std::size_t* rows, std::size_t count) {
    nlohmann::json batch = nlohmann::json::array();
    for (std::size_t k = 0; k < count; ++k) {
        const pv::Grid::Row row = p.rows[rows[k]];
        nlohmann::json line = nlohmann::json::array({std::string(row[codeColumn])});
        for (int i = 2; i <= 10; ++i) line.push_back(sent[i] >= 1 ? pv::sentText(row[i]) : std::string());
        batch.push_back(std::move(line));
    }
    return batch.dump();
}

bool ImportSender::markNoRoom(gvb::db::Connection& c, pv::Preview& p, const pv::Layout& layout, const pv::Codes& codes,
                              const QString& system, const QDate& day) {
    p.kept.clear();
    std::vector<std::size_t> rows;
    nlohmann::json leftOut = nlohmann::json::array();
    for (std::size_t r = 0; r < p.rows.size(); ++r) {
        if (!p.marks[r].empty()) {
            leftOut.push_back(std::string(p.rows[r][layout.codeColumn]));
            continue;
        }
        // Every line of a code of the system: the server picks those it judges one by one, as the
        // closing does (a line's reach depends on every line below the same sub-bank).
        if (codes.find(std::string(p.rows[r][layout.codeColumn])) != codes.end()) rows.push_back(r);
    }
    const std::string ask =
        gvb::callText(QStringLiteral("his_sistemas_margen"),
                      {system, day,
                       QString::fromStdString(linesJson(p, layout.codeColumn, layout.sent, rows.data(), rows.size())),
                       QString::fromStdString(leftOut.dump())},
                      quoteOn(c))
            .toStdString();
    std::vector<gvb::db::ResultSet> sets;
    if (!c.execute(ask, &sets)) return false;
    for (const gvb::db::ResultSet& rs : sets)
        for (const gvb::db::Row& r : rs.rows) {
            if (r.size() < 2 || !r[0] || !r[1]) continue;
            const long n = std::strtol(r[0]->c_str(), nullptr, 10);
            const std::string why = std::string(pv::kNoRoomMark) + ": " + *r[1];
            if (n >= 1 && static_cast<std::size_t>(n) <= rows.size())
                pv::markLine(p, rows[static_cast<std::size_t>(n) - 1], why);
            else if (n == 0 && r.size() >= 3 && r[2])
                p.kept.emplace_back(*r[2], why);
        }
    return true;
}

// The marked lines go to the batch as left out with the user's yes: the closing audits each one,
// and refuses a batch holding a line the server refused that is not among them.
bool ImportSender::sendLeftOut(gvb::db::Connection& c) {
    const auto quote = quoteOn(c);
    for (std::size_t first = 0, r = 0; first < static_cast<std::size_t>(leftOut.size()); first += kLinesPerCall) {
        nlohmann::json batch = nlohmann::json::array();
        for (std::size_t k = first; k < static_cast<std::size_t>(leftOut.size()) && k < first + kLinesPerCall; ++r) {
            if (preview_.marks[r].empty()) continue;
            batch.push_back(nlohmann::json::array(
                {std::to_string(preview_.lines[r]), std::string(preview_.rows[r][codeColumn_]), preview_.marks[r]}));
            ++k;
        }
        const std::string call = gvb::callText(QStringLiteral("his_sistemas_fuera_lote"),
                                               {system, day, QString::fromStdString(batch.dump()), user, bank, token}, quote)
                                     .toStdString();
        if (!c.execute(call)) return false;
    }
    return true;
}

bool ImportSender::readDividedByZero(gvb::db::Connection& c) {
    std::vector<gvb::db::ResultSet> sets;
    const std::string ask = gvb::functionText(QStringLiteral("his_sistemas_div_cero"), {system, day, bank},
                                              QStringLiteral("codigos"), quoteOn(c))
                                .toStdString();
    if (!c.execute(ask, &sets)) return false;
    if (sets.empty() || sets.front().rows.empty() || !sets.front().rows.front().front()) return true;
    const nlohmann::json codes = nlohmann::json::parse(*sets.front().rows.front().front(), nullptr, false);
    if (codes.is_array())
        for (const auto& code : codes)
            if (code.is_string()) dividedByZero << QString::fromStdString(code.get<std::string>());
    return true;
}

void ImportSender::run() {
    send();
    // A lock conflict in our words, never the server's.
    error = gvb::lockConflictAsText(error);
}

void ImportSender::send() {
    gvb::db::Connection c;
    if (!c.connect(params_)) {
        error = c.lastError();
        return;
    }
    const auto quote = quoteOn(c);
    const std::string start =
        gvb::callText(QStringLiteral("his_sistemas_lote"), {system, day, user, bank, token}, quote).toStdString();
    // The batch's start is one statement too: one undone by a deadlock or a lock wait time-out goes again.
    bool started = false;
    for (int attempt = 0; attempt <= kClosingRetries && !started; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        started = c.execute(start);
        if (!started && !c.lastError().isLockConflict()) break;
    }
    if (!started) {
        error = c.lastError();
        return;
    }
    if (!sendLeftOut(c)) {
        error = c.lastError();
        if (!error.isConnectionLoss()) c.execute(start);
        return;
    }
    // The lines go a batch per call (his_sistemas_pro_lote), each checked, kept and audited by the
    // server as a call of its own would be; a refused line is named by its place in the batch.
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < preview_.rows.size(); ++r)
        if (preview_.marks[r].empty()) rows.push_back(r);
    // The other connections are opened first; the lines go over those that opened (a server that
    // allows the session fewer connections gets the day over fewer).
    const auto wanted = std::clamp<std::size_t>((rows.size() + kLinesPerCall - 1) / kLinesPerCall, 1, kConnections);
    std::vector<std::unique_ptr<gvb::db::Connection>> extra(wanted - 1);
    {
        std::vector<std::jthread> opening;
        for (auto& e : extra)
            opening.emplace_back([&e, this] {
                auto own = std::make_unique<gvb::db::Connection>();
                if (own->connect(params_)) e = std::move(own);
            });
    }
    std::vector<gvb::db::Connection*> connections{&c};
    for (auto& e : extra)
        if (e) connections.push_back(e.get());
    // The lines are cut into shares of some 900 (a call each; a few more than a call's 1,000 only by
    // chance), a code's lines in one share in the file's order, a few shares per connection. Each
    // connection takes the next share left until none is: they end about together, whichever of
    // them the server served faster.
    const std::size_t n = connections.size(), perShare = kLinesPerCall * 9 / 10;
    const std::size_t shares = n * std::max<std::size_t>(1, (rows.size() + n * perShare - 1) / (n * perShare));
    std::vector<std::vector<std::size_t>> share(shares);
    std::vector<std::string> keys;
    if (shares > 1) {
        std::vector<std::string_view> codes;
        codes.reserve(rows.size());
        for (std::size_t r : rows) codes.push_back(preview_.rows[r][codeColumn_]);
        if (!codeKeys(c, codes, keys)) {
            error = c.lastError();
            if (!error.isConnectionLoss()) c.execute(start);
            return;
        }
    }
    for (std::size_t k = 0; k < rows.size(); ++k)
        share[shares > 1 ? static_cast<std::size_t>(shareOf(keys[k], static_cast<int>(shares))) : 0].push_back(rows[k]);
    std::vector<Outcome> outcomes(connections.size());
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::atomic<std::size_t> next{0};
    auto sendShares = [&](gvb::db::Connection& over) {
        Outcome o;
        for (std::size_t k = next++; k < shares && !stop && o.error.empty(); k = next++)
            o = sendRows(over, share[k], stop, done);
        return o;
    };
    {
        std::vector<std::jthread> others;
        for (std::size_t i = 1; i < connections.size(); ++i)
            others.emplace_back([&, i] { outcomes[i] = sendShares(*connections[i]); });
        outcomes[0] = sendShares(c);
    }
    // Every connection has ended: the failure named is the one of the earliest line.
    for (const Outcome& o : outcomes)
        if (!o.error.empty() && (failedRow_ < 0 || o.failedRow < failedRow_)) failedRow_ = o.failedRow, error = o.error;
    if (error.empty() && !readDividedByZero(c)) error = c.lastError();
    // A statement that met a deadlock or a lock wait time-out was undone whole and goes again, as the data
    // module runs a function again.
    auto retrying = [&c](const std::string& sql, std::vector<gvb::db::ResultSet>* sets) {
        bool ok = false;
        for (int attempt = 0; attempt <= kClosingRetries && !ok; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
            if (sets) sets->clear();
            ok = c.execute(sql, sets);
            if (!ok && !c.lastError().isLockConflict()) break;
        }
        return ok;
    };
    // The lines left out are made ready for their audit in a transaction of their own: the closing then
    // ties them to its one row of the audit, and holds the accounts only for the lines it posts.
    if (error.empty() && !leftOut.isEmpty() &&
        !retrying(gvb::callText(QStringLiteral("his_sistemas_fuera_auditar"), {system, day, user, bank, token}, quote)
                      .toStdString(),
                  nullptr))
        error = c.lastError();
    if (!error.empty()) {
        // Nothing of this import stays pending (the connection may be gone: then the next
        // import's start drops it).
        if (!c.lastError().isConnectionLoss()) c.execute(start);
        return;
    }
    summary = summaryText();
    std::vector<gvb::db::ResultSet> sets;
    const std::string finish = gvb::functionText(QStringLiteral("his_sistemas_fin"),
                                                 {day, system, summary, QStringLiteral("A"), user, bank, token},
                                                 QStringLiteral("baca"), quote)
                                   .toStdString();
    // The closing is one statement: one undone by a lock conflict keeps its batch pending and goes again
    // (a closing that waited for another one of its day is stopped by the lock row's snapshot check and
    // reads what that one committed).
    if (!retrying(finish, &sets)) {
        error = c.lastError();
        // A duplicate key can come only of another closing of the same day at the same moment: a
        // conflict, said in our words as a lock's is.
        if (error.number == kDuplicateKey) error.message = gvb::kLockConflictText;
        return;
    }
    if (!sets.empty() && !sets.front().rows.empty() && !sets.front().rows.front().empty())
        baca = sets.front().rows.front().front().value_or(std::string());
    // The codes whose accounts the closing could not carry (their figures would leave the rows' range):
    // set aside, every other code posted. A failed read leaves the list empty; they are in the audit.
    std::vector<gvb::db::ResultSet> aside;
    // The lines set aside because their posting would leave their code no room for its fixed charges and
    // loans come the same way.
    if (baca == "1" && c.execute(kSetAsideCodes, &aside) && !aside.empty() && !aside.front().rows.empty() &&
        aside.front().rows.front().size() >= 2) {
        const auto& row = aside.front().rows.front();
        setAside = setAsideCodes(QString::fromStdString(row[0].value_or(std::string())));
        noRoom = setAsideCodes(QString::fromStdString(row[1].value_or(std::string())));
    }
}

}   // namespace gvb::othersys
