#pragma once
// The query object every form runs its statements through: statement text (cleared and added line
// by line), named parameters written ":name" in the text and bound by the server (never spliced),
// open or execute, the first result set of the statement kept for reading with a cursor (first,
// next, end of rows, record count) and its fields read by name as text, integer, number or date.
// Every further result set a statement returns (a CALL adds at least a status) is consumed, so the
// next statement on the same connection never fails "out of sync".
//
// A query object runs on a database connection it does not own: the data module's shared queries
// use its one connection, a worker thread gives its queries a connection of its own.
#include "platform/base/Db.h"
#include "platform/base/NumberMask.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <stdexcept>
#include <utility>
#include <vector>

namespace gvb {

// A statement failed (Open/ExecSQL); carries what the server or the client said.
class QueryError : public std::runtime_error {
public:
    explicit QueryError(const db::Error& e);
    db::Error error;
};

// A text that should be a number or a date is not one (fields, value routines).
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One column of the query's current row. Reads NULL as the empty text, 0, or an invalid date.
class Field {
public:
    Field() = default;
    Field(QString name, const db::Cell* cell) : name_(std::move(name)), cell_(cell) {}

    const QString& FieldName() const { return name_; }
    bool IsNull() const { return !cell_ || !cell_->has_value(); }
    QString AsString() const;
    int AsInteger() const;            // a decimal text is rounded; anything else not a number throws
    qint64 AsLargeInt() const;
    double AsFloat() const;
    // The exact amount of a DECIMAL column (or any number text), read from the server's text and
    // never through a double; NULL and "" read as 0, anything that is not a number throws.
    Decimal AsDecimal() const;
    // "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss[.ffffff]" or a time "hh:mm:ss" (on 30 Dec 1899, day 0).
    // A zero date ("0000-00-00") reads as an invalid date, like NULL.
    QDateTime AsDateTime() const;
    QDate AsDate() const { return AsDateTime().date(); }
    QTime AsTime() const { return AsDateTime().time(); }

private:
    QString name_;
    const db::Cell* cell_ = nullptr;
};

class Query {
public:
    explicit Query(db::Connection* connection = nullptr, QString name = {});
    virtual ~Query() = default;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& Name() const { return name_; }
    db::Connection* connection() const { return conn_; }
    void setConnection(db::Connection* connection) { conn_ = connection; }

    // The statement text: q.SQL.Clear(); q.SQL.Add("SELECT ..."). Lines are joined with line breaks.
    // Clearing the text also forgets the parameters.
    class Lines {
    public:
        void Clear();
        void Add(const QString& line) { lines_ << line; }
        QString Text() const { return lines_.join(QLatin1Char('\n')); }
        void setText(const QString& text);
        bool isEmpty() const { return lines_.isEmpty(); }
        int Count() const { return static_cast<int>(lines_.size()); }

    private:
        friend class Query;
        explicit Lines(Query* owner) : owner_(owner) {}
        Query* owner_;
        QStringList lines_;
    };
    Lines SQL{this};

    // Binds the value of the parameter written ":name" in the statement (for example ":p_json").
    void setParam(const QString& name, const QString& value);
    QString param(const QString& name) const;
    void clearParams() { params_.clear(); }

    // Runs the statement and keeps its first result set (none for a statement without rows).
    // Open and ExecSQL do the same; both throw QueryError on failure and leave the query closed.
    // A connection not open yet, or dropped by the server while idle, is opened first (with the
    // settings it keeps); a statement that fails is never run again here.
    virtual void Open();
    void ExecSQL() { Open(); }
    // The same without throwing: false on failure, with lastError() telling why.
    bool run();
    // Holds rows read elsewhere (a worker's connection) as if this query had run their statement.
    void adopt(db::ResultSet rows);
    // Hands its rows over (to another query's adopt) and closes: nothing is copied.
    db::ResultSet release();
    void Close();
    // The statement only reads: its first word is SELECT, SHOW, DESCRIBE, DESC or EXPLAIN (after
    // blanks, comments and opening brackets). Running it again after a lost answer changes nothing.
    bool readsOnly() const;

    bool Active() const { return active_; }
    bool hasResultSet() const { return active_ && hasRows_; }
    int RecordCount() const { return active_ ? static_cast<int>(rs_.rows.size()) : 0; }
    bool IsEmpty() const { return RecordCount() == 0; }
    bool Eof() const { return !active_ || eof_; }
    bool Bof() const { return !active_ || bof_; }
    int RecNo() const { return RecordCount() ? cur_ + 1 : 0; }   // 1-based, 0 when empty
    void First();
    void Next();
    void Prior();
    void Last();
    std::uint64_t RowsAffected() const { return affected_; }

    int FieldCount() const { return static_cast<int>(columns_.size()); }
    const QStringList& FieldNames() const { return columns_; }
    bool hasField(const QString& name) const;
    // The column of that name (case-insensitive) in the current row; throws when there is none.
    Field FieldByName(const QString& name) const;
    Field Fields(int index) const;

    const db::Error& lastError() const { return error_; }
    const db::ResultSet& resultSet() const { return rs_; }

protected:
    // Where a subclass may give the statement to run (a table component builds its own).
    virtual QString statementText() const { return SQL.Text(); }
    void moveTo(int row);   // makes that row (0-based) the current one
    int columnOf(const QString& name) const;   // case-insensitive, -1 when missing

private:
    Field fieldAt(int column) const;
    db::Connection* conn_;
    QString name_;
    std::vector<std::pair<QString, QString>> params_;
    db::ResultSet rs_;
    QStringList columns_;   // the result's column names, empty when closed or without rows
    db::Error error_;
    std::uint64_t affected_ = 0;
    bool active_ = false;
    bool hasRows_ = false;
    bool eof_ = true;
    bool bof_ = true;
    int cur_ = 0;
};

// A table component: every row of one table, opened with "SELECT * FROM <table>" and searched with
// Locate. The table name is fixed by the program, never taken from input.
class Table : public Query {
public:
    Table(db::Connection* connection, QString tableName, QString name = {});
    const QString& TableName() const { return table_; }
    // Moves to the first row whose column holds the value (compared as text, case-insensitive);
    // false, and the cursor stays, when no row does.
    bool Locate(const QString& field, const QString& value);

protected:
    QString statementText() const override;

private:
    QString table_;
};

// Replaces each ":name" of the statement (outside quotes, back-ticks and comments) whose name is
// in params with "?", and lists the values in the order the placeholders appear. Names not in
// params are left as written. Exposed for tests.
std::pair<std::string, std::vector<db::Cell>> bindNamedParams(
    const QString& statement, const std::vector<std::pair<QString, QString>>& params);

}  // namespace gvb
