#include "core/base/Statement.h"

#include "core/base/Data.h"

#include <QDebug>
#include <QRegularExpression>

#include <stdexcept>

namespace gvb {

SqlValue::SqlValue(double number) : text_(sqlNumber(number)) {}

SqlValue::SqlValue(const Decimal& amount) : text_(QString::fromStdString(amount.toString())) {}

SqlValue::SqlValue(const QDate& date) : text_(date.toString(QStringLiteral("yyyy-MM-dd"))) {}

SqlArgs argsOf(const QStringList& texts) {
    SqlArgs out;
    out.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& t : texts) out.emplace_back(t);
    return out;
}

QString Outcome::value(const QString& field) const {
    if (!ok() || !query_ || !query_->hasResultSet() || query_->IsEmpty() || query_->Eof()) return {};
    if (field.isEmpty()) return query_->FieldCount() ? query_->Fields(0).AsString() : QString();
    return query_->FieldByName(field).AsString();
}

namespace {

void requireIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch())
        throw std::logic_error("not a routine or column name: " + name.toStdString());
}

QString argumentList(const SqlArgs& args, const std::function<QString(const QString&)>& quote) {
    QString out;
    for (const SqlValue& a : args) {
        if (!out.isEmpty()) out += QLatin1Char(',');
        out += a.isNull() ? QStringLiteral("NULL") : a.isNumber() ? a.text() : quote(a.text());
    }
    return out;
}

NoticeHook& hook() {
    static NoticeHook h;
    return h;
}

}  // namespace

QString callText(const QString& procedure, const SqlArgs& args, const std::function<QString(const QString&)>& quote) {
    requireIdentifier(procedure);
    return QStringLiteral("CALL ") + procedure + QLatin1Char('(') + argumentList(args, quote) + QLatin1Char(')');
}

QString functionText(const QString& function, const SqlArgs& args, const QString& alias,
                     const std::function<QString(const QString&)>& quote) {
    requireIdentifier(function);
    requireIdentifier(alias);
    return QStringLiteral("SELECT ") + function + QLatin1Char('(') + argumentList(args, quote) +
           QStringLiteral(") AS ") + alias;
}

QString likeLiteral(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

void showFailure(const Outcome& outcome, const QString& what) {
    if (outcome.ok()) return;
    auto lead = [&](const QString& text) { return what.isEmpty() ? text : what + QStringLiteral(": ") + text; };
    if (outcome.refused()) {
        notify(NoticeKind::Message, lead(outcome.text()));
    } else if (outcome.lostConnection()) {
        notify(NoticeKind::LostConnection);
        if (!what.isEmpty()) notify(NoticeKind::Message, what);
    } else {
        notify(NoticeKind::Error, lead(outcome.text()));
    }
}

namespace {
// The routines' parameters are named p_..., their variables v_...; the server names the one it could not
// fill as 'p_x' (too long) or `db`.`routine`.`p_x` (a character it cannot hold).
bool routineValue(const std::string& message) {
    for (const char* at : {"for column 'p_", "for column 'v_", ".`p_", ".`v_"})
        if (message.find(at) != std::string::npos) return true;
    return false;
}
}   // namespace

db::Error lockConflictAsText(db::Error error) {
    // 1467: an auto-increment counter waited for past the lock wait's limit (the table-wide lock a bulk
    // insert holds to the end of its statement): a lock conflict in all but its number.
    constexpr unsigned kAutoIncrementReadFailed = 1467;   // ER_AUTOINC_READ_FAILED
    if (error.isLockConflict() || error.number == kAutoIncrementReadFailed) {
        error.message = kLockConflictText;
    } else if (error.number == kArgumentTooLong && routineValue(error.message)) {
        // A value longer than a routine's parameter (p_...) or a variable it fills from one (v_...) keeps:
        // the routine was refused the call, or stopped at that statement and undid it.
        error.message = kArgumentTooLongText;
        error.sqlstate = "45000";
    } else if (error.number == kArgumentBadCharacters && routineValue(error.message)) {
        // A text with characters the routine's parameter cannot hold (a code of plain letters and digits).
        error.message = kArgumentBadCharactersText;
        error.sqlstate = "45000";
    } else if (error.number == kXaTransactionState) {
        error.message = kXaTransactionText;
        error.sqlstate = "45000";
    }
    return error;
}

NoticeHook setNoticeHook(NoticeHook h) {
    NoticeHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

void notify(NoticeKind kind, const QString& text) {
    if (hook()) {
        hook()(kind, text);
        return;
    }
    switch (kind) {
    case NoticeKind::Message: qInfo().noquote() << text; break;
    case NoticeKind::Error: qWarning().noquote() << text; break;
    case NoticeKind::LostConnection: qWarning("connection to the database lost"); break;
    }
}

}  // namespace gvb
