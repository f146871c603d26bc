#include "configd/Installations.h"

#include "platform/base/Db.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace gvb::configd {

namespace {

constexpr char kNow[] = "TIMESTAMP(hoy(), ahora())";

// The wire carries single-byte (Latin-1) text; the table holds UTF-8.
std::string latin1ToUtf8(std::string_view s, std::size_t maxChars) {
    std::string out;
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

struct Row {
    std::string identidad, codigoBan, estado, confirmacion;
};

std::optional<std::optional<Row>> findRow(db::Connection& conn, const std::string& token, std::string* error) {
    std::vector<db::ResultSet> rs;
    if (!conn.execute("SELECT identidad, codigo_ban, estado, confirmacion FROM instalaciones WHERE token = " +
                          conn.quote(token),
                      &rs) ||
        rs.empty()) {
        if (error) *error = conn.lastError().message;
        return std::nullopt;
    }
    if (rs[0].rows.empty()) return std::optional<Row>();
    const auto& r = rs[0].rows[0];
    auto cell = [&](int i) { return r[i].value_or(std::string()); };
    return std::optional<Row>(Row{cell(0), cell(1), cell(2), cell(3)});
}

bool run(db::Connection& conn, const std::string& sql, std::string* error, std::uint64_t* affected = nullptr) {
    if (conn.execute(sql, nullptr, affected)) return true;
    if (error) *error = conn.lastError().message;
    return false;
}

}  // namespace

std::string newConfirmationCode() {
    static constexpr char alphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";   // 32 characters
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("the random source failed");
    std::string code;
    for (int i = 0; i < 8; ++i) {
        if (i == 4) code.push_back('-');
        code.push_back(alphabet[bytes[i] & 31]);
    }
    return code;
}

std::optional<Decision> decide(db::Connection& conn, const exchange::IdentityFields& m, std::string* error) {
    const std::string token = conn.quote(m.token);
    const std::string host = conn.quote(latin1ToUtf8(m.host, 100));
    const std::string ip = conn.quote(latin1ToUtf8(m.ip, 45));

    auto found = findRow(conn, m.token, error);
    if (!found) return std::nullopt;
    if (!*found) {
        const std::string code = newConfirmationCode();
        std::uint64_t inserted = 0;
        if (!run(conn,
                 "INSERT IGNORE INTO instalaciones (token, identidad, codigo_ban, estado, confirmacion, nombre_equipo, "
                 "ip, creado, ultimo_acceso) VALUES (" + token + ", " + conn.quote(m.machine) + ", '', 'P', " +
                     conn.quote(code) + ", " + host + ", " + ip + ", " + kNow + ", " + kNow + ")",
                 error, &inserted))
            return std::nullopt;
        if (inserted) return Decision{false, code, {}, "new installation, pending, code " + code};
        // Registered by a session running at the same moment: answer from its row.
        found = findRow(conn, m.token, error);
        if (!found) return std::nullopt;
        if (!*found) {
            if (error) *error = "the installation row vanished";
            return std::nullopt;
        }
    }
    Row row = **found;
    if (row.identidad != m.machine) return Decision{false, std::string(kStatusUnrecognised), {}, "identity differs from the registered one"};

    if (row.estado == "A" && !row.codigoBan.empty()) {
        if (!run(conn, std::string("UPDATE instalaciones SET ultimo_acceso = ") + kNow + ", ip = " + ip +
                           ", nombre_equipo = " + host + " WHERE token = " + token,
                 error))
            return std::nullopt;
        return Decision{true, std::string(exchange::kStatusValid), row.codigoBan, "authorised, bank " + row.codigoBan};
    }
    std::string set = std::string("ultimo_acceso = ") + kNow;
    if (row.confirmacion.empty()) {
        row.confirmacion = newConfirmationCode();
        set += ", confirmacion = " + conn.quote(row.confirmacion);
    }
    if (!run(conn, "UPDATE instalaciones SET " + set + " WHERE token = " + token, error)) return std::nullopt;
    const std::string state = row.estado == "I" ? "revoked" : row.estado == "A" ? "authorised without a bank code" : "pending";
    return Decision{false, row.confirmacion, {}, state + ", code " + row.confirmacion};
}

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
