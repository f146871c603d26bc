/*
 * Reads configd.ini into a ServerSettings, starting from the struct's defaults. Reader wraps
 * QSettings and keeps only the first problem it meets, so one bad key yields one message while
 * reading continues to the end. Some limits take their defaults and bounds from values read just
 * before them, so the order of the reads matters. Only after every key is read is the error
 * returned, prefixed with the path. The caller also gets at most one file warning, plus a note
 * when the sweep period was shortened.
 */
#include "configd/ServerSettings.h"

#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

#include <algorithm>

namespace gvb::configd {

namespace {

// 128 bits as hexadecimal digits.
constexpr std::size_t kStrongSuffixLength = 32;
constexpr std::size_t kMinAccountKeyLength = 32;

// Wraps the open QSettings and collects the first failure in error; text and number return a
// usable value even after a failure, so the caller reads on without checking each key.
struct Reader {
    QSettings& ini;
    std::string error;

    std::string text(const char* key, bool required = false) {
        const QVariant v = ini.value(key);
        // QSettings splits an unquoted value at commas into a list, so a list here means the value
        // needs quotes; it is reported instead of being joined or cut.
        if (v.typeId() == QMetaType::QStringList) {
            fail(std::string(key) + " holds a comma: write the value in double quotes");
            return {};
        }
        std::string s = v.toString().toStdString();
        if (required && s.empty()) fail(std::string(key) + " is missing");
        return s;
    }
    unsigned number(const char* key, unsigned fallback, unsigned min, unsigned max) {
        const QVariant v = ini.value(key);
        // An absent key quietly takes the fallback; a present but unparsable or out-of-range value
        // also returns the fallback, but records an error.
        if (!v.isValid()) return fallback;
        bool ok = false;
        const unsigned n = v.toUInt(&ok);
        if (!ok || n < min || n > max) {
            fail(std::string(key) + " must be a number from " + std::to_string(min) + " to " + std::to_string(max));
            return fallback;
        }
        return n;
    }
    void fail(std::string why) {
        // Later failures are dropped, so the message names the earliest bad key in reading order.
        if (error.empty()) error = std::move(why);
    }
};

}  // namespace

std::optional<ServerSettings> loadServerSettings(const std::string& path, std::string* error, std::string* warning) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo::exists(file)) {
        if (error) *error = path + " is missing";
        return std::nullopt;
    }
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        if (error) *error = path + " cannot be read";
        return std::nullopt;
    }
    Reader r{ini, {}};
    ServerSettings s;
    s.listenAddress = r.text("listen/address");
    // An empty or absent address falls back to loopback.
    if (s.listenAddress.empty()) s.listenAddress = "127.0.0.1";
    s.listenPort = r.number("listen/port", 3366, 0, 65535);
    s.timeoutMs = static_cast<int>(r.number("limits/timeout_ms", 10000, 50, 600000));
    // The default follows timeout_ms: with timeout_ms=2000 the default is 2000, not 5000. An
    // explicit value is bounded only by 50..600000.
    s.firstLineMs = static_cast<int>(r.number("limits/first_line_ms", std::min(5000, s.timeoutMs), 50, 600000));
    s.maxClients = r.number("limits/max_clients", s.maxClients, 1, 1024);
    // Both the default and the upper bound follow max_clients: with max_clients=2 the default
    // becomes 2 and a value of 3 is refused.
    s.maxPerAddress = r.number("limits/max_per_address", std::min(s.maxPerAddress, s.maxClients), 1, s.maxClients);
    s.maxConnections = r.number("limits/max_connections", s.maxConnections, 1, 60000);
    s.maxConnectionsPerAddress = r.number("limits/max_connections_per_address",
                                          std::min(s.maxConnectionsPerAddress, s.maxConnections), 1, s.maxConnections);
    // Zero is accepted for both pending limits.
    s.pending.perAddressHour = r.number("limits/pending_per_address_hour", s.pending.perAddressHour, 0, 100000);
    s.pending.total = r.number("limits/pending_max", s.pending.total, 0, 1000000);
    s.pending.expiryHours = r.number("limits/pending_expiry_hours", s.pending.expiryHours, 1, 24 * 365);

    s.database.host = r.text("database/host", true);
    s.database.port = r.number("database/port", 3306, 1, 65535);
    s.database.user = r.text("database/user", true);
    // The password is the only database key that may be absent.
    s.database.password = r.text("database/password");
    s.database.database = r.text("database/name", true);
    s.database.caFile = r.text("database/ca_file", true);
    // TLS and no compression are fixed here, whatever the file says.
    s.database.tls = true;
    s.database.compress = false;
    const unsigned dbTimeout = r.number("database/timeout_s", 10, 1, 600);
    // One timeout_s value serves for connecting, reading and writing.
    s.database.connectTimeout = s.database.readTimeout = s.database.writeTimeout = dbTimeout;

    s.accountKey = r.text("account/key", true);
    // The length check runs only when a key is present, because a missing key has already failed
    // as required.
    if (!s.accountKey.empty() && s.accountKey.size() < kMinAccountKeyLength)
        r.fail("account/key must have at least " + std::to_string(kMinAccountKeyLength) + " characters");
    s.accountDatabase = r.text("account/database", true);
    // A database name holding the exchange's record separator is refused.
    if (s.accountDatabase.find(exchange::kRecordSeparator) != std::string::npos)
        r.fail("account/database must not contain \":::\"");
    // A withdrawal takes effect within 15 seconds: a longer period, which older settings files give, is
    // shortened to 15 with a word at start-up rather than refused.
    s.sweepSeconds = r.number("account/sweep_s", s.sweepSeconds, 1, 86400);
    std::string shortened;
    // For example, sweep_s=60 becomes 15, and the note travels out through warning, not error.
    if (s.sweepSeconds > 15) {
        shortened = path + ": account/sweep_s=" + std::to_string(s.sweepSeconds) + " is longer than 15 seconds; 15 is used";
        s.sweepSeconds = 15;
    }

    s.secrets.secret = r.text("exchange/secret");
    s.secrets.suffix = r.text("exchange/suffix");
    // Secrets are checked only when everything before them was fine, so the reported error stays
    // the first one.
    if (r.error.empty())
        if (auto why = exchange::checkSecrets(s.secrets); !why.empty()) r.fail("[exchange]: " + why);

    if (!r.error.empty()) {
        if (error) *error = path + ": " + r.error;
        return std::nullopt;
    }
    struct stat st{};
    // Any group or other permission bit counts, so mode 0640 warns. Because of the else, a short
    // suffix is mentioned only when the file's permissions gave no warning.
    if (warning && ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)))
        *warning = path + " holds passwords and other users can read it (chmod 600)";
    else if (warning && s.secrets.suffix.size() < kStrongSuffixLength)
        *warning = path + ": the [exchange] suffix is short; a new one of 32 random hexadecimal digits (in "
                          "every console's console.ini too) makes the confirmation hard to forge";
    // The sweep note is appended on a new line after any earlier warning, or stands alone.
    if (warning && !shortened.empty()) *warning = warning->empty() ? shortened : *warning + "\n" + shortened;
    return s;
}

}  // namespace gvb::configd
