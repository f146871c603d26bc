/*
 * Runs the client side of the configuration exchange over one line socket, using the pure
 * functions of the exchange namespace. Settings come from an INI file and the identity fields from
 * the machine and security.dat. run steps through challenge, proof, confirmation, identity and
 * reply in that fixed order, and each step depends on the one before. Every exit yields an
 * ExchangeOutcome built by failure(), which pairs the failure kind with a user-facing message, and
 * exceptions inside the exchange become Silent failures. The identity source is the callable
 * fields_, which by default reads the working directory at the moment it is called.
 */
#include "platform/base/ExchangeClient.h"

#include "platform/base/LineSocket.h"
#include "platform/base/MachineIdentity.h"

#include <QFileInfo>
#include <QSettings>

#include <openssl/crypto.h>

#include <ctime>
#include <exception>
#include <unistd.h>

namespace gvb {

namespace {

// One value of the INI file as text; a value QSettings read as a list (it held a comma) is refused.
std::optional<std::string> iniText(const QSettings& ini, const char* key, std::string* error) {
    // A missing key yields an empty string rather than an error, which leaves checkSecrets to
    // report it.
    const QVariant v = ini.value(key);
    if (!v.isValid()) return std::string();
    if (v.typeId() == QMetaType::QStringList) {
        if (error) *error = std::string(key) + " holds a comma: write the value in double quotes";
        return std::nullopt;
    }
    return v.toString().toStdString();
}

ExchangeOutcome failure(ExchangeFailure kind, std::string detail) {
    ExchangeOutcome o;
    o.failure = kind;
    o.detail = std::move(detail);
    // Timeout, Silent and any other kind fall to default and keep an empty message; only detail
    // describes them.
    switch (kind) {
    case ExchangeFailure::Settings: o.message = "Error de configuracion"; break;
    case ExchangeFailure::Connect: o.message = "No es posible contactar al servidor"; break;
    case ExchangeFailure::Verification: o.message = "Error en verificacion"; break;
    case ExchangeFailure::Record: o.message = "Error durante la conexion 3"; break;
    default: break;
    }
    return o;
}

ExchangeOutcome readFailure(net::LineSocket::Read r, const char* what) {
    // Timeout maps to Timeout, and every other result that is not a line maps to Silent.
    return failure(r == net::LineSocket::Read::Timeout ? ExchangeFailure::Timeout : ExchangeFailure::Silent,
                   std::string(what) + ": " + net::describe(r));
}

}  // namespace

std::optional<ExchangeSettings> loadExchangeSettings(const std::string& iniPath, std::string* error) {
    if (!QFileInfo::exists(QString::fromStdString(iniPath))) {
        if (error) *error = iniPath + " is missing";
        return std::nullopt;
    }
    QSettings ini(QString::fromStdString(iniPath), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        if (error) *error = iniPath + " cannot be read";
        return std::nullopt;
    }
    ExchangeSettings s;
    // Both keys are read before either result is checked, so when both hold a comma, error names
    // the second.
    auto secret = iniText(ini, "exchange/secret", error);
    auto suffix = iniText(ini, "exchange/suffix", error);
    if (!secret || !suffix) return std::nullopt;
    s.secrets = {*secret, *suffix};
    if (const auto why = exchange::checkSecrets(s.secrets); !why.empty()) {
        if (error) *error = iniPath + ": " + why;
        return std::nullopt;
    }
    bool ok = true;
    // Missing keys default to port 3366 and 15000 ms. A value that is not a number sets ok to
    // false and is refused.
    const unsigned port = ini.value("exchange/port", 3366).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        if (error) *error = iniPath + ": exchange/port is not a port number";
        return std::nullopt;
    }
    s.port = port;
    const int timeout = ini.value("exchange/timeout_ms", 15000).toInt(&ok);
    if (!ok || timeout <= 0) {
        if (error) *error = iniPath + ": exchange/timeout_ms must be a positive number of milliseconds";
        return std::nullopt;
    }
    s.timeoutMs = timeout;
    return s;
}

std::optional<exchange::IdentityFields> collectMachineFields(const std::string& workDir, std::string* error) {
    // The token comes first, so an unreadable or undecodable security.dat stops collection before
    // any hardware or network query.
    auto token = exchange::GetValida(workDir, error);
    if (!token) return std::nullopt;
    exchange::IdentityFields f;
    f.machine = exchange::machineIdentity(VolumeSerialDigest(workDir), GetInfoBiosSerials());
    f.ip = LocalIPv4();
    f.host = LocalHostName();
    f.token = *token;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned tm. The 16-byte buffers hold "dd/mm/yyyy" (10 characters)
    // and "hh:mm:ss" (8) with room to spare.
    localtime_r(&now, &local);
    char date[16], time[16];
    std::strftime(date, sizeof date, "%d/%m/%Y", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    f.date = date;
    f.time = time;
    return f;
}

ExchangeClient::ExchangeClient(ExchangeSettings settings) : settings_(std::move(settings)) {
    fields_ = [](std::string* error) -> std::optional<exchange::IdentityFields> {
        char cwd[4096];
        // getcwd fails when the path does not fit in 4096 bytes, and a fixed error text is
        // reported instead.
        if (!::getcwd(cwd, sizeof cwd)) {
            if (error) *error = "the working directory cannot be read";
            return std::nullopt;
        }
        return collectMachineFields(cwd, error);
    };
}

ExchangeOutcome ExchangeClient::run(const std::string& host) {
    using namespace exchange;
    using Read = net::LineSocket::Read;
    // Secrets are checked again, because the settings passed to the constructor need not come from
    // loadExchangeSettings.
    if (const auto why = checkSecrets(settings_.secrets); !why.empty()) return failure(ExchangeFailure::Settings, why);

    net::LineSocket sock;   // closed on every way out
    std::string error;
    if (!sock.connect(host, settings_.port, settings_.timeoutMs, &error))
        return failure(ExchangeFailure::Connect, error);
    // The same limit applies to each read and write separately, not to the whole exchange.
    const int timeout = settings_.timeoutMs;
    try {
        // Challenge.
        std::string challenge;
        if (auto r = sock.readLine(challenge, timeout, kMaxLineLength); r != Read::Line)
            return readFailure(r, "challenge");
        // The length test runs before decoding, so a line of the wrong length is refused without
        // further work.
        if (challenge.empty() || !challengeLengthOk(challenge.size()))
            return failure(ExchangeFailure::Silent, "the challenge has the wrong length");
        const auto decoded = base64Decode(challenge);
        if (!decoded) return failure(ExchangeFailure::Silent, "the challenge is not Base64");
        const unsigned selector = drawSelector();
        auto mix = newHash(*decoded, selector);
        if (!mix) return failure(ExchangeFailure::Silent, "the challenge has fewer than four parts");

        // Proof and confirmation.
        const std::string proof = proofLine(*mix, selector);
        if (!sock.writeAll(proof + "\r\n", timeout)) return failure(ExchangeFailure::Silent, "the proof could not be sent");
        // K is derived right after the proof is sent, and the mix is wiped at once, leaving only
        // the key.
        std::string key = recordKey(*mix, settings_.secrets.secret);
        OPENSSL_cleanse(mix->data(), mix->size());
        std::string confirmation;
        if (auto r = sock.readLine(confirmation, timeout, kMaxLineLength); r != Read::Line)
            return readFailure(r, "confirmation");
        // The confirmation is compared in constant time before the identity is sent, so the
        // identity goes only to a peer whose line matches the proof and the suffix.
        const std::string expected = confirmationOf(proof, settings_.secrets.suffix);
        if (confirmation.size() != expected.size() ||
            CRYPTO_memcmp(confirmation.data(), expected.data(), expected.size()) != 0)
            return failure(ExchangeFailure::Verification, "the service's confirmation does not match");

        // Identity.
        auto fields = fields_ ? fields_(&error) : std::nullopt;
        if (!fields) return failure(ExchangeFailure::Silent, "machine identity: " + error);
        // identityText breaks its lines with CR LF, and the extra CR LF ends the identity with the
        // short or empty last line the service waits for.
        if (!sock.writeAll(identityText(*fields) + "\r\n", timeout))
            return failure(ExchangeFailure::Silent, "the identity could not be sent");

        // Reply.
        std::string reply;
        if (auto r = sock.readLine(reply, timeout, kMaxLineLength); r != Read::Line) return readFailure(r, "reply");
        // The socket is closed once the reply has arrived, because peeling and decrypting need no
        // connection.
        sock.close();
        const auto ciphertext = peelLayers(reply);
        if (!ciphertext) return failure(ExchangeFailure::Record, "the reply failed its check layers");
        auto record = decryptRecord(*ciphertext, key);
        // The key is wiped whether or not decryption succeeded.
        OPENSSL_cleanse(key.data(), key.size());
        if (!record) return failure(ExchangeFailure::Record, "the record does not decrypt");
        ExchangeOutcome ok;
        ok.record = std::move(*record);
        return ok;
    } catch (const std::exception& e) {
        // Exceptions, such as the random source failing inside drawSelector, end here as Silent
        // failures with the exception text as detail.
        return failure(ExchangeFailure::Silent, e.what());
    }
}

}  // namespace gvb
