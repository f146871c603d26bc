#include "platform/base/Db.h"

#include <mysql.h>
#include <errmsg.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include <poll.h>

namespace gvb::db {

namespace {
std::once_flag libraryInit;

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

bool Error::isConnectionLoss() const {
    switch (number) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case CR_SERVER_LOST_EXTENDED:
    case CR_SSL_CONNECTION_ERROR:   // a TLS connection closed under us
    case CR_COMMANDS_OUT_OF_SYNC:
    case 1927:  // ER_CONNECTION_KILLED
    case 1053:  // ER_SERVER_SHUTDOWN
        return true;
    default:
        return false;
    }
}

bool Error::notSent() const { return number == CR_SERVER_GONE_ERROR; }

int ResultSet::columnIndex(std::string_view name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (iequals(columns[i], name)) return static_cast<int>(i);
    return -1;
}

Connection::Connection() {
    std::call_once(libraryInit, [] { mysql_library_init(0, nullptr, nullptr); });
}

Connection::~Connection() { close(); }

void Connection::close() {
    if (handle_) {
        mysql_close(handle_);
        handle_ = nullptr;
    }
}

void Connection::setError(unsigned number, std::string sqlstate, std::string message) {
    error_.number = number;
    error_.sqlstate = std::move(sqlstate);
    error_.message = std::move(message);
}

void Connection::takeError() {
    if (!handle_) return;
    setError(mysql_errno(handle_), mysql_sqlstate(handle_), mysql_error(handle_));
}

bool Connection::connect(const ConnectParams& p) {
    close();
    params_ = p;
    configured_ = true;
    error_ = {};
    handle_ = mysql_init(nullptr);
    if (!handle_) {
        setError(CR_OUT_OF_MEMORY, "HY000", "out of memory");
        return false;
    }
    mysql_optionsv(handle_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // The tables use utf8mb4_unicode_ci; literals and function answers must compare in the same collation.
    mysql_optionsv(handle_, MYSQL_INIT_COMMAND, "SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci");
    unsigned timeout = p.connectTimeout;
    mysql_optionsv(handle_, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    if (p.readTimeout) mysql_optionsv(handle_, MYSQL_OPT_READ_TIMEOUT, &p.readTimeout);
    if (p.writeTimeout) mysql_optionsv(handle_, MYSQL_OPT_WRITE_TIMEOUT, &p.writeTimeout);
    if (p.compress) mysql_optionsv(handle_, MYSQL_OPT_COMPRESS, nullptr);
    const bool useSocket = !p.socket.empty();
    if (!useSocket) {
        // Host and port always mean the network, "localhost" included (the client library would
        // otherwise take that name for its Unix socket and ignore the port).
        unsigned protocol = MYSQL_PROTOCOL_TCP;
        mysql_optionsv(handle_, MYSQL_OPT_PROTOCOL, &protocol);
    }
    if (!useSocket && p.tls) {
        my_bool enforce = 1;
        mysql_optionsv(handle_, MYSQL_OPT_SSL_ENFORCE, &enforce);
        if (!p.caFile.empty()) {
            mysql_optionsv(handle_, MYSQL_OPT_SSL_CA, p.caFile.c_str());
            my_bool verify = 1;
            mysql_optionsv(handle_, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify);
        }
    }
    unsigned long flags = CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS;
    if (!mysql_real_connect(handle_, useSocket ? nullptr : p.host.c_str(), p.user.c_str(),
                            p.password.c_str(), p.database.empty() ? nullptr : p.database.c_str(),
                            useSocket ? 0 : p.port, useSocket ? p.socket.c_str() : nullptr, flags)) {
        takeError();
        mysql_close(handle_);
        handle_ = nullptr;
        return false;
    }
    if (p.onConnect) {
        Error e = p.onConnect(*this);
        if (!e.empty()) {
            close();
            error_ = std::move(e);
            return false;
        }
    }
    return true;
}

void Connection::unconfigure() {
    close();
    params_ = {};
    configured_ = false;
}

bool Connection::open() {
    if (!configured_) {
        setError(CR_CONNECTION_ERROR, "HY000", "the connection has no settings");
        return false;
    }
    return connect(ConnectParams(params_));
}

bool Connection::goneWhileIdle() const {
    if (!handle_) return true;
    const my_socket fd = mysql_get_socket(handle_);
    if (fd == MARIADB_INVALID_SOCKET) return true;
    pollfd p{static_cast<int>(fd), static_cast<short>(POLLIN | POLLRDHUP), 0};
    return ::poll(&p, 1, 0) > 0;
}

bool Connection::ping() { return handle_ && mysql_ping(handle_) == 0; }

unsigned long Connection::threadId() const { return handle_ ? mysql_thread_id(handle_) : 0; }

bool Connection::usesTls() const { return handle_ && mysql_get_ssl_cipher(handle_) != nullptr; }

bool Connection::execute(std::string_view sql, std::vector<ResultSet>* results, std::uint64_t* affectedRows) {
    error_ = {};
    if (results) results->clear();
    if (affectedRows) *affectedRows = 0;
    if (!handle_) {
        setError(CR_SERVER_GONE_ERROR, "HY000", "not connected");
        return false;
    }
    if (mysql_real_query(handle_, sql.data(), static_cast<unsigned long>(sql.size())) != 0) {
        takeError();
        return false;
    }
    bool ok = true;
    for (;;) {
        MYSQL_RES* res = mysql_store_result(handle_);
        if (res) {
            if (results) {
                ResultSet rs;
                const unsigned n = mysql_num_fields(res);
                MYSQL_FIELD* fields = mysql_fetch_fields(res);
                rs.columns.reserve(n);
                for (unsigned i = 0; i < n; ++i) rs.columns.emplace_back(fields[i].name);
                rs.rows.reserve(mysql_num_rows(res));
                while (MYSQL_ROW row = mysql_fetch_row(res)) {
                    unsigned long* lengths = mysql_fetch_lengths(res);
                    Row r;
                    r.reserve(n);
                    for (unsigned i = 0; i < n; ++i)
                        r.push_back(row[i] ? Cell(std::string(row[i], lengths[i])) : Cell());
                    rs.rows.push_back(std::move(r));
                }
                results->push_back(std::move(rs));
            }
            mysql_free_result(res);
        } else if (mysql_field_count(handle_) != 0) {
            takeError();
            ok = false;
        } else if (affectedRows) {
            *affectedRows += mysql_affected_rows(handle_);
        }
        const int next = mysql_next_result(handle_);
        if (next == -1) break;
        if (next > 0) {
            takeError();
            return false;
        }
    }
    return ok;
}

bool Connection::executeBound(std::string_view sql, const std::vector<Cell>& params,
                              std::vector<ResultSet>* results, std::uint64_t* affectedRows) {
    error_ = {};
    if (results) results->clear();
    if (affectedRows) *affectedRows = 0;
    if (!handle_) {
        setError(CR_SERVER_GONE_ERROR, "HY000", "not connected");
        return false;
    }
    MYSQL_STMT* stmt = mysql_stmt_init(handle_);
    if (!stmt) {
        takeError();
        return false;
    }
    auto fail = [&] {
        setError(mysql_stmt_errno(stmt), mysql_stmt_sqlstate(stmt), mysql_stmt_error(stmt));
        mysql_stmt_close(stmt);
        return false;
    };
    if (mysql_stmt_prepare(stmt, sql.data(), static_cast<unsigned long>(sql.size())) != 0) return fail();
    if (mysql_stmt_param_count(stmt) != params.size()) {
        mysql_stmt_close(stmt);
        setError(CR_INVALID_PARAMETER_NO, "HY000", "wrong number of bound parameters");
        return false;
    }
    std::vector<MYSQL_BIND> binds(params.size());
    std::vector<unsigned long> lengths(params.size());
    std::vector<my_bool> nulls(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        std::memset(&binds[i], 0, sizeof(MYSQL_BIND));
        nulls[i] = !params[i].has_value();
        lengths[i] = params[i] ? static_cast<unsigned long>(params[i]->size()) : 0;
        binds[i].buffer_type = MYSQL_TYPE_STRING;
        binds[i].buffer = params[i] ? const_cast<char*>(params[i]->data()) : nullptr;
        binds[i].buffer_length = lengths[i];
        binds[i].length = &lengths[i];
        binds[i].is_null = &nulls[i];
    }
    if (!binds.empty() && mysql_stmt_bind_param(stmt, binds.data()) != 0) return fail();
    if (mysql_stmt_execute(stmt) != 0) return fail();
    // Fetch every result set as text.
    for (;;) {
        const unsigned n = mysql_stmt_field_count(stmt);
        if (n > 0) {
            MYSQL_RES* meta = mysql_stmt_result_metadata(stmt);
            ResultSet rs;
            MYSQL_FIELD* fields = meta ? mysql_fetch_fields(meta) : nullptr;
            for (unsigned i = 0; i < n; ++i) rs.columns.emplace_back(fields ? fields[i].name : "");
            std::vector<MYSQL_BIND> out(n);
            std::vector<unsigned long> outLen(n);
            std::vector<my_bool> outNull(n), outErr(n);
            std::vector<std::vector<char>> bufs(n, std::vector<char>(256));
            for (unsigned i = 0; i < n; ++i) {
                std::memset(&out[i], 0, sizeof(MYSQL_BIND));
                out[i].buffer_type = MYSQL_TYPE_STRING;
                out[i].buffer = bufs[i].data();
                out[i].buffer_length = bufs[i].size();
                out[i].length = &outLen[i];
                out[i].is_null = &outNull[i];
                out[i].error = &outErr[i];
            }
            if (mysql_stmt_bind_result(stmt, out.data()) != 0) {
                if (meta) mysql_free_result(meta);
                return fail();
            }
            for (;;) {
                const int rc = mysql_stmt_fetch(stmt);
                if (rc == MYSQL_NO_DATA) break;
                if (rc == 1) {
                    if (meta) mysql_free_result(meta);
                    return fail();
                }
                Row r;
                for (unsigned i = 0; i < n; ++i) {
                    if (outNull[i]) {
                        r.emplace_back();
                        continue;
                    }
                    if (outLen[i] > bufs[i].size()) {  // truncated: fetch the whole column
                        std::vector<char> big(outLen[i]);
                        MYSQL_BIND b;
                        std::memset(&b, 0, sizeof b);
                        b.buffer_type = MYSQL_TYPE_STRING;
                        b.buffer = big.data();
                        b.buffer_length = big.size();
                        unsigned long len = 0;
                        b.length = &len;
                        mysql_stmt_fetch_column(stmt, &b, i, 0);
                        r.emplace_back(std::string(big.data(), big.size()));
                    } else {
                        r.emplace_back(std::string(bufs[i].data(), outLen[i]));
                    }
                }
                rs.rows.push_back(std::move(r));
            }
            if (meta) mysql_free_result(meta);
            if (results) results->push_back(std::move(rs));
        } else if (affectedRows) {
            *affectedRows += mysql_stmt_affected_rows(stmt);
        }
        const int next = mysql_stmt_next_result(stmt);
        if (next == -1) break;
        if (next > 0) return fail();
    }
    mysql_stmt_close(stmt);
    return true;
}

std::string Connection::escape(std::string_view value) const {
    if (!handle_) return escapeLiteral(value);
    std::string out(value.size() * 2 + 1, '\0');
    const unsigned long n = mysql_real_escape_string(handle_, out.data(), value.data(),
                                                     static_cast<unsigned long>(value.size()));
    out.resize(n);
    return out;
}

std::string Connection::quote(std::string_view value) const { return "'" + escape(value) + "'"; }

std::string escapeLiteral(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 8);
    for (char c : value) {
        switch (c) {
        case '\0': out += "\\0"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        case '"': out += "\\\""; break;
        case '\032': out += "\\Z"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace gvb::db
