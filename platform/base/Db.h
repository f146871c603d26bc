#pragma once
// A thin, Qt-free wrapper of MariaDB Connector/C: one connection, statements as text, every result
// set of a statement (a CALL returns several), the server's escaping, and the last failure's
// SQLSTATE, number and message. The data module's query objects and the test harness build on it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct st_mysql;

namespace gvb::db {

class Connection;

struct Error {
    unsigned number = 0;         // server or client error number (CR_* >= 2000 are client side)
    std::string sqlstate;        // five characters, "45000" for a routine's refusal
    std::string message;
    bool empty() const { return number == 0 && message.empty(); }
    // The connection is gone or never reached the server (as opposed to a statement the server refused).
    bool isConnectionLoss() const;
    // The client could not send the statement at all (no connection, or writing it failed), so the
    // server never saw it. A failure while reading the answer is not this: the statement may have run.
    bool notSent() const;
    // Another transaction held the rows: a deadlock (the server rolled the whole transaction back) or a
    // lock wait that timed out (only the statement was undone).
    bool isLockConflict() const { return number == kDeadlock || number == kLockWaitTimeout; }
    static constexpr unsigned kDeadlock = 1213;          // ER_LOCK_DEADLOCK
    static constexpr unsigned kLockWaitTimeout = 1205;   // ER_LOCK_WAIT_TIMEOUT
    // The connection was not even tried: its settings are unusable (no certificate authority...).
    bool isConfiguration() const { return number == kConfigurationError; }
    static constexpr unsigned kConfigurationError = 9001;   // beyond every server and client number
};

struct ConnectParams {
    std::string host = "127.0.0.1";
    unsigned port = 3306;
    std::string socket;          // used instead of host/port when set (no TLS over a socket)
    std::string user;
    std::string password;
    std::string database;
    std::string caFile;          // certificate authority; the server certificate is always verified when set
    bool tls = true;             // TLS is required; a connection without it fails
    bool compress = true;
    unsigned connectTimeout = 10;
    unsigned readTimeout = 0;    // 0: no limit
    unsigned writeTimeout = 0;
    // Runs on every connection opened with these settings, right after it is established and
    // before any other statement (the data module presents the signed-in session here). An error
    // it returns fails the opening: the connection is closed and lastError() is that error.
    std::function<Error(Connection&)> onConnect;
};


using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

struct ResultSet {
    std::vector<std::string> columns;
    std::vector<Row> rows;
    int columnIndex(std::string_view name) const;   // case-insensitive, -1 when missing
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connect(const ConnectParams& params);
    // Keeps the settings without connecting; open() connects with the settings kept (the ones of
    // configure() or of the last connect()).
    void configure(const ConnectParams& params) { params_ = params; configured_ = true; }
    // Forgets the kept settings (closing the connection): open() fails until configure() or connect().
    void unconfigure();
    bool configured() const { return configured_; }
    bool open();
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    // True when a statement sent now could not reach the server: no connection, the client already
    // dropped it after a failure, or the server has closed (or written to) this idle connection.
    // Between statements the server sends nothing, so anything to read means it has let us go.
    bool goneWhileIdle() const;
    bool ping();
    unsigned long threadId() const;
    bool usesTls() const;

    // Runs one statement (or a CALL) and collects every result set it returns into *results
    // (when given). All pending results are always consumed, so the next statement never
    // fails "out of sync". Returns false on failure; see lastError().
    bool execute(std::string_view sql, std::vector<ResultSet>* results = nullptr,
                 std::uint64_t* affectedRows = nullptr);
    // Runs a statement with '?' placeholders bound to the given texts (NULL for nullopt).
    // Used for the few statements that bind a parameter (JSON documents).
    bool executeBound(std::string_view sql, const std::vector<Cell>& params,
                      std::vector<ResultSet>* results = nullptr, std::uint64_t* affectedRows = nullptr);

    // The connection's own escaping (mysql_real_escape_string): quote(v) = "'" + escape(v) + "'".
    std::string escape(std::string_view value) const;
    std::string quote(std::string_view value) const;

    const Error& lastError() const { return error_; }
    const ConnectParams& params() const { return params_; }
    st_mysql* handle() { return handle_; }

private:
    void setError(unsigned number, std::string sqlstate, std::string message);
    void takeError();
    st_mysql* handle_ = nullptr;
    ConnectParams params_;
    bool configured_ = false;
    Error error_;
};

// Escaping without a connection, for a server in the default SQL mode with utf8mb4
// (backslash escapes on): the same bytes mysql_real_escape_string produces there.
std::string escapeLiteral(std::string_view value);

}  // namespace gvb::db
