/*
 * Runs SQL over a database connection and exposes the result as a cursor of rows. A Query holds
 * SQL lines and named parameters; run() reopens a connection the server dropped while idle, sends
 * the text directly or, when parameters are set, after bindNamedParams turns each known :name into
 * a ? with its value, and keeps the first result set. The navigation methods move a row index with
 * bof and eof flags over that held set, and each Field reads one cell of the current row as text
 * and converts it when asked, throwing ConversionError on text that does not fit. Table supplies
 * its own statement reading a whole table and adds a case-insensitive Locate.
 */
#include "core/base/Query.h"

#include <QRegularExpression>

#include <limits>

namespace gvb {

namespace {

// Error code given to run() failures when the query has no connection at all.
constexpr unsigned kNotConnected = 2006;   // the client's "server has gone away": nothing was sent

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

QString cellText(const db::Cell* cell) {
    // A null pointer and a cell with no value (SQL NULL) both read as ""; the bytes are taken as
    // UTF-8.
    return cell && cell->has_value() ? QString::fromUtf8((*cell)->data(), static_cast<qsizetype>((*cell)->size()))
                                     : QString();
}

}  // namespace

// An empty message is replaced by a generic one; the full db::Error is kept in error.
QueryError::QueryError(const db::Error& e) : std::runtime_error(e.message.empty() ? "error de base de datos" : e.message), error(e) {}

// ---------------------------------------------------------------------------------------------
// Field

QString Field::AsString() const { return cellText(cell_); }

qint64 Field::AsLargeInt() const {
    const QString t = AsString().trimmed();
    // NULL and blank text read as 0; "12" gives 12 directly.
    if (t.isEmpty()) return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (ok) return v;
    const double d = t.toDouble(&ok);
    // Decimal text within qint64 range is rounded: "12.6" gives 13. Anything else, such as "abc",
    // throws.
    if (ok && d >= -9.2e18 && d <= 9.2e18) return qRound64(d);
    throw ConversionError("'" + t.toStdString() + "' no es un valor entero valido (" + name_.toStdString() + ")");
}

int Field::AsInteger() const {
    const qint64 v = AsLargeInt();
    // Values outside int range, such as "3000000000", throw instead of being cut down.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw ConversionError("'" + AsString().toStdString() + "' no cabe en un entero (" + name_.toStdString() + ")");
    return static_cast<int>(v);
}

double Field::AsFloat() const {
    const QString t = AsString().trimmed();
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw ConversionError("'" + t.toStdString() + "' no es un numero valido (" + name_.toStdString() + ")");
    return v;
}

Decimal Field::AsDecimal() const {
    const QString t = AsString().trimmed();
    if (t.isEmpty()) return {};
    if (auto d = Decimal::parse(t.toStdString())) return *d;
    throw ConversionError("'" + t.toStdString() + "' no es un importe valido (" + name_.toStdString() + ")");
}

QDateTime Field::AsDateTime() const {
    const QString t = AsString().trimmed();
    // Empty text and zero dates read as a null QDateTime rather than an error.
    if (t.isEmpty() || t.startsWith(QLatin1String("0000-00-00"))) return {};
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:(\d{4})-(\d{2})-(\d{2}))?(?:[ T]?(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,6}))?)?)?$)"));
    const auto m = re.match(t);
    // Date only, time only, or both separated by a blank, a "T" or nothing are accepted; at least
    // one of the two must be present.
    if (m.hasMatch() && (m.capturedLength(1) || m.capturedLength(4))) {
        QDate date(1899, 12, 30);
        if (m.capturedLength(1)) date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        QTime time(0, 0);
        if (m.capturedLength(4)) {
            // The fraction is cut or padded to milliseconds: ".5" gives 500 and ".123456" gives
            // 123. Missing seconds read as 0.
            const int ms = m.capturedLength(7) ? m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt() : 0;
            time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
        }
        // A date or time outside the calendar, such as 2024-02-30 or 25:00, falls through to the
        // exception.
        if (date.isValid() && time.isValid()) return QDateTime(date, time);
    }
    throw ConversionError("'" + t.toStdString() + "' no es una fecha valida (" + name_.toStdString() + ")");
}

// ---------------------------------------------------------------------------------------------
// Query

Query::Query(db::Connection* connection, QString name) : conn_(connection), name_(std::move(name)) {}

void Query::Lines::Clear() {
    lines_.clear();
    // Clearing the SQL also drops every named parameter, so parameters must be set after the text
    // is replaced.
    owner_->params_.clear();
}

void Query::Lines::setText(const QString& text) {
    Clear();
    if (!text.isEmpty()) lines_ << text;
}

void Query::setParam(const QString& name, const QString& value) {
    for (auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    params_.emplace_back(name, value);
}

QString Query::param(const QString& name) const {
    for (const auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) return p.second;
    return {};
}

bool Query::run() {
    // The previous result is closed first, so a failed run leaves the query closed with error_
    // set.
    Close();
    error_ = {};
    if (!conn_) {
        error_ = {kNotConnected, "HY000", "la consulta no tiene conexion"};
        return false;
    }
    // A connection that is not open yet, or that the server has dropped while it was idle, is
    // opened before the statement is sent: nothing was sent on the old one, so nothing runs twice.
    if (conn_->configured() && conn_->goneWhileIdle() && !conn_->open()) {
        error_ = conn_->lastError();
        return false;
    }
    std::vector<db::ResultSet> results;
    bool ok;
    // With no parameters the text goes as written; any :name in it is left for the server.
    if (params_.empty()) {
        ok = conn_->execute(statementText().toStdString(), &results, &affected_);
    } else {
        auto bound = bindNamedParams(statementText(), params_);
        ok = conn_->executeBound(bound.first, bound.second, &results, &affected_);
    }
    if (!ok) {
        error_ = conn_->lastError();
        affected_ = 0;
        return false;
    }
    // A statement with no result set leaves the query active but with no rows; only the first of
    // several result sets is kept.
    if (results.empty()) {
        adopt({});
        hasRows_ = false;
    } else {
        adopt(std::move(results.front()));
    }
    return true;
}

void Query::adopt(db::ResultSet rows) {
    Close();
    active_ = true;
    hasRows_ = true;
    // Fields read cells through pointers into these rows, so a Field is no longer usable once
    // Close, run or adopt replaces them.
    rs_ = std::move(rows);
    columns_.clear();
    for (const auto& c : rs_.columns) columns_ << QString::fromStdString(c);
    cur_ = 0;
    bof_ = true;
    // The cursor starts on row 0 with bof set; eof is set too when there are no rows.
    eof_ = rs_.rows.empty();
}

db::ResultSet Query::release() {
    // The rows are moved out before Close, which then leaves the query inactive and empty.
    db::ResultSet out = std::move(rs_);
    Close();
    return out;
}

bool Query::readsOnly() const {
    const QString s = statementText();
    const qsizetype n = s.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && (s[i].isSpace() || s[i] == QLatin1Char('('))) ++i;
        if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment counts as not read-only.
            if (end < 0) return false;
            i = end + 2;
        } else if (i < n && (s[i] == QLatin1Char('#') || s.mid(i, 3) == QLatin1String("-- "))) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
        } else {
            break;
        }
    }
    qsizetype j = i;
    while (j < n && s[j].isLetter()) ++j;
    const QString word = s.mid(i, j - i).toUpper();
    // The first word, compared case-insensitively; "WITH" and every other word count as not
    // read-only.
    return word == QLatin1String("SELECT") || word == QLatin1String("SHOW") || word == QLatin1String("DESCRIBE") ||
           word == QLatin1String("DESC") || word == QLatin1String("EXPLAIN");
}

void Query::Open() {
    if (!run()) throw QueryError(error_);
}

void Query::Close() {
    active_ = false;
    hasRows_ = false;
    rs_ = {};
    columns_.clear();
    cur_ = 0;
    bof_ = eof_ = true;
}

void Query::First() {
    cur_ = 0;
    bof_ = true;
    eof_ = rs_.rows.empty();
}

void Query::Next() {
    // At the last row Next sets eof without moving, so the cursor stays on the last row; Prior
    // mirrors this with bof at row 0.
    if (eof_) return;
    if (cur_ + 1 < static_cast<int>(rs_.rows.size())) {
        ++cur_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::Prior() {
    if (bof_) return;
    if (cur_ > 0) {
        --cur_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void Query::Last() {
    cur_ = rs_.rows.empty() ? 0 : static_cast<int>(rs_.rows.size()) - 1;
    // After Last, eof is always set, and bof only when there are no rows.
    bof_ = rs_.rows.empty();
    eof_ = true;
}

void Query::moveTo(int row) {
    // Row numbers outside the held rows are ignored and leave the cursor where it was.
    if (row < 0 || row >= static_cast<int>(rs_.rows.size())) return;
    cur_ = row;
    bof_ = eof_ = false;
}

int Query::columnOf(const QString& name) const {
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

bool Query::hasField(const QString& name) const { return columnOf(name) >= 0; }

Field Query::fieldAt(int column) const {
    // With no rows the Field gets no cell, so it reads as "" and converts to 0 or an empty value;
    // callers have already checked the column index.
    if (rs_.rows.empty()) return Field(columns_[column], nullptr);
    return Field(columns_[column], &rs_.rows[cur_][column]);
}

Field Query::FieldByName(const QString& name) const {
    const int i = columnOf(name);
    if (i < 0) throw std::runtime_error("Campo '" + name.toStdString() + "' no encontrado");
    return fieldAt(i);
}

Field Query::Fields(int index) const {
    if (index < 0 || index >= static_cast<int>(columns_.size()))
        throw std::runtime_error("Campo numero " + std::to_string(index) + " no encontrado");
    return fieldAt(index);
}

// ---------------------------------------------------------------------------------------------
// Table

Table::Table(db::Connection* connection, QString tableName, QString name)
    : Query(connection, std::move(name)), table_(std::move(tableName)) {}

QString Table::statementText() const { return QStringLiteral("SELECT * FROM `%1`").arg(table_); }

bool Table::Locate(const QString& field, const QString& value) {
    // Without a result set nothing is searched and the field name is not checked.
    if (!hasResultSet()) return false;
    const int col = columnOf(field);
    if (col < 0) throw std::runtime_error("Campo '" + field.toStdString() + "' no encontrado");
    const auto& rows = resultSet().rows;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // The first row whose cell text equals the value ignoring case becomes current; a NULL
        // cell matches an empty value.
        if (cellText(&rows[r][col]).compare(value, Qt::CaseInsensitive) == 0) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Named parameters

std::pair<std::string, std::vector<db::Cell>> bindNamedParams(
    const QString& s, const std::vector<std::pair<QString, QString>>& params) {
    // Copies the SQL one character at a time, leaving quoted runs and comments untouched and
    // replacing each :name found in params with "?" plus its value. For "WHERE a=:id AND b=':id'"
    // with id=5 the result is "WHERE a=? AND b=':id'" with the values {"5"}; each occurrence of a
    // name adds its own "?" and value.
    QString out;
    out.reserve(s.size());
    std::vector<db::Cell> values;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto copyQuoted = [&](QChar q) {   // copies a quoted run starting at s[i] == q
        out += s[i++];
        while (i < n) {
            const QChar c = s[i];
            out += c;
            ++i;
            // A backslash takes the next character with it in '...' and "..." runs but not in
            // backtick names; a quote that is not closed copies the rest of the text.
            if (c == QLatin1Char('\\') && q != QLatin1Char('`') && i < n) {
                out += s[i++];
            } else if (c == q) {
                if (i < n && s[i] == q) {   // doubled quote inside the literal
                    out += s[i++];
                } else {
                    return;
                }
            }
        }
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            copyQuoted(c);
        } else if (c == QLatin1Char('#') ||
                   (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-') &&
                    (i + 2 == n || s[i + 2].isSpace()))) {
            while (i < n && s[i] != QLatin1Char('\n')) out += s[i++];
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += s.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(s[i + 1]) &&
                   (i == 0 || (!isIdentChar(s[i - 1]) && s[i - 1] != QLatin1Char(':')))) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(s[j])) ++j;
            const QString name = s.mid(i + 1, j - i - 1);
            const std::pair<QString, QString>* found = nullptr;
            for (const auto& p : params)
                if (p.first.compare(name, Qt::CaseInsensitive) == 0) found = &p;
            if (found) {
                out += QLatin1Char('?');
                // Every value is bound as UTF-8 text.
                values.emplace_back(found->second.toStdString());
            } else {
                // A name with no parameter is copied unchanged, colon included.
                out += s.mid(i, j - i);
            }
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return {out.toStdString(), std::move(values)};
}

}  // namespace gvb
