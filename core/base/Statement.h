#pragma once
// Statement calls: the one way a form runs a stored procedure, reads a stored function under an
// alias, or opens a select, and learns what happened.
//
//   gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, "Ussban", {bank, user, name, level});
//   if (!r) { gvb::showFailure(r); return; }          // refusal text, lost connection, or error
//
//   gvb::Outcome n = d.function(gvb::Retry::Read, d.SQL1, "cualnombre", {agency}, "Yeap");
//   if (n) name = n.value();
//
// Every argument is quoted by the data module's one escaping function (numbers with "."); the
// routine's name is the program's own, never input. The retry policy is written at each call:
// a read may reconnect and run once more; a write never runs again once it may have reached the
// server (only a statement that provably never left the console is sent again).
//
// Where the data layer must tell the user something, it goes through the notice hook, which the
// user-interface layer sets (core/ shows a message box, an error box or the lost-connection notice).
#include "core/base/Query.h"
#include "platform/base/Db.h"
#include "platform/base/NumberMask.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <initializer_list>
#include <vector>

namespace gvb {

enum class Retry {
    Read,    // reads only: after a lost connection it reconnects and runs once more
    Quiet,   // a read as Read that is not the user's activity (a monitor's timed reload): its success
             // does not restart the inactivity timer
    Write,   // changes data: runs again only when it was never sent
};

// One argument of a call, kept as the text the escaping function quotes. NULL is SqlValue::null().
class SqlValue {
public:
    SqlValue(const QString& text) : text_(text) {}
    SqlValue(const char* text) : text_(QString::fromUtf8(text)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    SqlValue(T number) : text_(QString::number(number)) {}
    [[deprecated("an amount is a gvb::Decimal")]] SqlValue(double number);   // "." as point, no exponent
    SqlValue(const Decimal& amount);         // exact, "." as decimal point
    SqlValue(const QDate& date);             // 'yyyy-mm-dd'
    SqlValue(bool) = delete;                 // a flag is not a value: say what text
    SqlValue(char) = delete;
    static SqlValue null() { SqlValue v{QString()}; v.null_ = true; return v; }
    // A number written unquoted, as a numeric literal, where a statement takes one. Only an exact
    // amount or a whole number becomes one: their texts hold nothing but digits, a sign and a point.
    static SqlValue number(const Decimal& amount) { SqlValue v{amount}; v.number_ = true; return v; }
    static SqlValue number(qint64 whole) { SqlValue v{whole}; v.number_ = true; return v; }

    bool isNull() const { return null_; }
    bool isNumber() const { return number_; }
    const QString& text() const { return text_; }

private:
    QString text_;
    bool null_ = false;
    bool number_ = false;
};
using SqlArgs = std::vector<SqlValue>;
// Texts as arguments, in their order (a form that gathers its fields in a list).
SqlArgs argsOf(const QStringList& texts);

// What a statement call came to.
class Outcome {
public:
    enum class Kind { Ok, Refused, Failed };

    Outcome() = default;
    Outcome(Kind kind, Query* query, db::Error error) : kind_(kind), query_(query), error_(std::move(error)) {}

    Kind kind() const { return kind_; }
    bool ok() const { return kind_ == Kind::Ok; }
    explicit operator bool() const { return ok(); }
    // A stored routine refused (SQLSTATE 45000): text() is the message for the user.
    bool refused() const { return kind_ == Kind::Refused; }
    // Anything else that went wrong: the connection was lost, or the server or the settings
    // failed the statement (text() says how).
    bool failed() const { return kind_ == Kind::Failed; }
    bool lostConnection() const { return failed() && error_.isConnectionLoss(); }

    const db::Error& error() const { return error_; }
    QString text() const { return QString::fromStdString(error_.message); }
    // Ok: the query holds the rows (open on the first one). Otherwise it is closed.
    Query* query() const { return query_; }
    // The named column of the current row as text (the first column when no name is given); empty
    // when the call failed or returned no row.
    QString value(const QString& field = {}) const;

private:
    Kind kind_ = Kind::Failed;
    Query* query_ = nullptr;
    db::Error error_;
};

// Shows a failed outcome the project's way (nothing for Ok): a refusal as a message with the
// server's text; a lost connection as the lost-connection notice; any other failure (a value too
// long for its column, a setting that is missing...) as an error with the server's text. `what`,
// when given, says what did not happen: it leads the text ("what: text"), and after a lost
// connection it follows the notice as a message of its own.
void showFailure(const Outcome& outcome, const QString& what = {});

// The staff never read the server's own words for a lock conflict (a deadlock, a lock wait that timed
// out): such an error comes back with kLockConflictText as its message, its number kept. Nor for an
// argument longer than the routine's parameter, or a variable it fills from it, takes (1406 on a p_...
// or v_...), or with characters it cannot hold (1366): it comes back as a refusal (SQLSTATE '45000')
// with kArgumentTooLongText or kArgumentBadCharactersText; a statement refused inside an XA
// transaction (1399) as a refusal with kXaTransactionText. Any other error comes back as it is. Every
// call of the data module, the query threads and the import's sender go through it.
inline constexpr const char* kLockConflictText =
    "Otra operacion estaba usando los mismos datos y esta no se completo: intentelo de nuevo";
inline constexpr const char* kArgumentTooLongText =
    "Un dato enviado es mas largo de lo que admite el servidor: acortelo e intentelo de nuevo";
inline constexpr unsigned kArgumentTooLong = 1406;   // ER_DATA_TOO_LONG
inline constexpr const char* kArgumentBadCharactersText =
    "Un dato enviado tiene caracteres que el servidor no admite en ese campo: corrijalo e intentelo de nuevo";
inline constexpr unsigned kArgumentBadCharacters = 1366;   // ER_TRUNCATED_WRONG_VALUE_FOR_FIELD
// A connection inside an XA transaction is refused every write (the routines' session check); a routine
// whose error handler then undoes its work meets the server's 1399 instead (no ROLLBACK inside an XA
// transaction). Nothing was written: it comes back as that refusal, in its words.
inline constexpr const char* kXaTransactionText =
    "No se escribe en una conexion que abrio una transaccion XA: conecte de nuevo";
inline constexpr unsigned kXaTransactionState = 1399;   // ER_XAER_RMFAIL
db::Error lockConflictAsText(db::Error error);

// Builds "CALL name(args)" and "SELECT name(args) AS alias" with every argument quoted by quote.
// The name must be a plain identifier (the program's own); anything else throws std::logic_error.
QString callText(const QString& procedure, const SqlArgs& args, const std::function<QString(const QString&)>& quote);
QString functionText(const QString& function, const SqlArgs& args, const QString& alias,
                     const std::function<QString(const QString&)>& quote);

// A text for a LIKE pattern that matches it literally: "%", "_" and "\" each get a backslash (the
// server's default LIKE escape). Quote the result as any value, and add your own wildcards around:
//   "... WHERE nombre LIKE " + d.Q("%" + gvb::likeLiteral(typed) + "%")
QString likeLiteral(const QString& text);

// ---- notices --------------------------------------------------------------------------------
enum class NoticeKind {
    Message,          // an information or a refusal
    Error,            // something failed: the text says what
    LostConnection,   // the connection to the server is lost (the text is empty)
};
using NoticeHook = std::function<void(NoticeKind kind, const QString& text)>;
// Sets the hook (empty: notices go to the program's log) and returns the one it replaces.
NoticeHook setNoticeHook(NoticeHook hook);
void notify(NoticeKind kind, const QString& text = {});

}  // namespace gvb
