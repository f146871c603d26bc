/*
 * Decides what a console's identity earns against the instalaciones table, derives and fetches an
 * installation's own database account, purges the accounts of withdrawn installations and lets the
 * bank authorise a machine directly. decide reads the row by token; when the row is missing or
 * expired, it takes a named lock, purges stale rows against one fixed server time, reads the row
 * again, and then either registers a new pending row within the per-address and total limits or
 * answers from the existing row. Any machine not authorised with a bank code is answered with its
 * row's confirmation code. The helpers report database failure through *error and an empty
 * optional, kept apart from an empty result.
 */
#include "configd/Installations.h"

#include "platform/base/Db.h"

#include "platform/base/Hashes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace gvb::configd {

namespace {

// Spliced as SQL text wherever a statement needs the database server's current time.
constexpr char kNow[] = "TIMESTAMP(hoy(), ahora())";

// The wire carries single-byte (Latin-1) text; the table holds UTF-8.
std::string latin1ToUtf8(std::string_view s, std::size_t maxChars) {
    std::string out;
    // Each byte at or above 0x80 becomes the code point of the same value in two bytes, e.g. 0xE9
    // gives 0xC3 0xA9; maxChars counts input bytes, so 100 such bytes become 200 output bytes.
    for (unsigned char c : s.substr(0, maxChars)) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Fields follow the SELECT's column order in findRow.
struct Row {
    std::string identidad, codigoBan, estado, confirmacion;
    bool expired = false;   // a pending row older than the expiry, or one that gave way
};

// The outer nullopt means the query failed, with *error set; an inner empty optional means no row
// has this token. Because AND binds tighter than OR, expired is true for every 'X' row and for 'P'
// rows created more than expiryHours ago.
std::optional<std::optional<Row>> findRow(db::Connection& conn, const std::string& token, unsigned expiryHours,
                                          std::string* error) {
    std::vector<db::ResultSet> rs;
    if (!conn.execute(std::string("SELECT identidad, codigo_ban, estado, confirmacion, estado = 'X' OR estado = 'P' AND "
                                  "creado < ") + kNow + " - INTERVAL " + std::to_string(expiryHours) +
                          " HOUR FROM instalaciones WHERE token = " + conn.quote(token),
                      &rs) ||
        rs.empty()) {
        if (error) *error = conn.lastError().message;
        return std::nullopt;
    }
    // Only the first row is read.
    if (rs[0].rows.empty()) return std::optional<Row>();
    const auto& r = rs[0].rows[0];
    auto cell = [&](int i) { return r[i].value_or(std::string()); };
    // The fifth column is the boolean expression, which arrives as the text "1" when true.
    return std::optional<Row>(Row{cell(0), cell(1), cell(2), cell(3), cell(4) == "1"});
}

// For statements whose rows are not read; affected, when given, receives the affected-row count.
bool run(db::Connection& conn, const std::string& sql, std::string* error, std::uint64_t* affected = nullptr) {
    if (conn.execute(sql, nullptr, affected)) return true;
    if (error) *error = conn.lastError().message;
    return false;
}

// The first row of a statement's first result as texts (empty when there is none).
std::optional<std::vector<std::string>> firstRow(db::Connection& conn, const std::string& sql, std::string* error) {
    std::vector<db::ResultSet> rs;
    // A failed statement or one yielding no result set counts as failure; a result set without
    // rows gives an empty vector.
    if (!conn.execute(sql, &rs) || rs.empty()) {
        if (error) *error = conn.lastError().message;
        return std::nullopt;
    }
    std::vector<std::string> out;
    if (!rs[0].rows.empty())
        for (const auto& c : rs[0].rows[0]) out.push_back(c.value_or(std::string()));
    return out;
}

// The server-wide lock that serialises registrations in this database (released when the
// connection closes, at the latest).
class RegistrationLock {
public:
    explicit RegistrationLock(db::Connection& conn) : conn_(conn) {}
    ~RegistrationLock() {
        // Released only when acquire succeeded, so a lock this object never held is left alone.
        if (held_) conn_.execute("SELECT RELEASE_LOCK(CONCAT(DATABASE(), '.instalaciones'))");
    }
    bool acquire(std::string* error) {
        // Waits up to 10 seconds; any answer other than "1" (a timeout or a NULL, read as empty
        // text) leaves the lock unheld.
        const auto r = firstRow(conn_, "SELECT GET_LOCK(CONCAT(DATABASE(), '.instalaciones'), 10)", error);
        if (!r) return false;
        held_ = !r->empty() && (*r)[0] == "1";
        if (!held_ && error) *error = "the registration lock was not granted in time";
        return held_;
    }

private:
    db::Connection& conn_;
    bool held_ = false;
};

}  // namespace

std::string newConfirmationCode() {
    static constexpr char alphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";   // 32 characters
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("the random source failed");
    std::string code;
    for (int i = 0; i < 8; ++i) {
        if (i == 4) code.push_back('-');
        // The low five bits give an index from 0 to 31, so each of the 32 symbols is equally
        // likely; the result has four symbols, a dash, then four more.
        code.push_back(alphabet[bytes[i] & 31]);
    }
    return code;
}

std::optional<Decision> decide(db::Connection& conn, const exchange::IdentityFields& m, const std::string& origin,
                               const PendingLimits& limits, std::string* error) {
    const std::string token = conn.quote(m.token);
    const std::string from = conn.quote(origin.substr(0, 45));

    auto found = findRow(conn, m.token, limits.expiryHours, error);
    if (!found) return std::nullopt;
    // Constructed on every path but acquired only where the table is changed; the destructor
    // releases it when decide returns.
    RegistrationLock lock(conn);
    std::string now;   // the server's clock once, so that the statements below can use the indexes
    // An existing row that has not expired skips the lock and the purge entirely.
    if (!*found || (*found)->expired) {
        if (!lock.acquire(error)) return std::nullopt;
        const auto clock = firstRow(conn, std::string("SELECT ") + kNow, error);
        if (!clock) return std::nullopt;
        if (clock->empty() || (*clock)[0].empty()) {
            if (error) *error = "the server's clock gave no time";
            return std::nullopt;
        }
        now = "CAST(" + conn.quote((*clock)[0]) + " AS DATETIME)";
        // Expired pending rows go, and rows that gave way once their hour is over (until then they
        // count among their address's registrations); so does this machine's own row that gave way.
        if (!run(conn,
                 "DELETE FROM instalaciones WHERE estado = 'P' AND creado < " + now + " - INTERVAL " +
                     std::to_string(limits.expiryHours) + " HOUR OR estado = 'X' AND (creado < " + now +
                     " - INTERVAL 1 HOUR OR token = " + token + ")",
                 error))
            return std::nullopt;
        // The purge may have deleted this machine's own row (an 'X' row or an expired 'P' row), in
        // which case found becomes empty and a new registration follows.
        found = findRow(conn, m.token, limits.expiryHours, error);
        if (!found) return std::nullopt;
    }
    // Reaching here implies the purge branch ran, so now is always set in the statements below.
    if (!*found) {
        // pending counts every 'P' row; fromHere counts this origin's 'P' and 'X' rows created
        // within the last hour, so rows that gave way still weigh against their address.
        const auto counts = firstRow(conn,
                                     "SELECT COALESCE(SUM(estado = 'P'), 0), COALESCE(SUM(origen = " + from +
                                         " AND creado >= " + now +
                                         " - INTERVAL 1 HOUR), 0) FROM instalaciones WHERE estado IN ('P', 'X')",
                                     error);
        if (!counts) return std::nullopt;
        // A result of any other shape counts as zero.
        const unsigned long pending = counts->size() == 2 ? std::stoul((*counts)[0]) : 0;
        const unsigned long fromHere = counts->size() == 2 ? std::stoul((*counts)[1]) : 0;
        // With perAddressHour 5 and five rows from this origin in the last hour, the sixth machine
        // is refused.
        if (fromHere >= limits.perAddressHour)
            return Decision{false, std::string(kStatusRegistrationClosed), {},
                            "not registered: " + std::to_string(fromHere) + " machines registered from " + origin +
                                " in the last hour",
                            true};
        if (limits.total == 0)
            return Decision{false, std::string(kStatusRegistrationClosed), {}, "not registered: no machine may be pending",
                            true};
        // The bank's limit reached: the oldest pending machines give way ('X'), so that a flood of
        // new machines never closes registration to a real console.
        std::string gaveWay;
        // With total 100 and pending 100, LIMIT 1 demotes the oldest row (by creado, then token),
        // leaving 99 so that the new row makes 100; with pending 103 after the limit was lowered,
        // four rows go.
        if (pending >= limits.total) {
            std::uint64_t evicted = 0;
            if (!run(conn,
                     "UPDATE instalaciones SET estado = 'X', confirmacion = '' WHERE estado = 'P' ORDER BY creado, "
                     "token LIMIT " + std::to_string(pending - limits.total + 1),
                     error, &evicted))
                return std::nullopt;
            gaveWay = "; " + std::to_string(evicted) + " older pending installations gave way";
        }
        const std::string code = newConfirmationCode();
        std::uint64_t inserted = 0;
        // IGNORE makes a row already carrying this token yield zero inserted rows instead of a
        // failure.
        if (!run(conn,
                 "INSERT IGNORE INTO instalaciones (token, identidad, codigo_ban, estado, confirmacion, nombre_equipo, "
                 "ip, origen, creado, ultimo_acceso) VALUES (" + token + ", " + conn.quote(m.machine) + ", '', 'P', " +
                     conn.quote(code) + ", " + conn.quote(latin1ToUtf8(m.host, 100)) + ", " +
                     conn.quote(latin1ToUtf8(m.ip, 45)) + ", " + from + ", " + now + ", " + now + ")",
                 error, &inserted))
            return std::nullopt;
        // A newly inserted row is pending, so the machine is not authorised and receives the fresh
        // confirmation code.
        if (inserted) return Decision{false, code, {}, "new installation, pending, code " + code + gaveWay};
        // Registered by the bank's own act at the same moment: answer from its row.
        found = findRow(conn, m.token, limits.expiryHours, error);
        if (!found) return std::nullopt;
        if (!*found) {
            if (error) *error = "the installation row vanished";
            return std::nullopt;
        }
    }
    Row row = **found;
    // A token registered under another identity is refused, and the row is left untouched.
    if (row.identidad != m.machine) return Decision{false, std::string(kStatusUnrecognised), {}, "identity differs from the registered one"};

    // Only 'A' with a bank code authorises; the access time and the origin are recorded before
    // answering.
    if (row.estado == "A" && !row.codigoBan.empty()) {
        if (!run(conn, std::string("UPDATE instalaciones SET ultimo_acceso = ") + kNow + ", origen = " + from +
                           " WHERE token = " + token,
                 error))
            return std::nullopt;
        return Decision{true, std::string(exchange::kStatusValid), row.codigoBan, "authorised, bank " + row.codigoBan};
    }
    std::string set = std::string("ultimo_acceso = ") + kNow;
    // A row without a code gets a new one, and it is stored so that later exchanges show the same
    // code.
    if (row.confirmacion.empty()) {
        row.confirmacion = newConfirmationCode();
        set += ", confirmacion = " + conn.quote(row.confirmacion);
    }
    if (!run(conn, "UPDATE instalaciones SET " + set + " WHERE token = " + token, error)) return std::nullopt;
    // 'I' is reported as revoked, 'A' as authorised without a bank code, and any other state as
    // pending.
    const std::string state = row.estado == "I" ? "revoked" : row.estado == "A" ? "authorised without a bank code" : "pending";
    return Decision{false, row.confirmacion, {}, state + ", code " + row.confirmacion};
}

std::optional<Account> installationAccount(db::Connection& conn, const std::string& token, const std::string& key,
                                           std::string* error) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    // The password is HMAC-SHA256 over this text under key, so the same token and key always give
    // the same password.
    const std::string message = "cuenta de la instalacion:" + token;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &macLength)) {
        if (error) *error = "the account's password could not be derived";
        return std::nullopt;
    }
    Account account;
    account.password = toHex(std::string_view(reinterpret_cast<const char*>(mac), macLength));
    // The raw MAC is wiped once its hex form exists; the password itself stays in account.
    OPENSSL_cleanse(mac, sizeof mac);
    std::vector<db::ResultSet> rs;
    // Token and password are passed as bound parameters. The procedure must return a first column
    // of exactly kAccountNameLength characters, or the call fails.
    if (!conn.executeBound("CALL b_instalacion_cuenta(?, ?)", {token, account.password}, &rs)) {
        if (error) *error = conn.lastError().message;
        return std::nullopt;
    }
    if (rs.empty() || rs[0].rows.empty() || rs[0].rows[0].empty() ||
        rs[0].rows[0][0].value_or("").size() != kAccountNameLength) {
        if (error) *error = "b_instalacion_cuenta named no account";
        return std::nullopt;
    }
    account.user = *rs[0].rows[0][0];
    return account;
}

bool dropAccountsOfWithdrawn(db::Connection& conn, int* dropped, std::string* error) {
    const auto row = firstRow(conn, "CALL b_instalacion_cuentas_depura()", error);
    if (!row) return false;
    // An empty result counts as zero dropped; atoi also yields 0 for non-numeric text.
    if (dropped) *dropped = row->empty() ? 0 : std::atoi(row->at(0).c_str());
    return true;
}

// Does not take the registration lock. On an existing token, only identity, bank code, state, host
// and ip are replaced, so the row keeps its confirmacion, creado and origen.
bool authorise(db::Connection& conn, const exchange::IdentityFields& m, const std::string& bank, std::string* error) {
    if (bank.empty() || bank.size() > 10) {
        if (error) *error = "the bank code must have 1 to 10 characters";
        return false;
    }
    const std::string host = conn.quote(latin1ToUtf8(m.host, 100));
    const std::string ip = conn.quote(latin1ToUtf8(m.ip, 45));
    return run(conn,
               "INSERT INTO instalaciones (token, identidad, codigo_ban, estado, confirmacion, nombre_equipo, ip, "
               "creado) VALUES (" + conn.quote(m.token) + ", " + conn.quote(m.machine) + ", " + conn.quote(bank) +
                   ", 'A', '', " + host + ", " + ip + ", " + kNow +
                   ") ON DUPLICATE KEY UPDATE identidad = VALUES(identidad), codigo_ban = VALUES(codigo_ban), "
                   "estado = 'A', nombre_equipo = VALUES(nombre_equipo), ip = VALUES(ip)",
               error);
}

}  // namespace gvb::configd
