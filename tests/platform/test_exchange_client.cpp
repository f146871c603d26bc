// The console's client of the configuration exchange against a scripted service on loopback: a
// correct service, and services that misbehave in each way the console must survive.
#include "platform/base/ExchangeClient.h"
#include "platform/base/Hashes.h"
#include "platform/base/LineSocket.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <thread>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace gvb;
using namespace gvb::exchange;

namespace {

const Secrets kSecrets{"a-deployment-secret-of-some-length", "Sufijo-9c"};

enum class Fault {
    None, FiveParts, EmptyChallenge, BadLength, BadBase64, ThreeParts, LongLine, CloseAtStart,
    CloseAfterProof, Silent, WrongConfirmation, TamperedReply, OtherSecret, GarbageReply,
};

// A challenge line of the given parts, lengthened until it passes the length test.
std::string challengeOf(std::vector<std::string> parts) {
    for (;;) {
        std::string joined;
        for (const auto& p : parts) joined += (joined.empty() ? "" : ";") + p;
        std::string line = base64Encode(joined, false);
        if (challengeLengthOk(line.size())) return line;
        parts.back() += "x";
    }
}

// One session of a service that follows the protocol except for the fault it is given.
class ScriptedService {
public:
    // listenTcp is given port 0, so the system picks a free loopback port and writes it to port_.
    // The serving thread starts here, so a client can connect as soon as the object exists.
    explicit ScriptedService(Fault fault) : fault_(fault) {
        std::string error;
        fd_ = net::listenTcp("127.0.0.1", 0, &port_, &error);
        EXPECT_GE(fd_, 0) << error;
        thread_ = std::thread([this] { serve(); });
    }
    // The join comes before closing the listening descriptor, so serve() never polls or accepts on
    // a closed socket. Destruction waits for the session to end, which takes at most the 5000 ms
    // poll plus the read timeouts.
    ~ScriptedService() {
        thread_.join();
        ::close(fd_);
    }
    unsigned port() const { return port_; }
    // Set only after the client's identity lines parse, and before the reply is sent. So once
    // run() has returned with a record, the test can read it whole.
    IdentityFields received;

private:
    void serve() {
        pollfd p{fd_, POLLIN, 0};
        // With no connection within 5000 ms the session is skipped, which keeps the destructor's
        // join from hanging when a test never runs a client.
        if (::poll(&p, 1, 5000) != 1) return;
        net::LineSocket s(::accept(fd_, nullptr, nullptr));
        auto send = [&](const std::string& line) { s.writeAll(line + "\r\n", 2000); };
        // The faults below alter a valid challenge. BadLength appends four characters, and
        // BadBase64 puts '!', which is not in the base64 alphabet, at index 5. LongLine goes past
        // kMaxLineLength by 4.
        std::string challenge = makeChallenge();
        switch (fault_) {
        case Fault::CloseAtStart: return;
        case Fault::Silent: std::this_thread::sleep_for(std::chrono::milliseconds(600)); return;
        case Fault::EmptyChallenge: challenge.clear(); break;
        case Fault::BadLength: challenge += "AAAA"; break;
        case Fault::BadBase64: challenge[5] = '!'; break;
        case Fault::ThreeParts: challenge = challengeOf({"uno", "dos", "tres"}); break;
        case Fault::FiveParts: challenge = challengeOf({"uno", "dos", "tres", "cuatro", "cinco"}); break;
        case Fault::LongLine: challenge = std::string(kMaxLineLength + 4, 'A'); break;
        default: break;
        }
        send(challenge);
        std::string proof, line, text;
        // Any read result other than a whole line ends the session quietly. This is how the
        // service reacts when the client drops the connection after rejecting a challenge.
        if (s.readLine(proof, 2000, kMaxLineLength) != net::LineSocket::Read::Line) return;
        // checkProof yields the mix that later keys the record. An ASSERT in this void function
        // returns from serve() when the proof does not answer the challenge.
        auto mix = checkProof(proof, base64Decode(challenge).value_or(""));
        ASSERT_TRUE(mix) << "the client's proof line must answer the challenge";
        if (fault_ == Fault::CloseAfterProof) return;
        // WrongConfirmation confirms with another suffix. The client must then stop before asking
        // for its identity fields, which is why that case expects identitySent false.
        send(confirmationOf(proof, fault_ == Fault::WrongConfirmation ? "Otro-9999" : kSecrets.suffix));
        // Lines are joined without separators until isLastIdentityLine marks the end.
        // parseIdentity then reads the whole text.
        do {
            if (s.readLine(line, 2000, kMaxLineLength) != net::LineSocket::Read::Line) return;
            text += line;
        } while (!isLastIdentityLine(line));
        auto fields = parseIdentity(text);
        ASSERT_TRUE(fields);
        received = *fields;
        const std::string secret = fault_ == Fault::OtherSecret ? "another-secret-of-some-length" : kSecrets.secret;
        // The record ends with the token the client sent, so the first test can match it against
        // machine().token. OtherSecret keys the record with a different secret, so the client
        // cannot open it.
        const auto e = *encryptRecord("usr:::pw:::banca:::VALIDO:::0001:::" + fields->token, recordKey(*mix, secret));
        std::string reply = wrapLayers(e);
        if (fault_ == Fault::TamperedReply) {
            // Correct layers around an altered ciphertext: the check pairs no longer match.
            std::string altered = e;
            // Flipping between 'Q' and 'R' always changes the character at index 20.
            altered[20] = altered[20] == 'Q' ? 'R' : 'Q';
            const std::string m = HashStringHex(e, false);
            reply = altered;
            // The pass for k takes hex pair k of the original ciphertext's hash. Pair 0 ends up
            // innermost and the last pair outermost, so every layer looks right and only the
            // ciphertext differs.
            for (int k = 0; k < kReplyLayers; ++k) reply = base64Encode(m.substr(2 * k, 2) + reply, false);
        }
        if (fault_ == Fault::GarbageReply) reply = "bm90IGEgcmVwbHk=";
        send(reply);
    }

    Fault fault_;
    int fd_ = -1;
    unsigned port_ = 0;
    std::thread thread_;
};

// Returns the same values at every call, so tests compare what the service received against a
// fresh call.
IdentityFields machine() {
    return {HashStringHex("this machine", true), "10.1.2.3", "caja-01", "abcdefghijklmnopqrstuvwxyzABCDEF=", "05/03/2026",
            "09:15:00"};
}

// fieldsAsked becomes true only when the client asks for its identity fields. The misbehaviour
// test uses it to check that this happens only after a correct confirmation.
ExchangeOutcome runAgainst(ScriptedService& service, int timeoutMs = 2000, bool* fieldsAsked = nullptr) {
    ExchangeClient client({kSecrets, service.port(), timeoutMs});
    client.setFieldsSource([fieldsAsked](std::string*) -> std::optional<IdentityFields> {
        if (fieldsAsked) *fieldsAsked = true;
        return machine();
    });
    return client.run("127.0.0.1");
}

}  // namespace

TEST(ExchangeClient, CorrectServiceYieldsTheRecordAndReceivesTheIdentity) {
    // Five parts succeed while three parts fail with Silent, so a challenge with more parts is
    // accepted but not one with fewer.
    for (Fault f : {Fault::None, Fault::FiveParts}) {
        ScriptedService service(f);
        const auto out = runAgainst(service);
        ASSERT_TRUE(out.ok()) << out.detail;
        EXPECT_EQ(out.record, "usr:::pw:::banca:::VALIDO:::0001:::" + machine().token);
        const IdentityFields sent = machine();
        EXPECT_EQ(service.received.machine, sent.machine);
        EXPECT_EQ(service.received.ip, sent.ip);
        EXPECT_EQ(service.received.host, sent.host);
        EXPECT_EQ(service.received.token, sent.token);
        EXPECT_EQ(service.received.date, sent.date);
        EXPECT_EQ(service.received.time, sent.time);
    }
}

TEST(ExchangeClient, EveryMisbehaviourEndsWithTheRightFailure) {
    struct Case {
        Fault fault;
        ExchangeFailure failure;
        const char* message;
        bool identitySent;
    };
    // Faults up to and including CloseAfterProof fail with Silent and an empty message. Only the
    // faults that come after a valid confirmation show a message to the user and reach the
    // identity step.
    const Case cases[] = {
        {Fault::EmptyChallenge, ExchangeFailure::Silent, "", false},
        {Fault::BadLength, ExchangeFailure::Silent, "", false},
        {Fault::BadBase64, ExchangeFailure::Silent, "", false},
        {Fault::ThreeParts, ExchangeFailure::Silent, "", false},
        {Fault::LongLine, ExchangeFailure::Silent, "", false},
        {Fault::CloseAtStart, ExchangeFailure::Silent, "", false},
        {Fault::CloseAfterProof, ExchangeFailure::Silent, "", false},
        {Fault::WrongConfirmation, ExchangeFailure::Verification, "Error en verificacion", false},
        {Fault::TamperedReply, ExchangeFailure::Record, "Error durante la conexion 3", true},
        {Fault::OtherSecret, ExchangeFailure::Record, "Error durante la conexion 3", true},
        {Fault::GarbageReply, ExchangeFailure::Record, "Error durante la conexion 3", true},
    };
    for (const auto& c : cases) {
        // The trace shows the fault as its integer position in the enum.
        SCOPED_TRACE(static_cast<int>(c.fault));
        ScriptedService service(c.fault);
        bool asked = false;
        const auto out = runAgainst(service, 2000, &asked);
        EXPECT_EQ(out.failure, c.failure) << out.detail;
        EXPECT_EQ(out.message, c.message);
        EXPECT_TRUE(out.record.empty());
        EXPECT_EQ(asked, c.identitySent);   // the identity goes only to a service that proved itself
    }
}

TEST(ExchangeClient, SilentServiceTimesOutAndNoServiceCannotBeContacted) {
    {
        ScriptedService service(Fault::Silent);
        // The silent service holds the connection for 600 ms. A 200 ms client timeout therefore
        // expires first, and the destructor then waits out the rest of the sleep.
        const auto out = runAgainst(service, 200);
        EXPECT_EQ(out.failure, ExchangeFailure::Timeout);
        EXPECT_EQ(out.message, "");
    }
    unsigned port = 0;
    const int fd = net::listenTcp("127.0.0.1", 0, &port, nullptr);
    ::close(fd);   // nothing listens there any more
    ExchangeClient client({kSecrets, port, 2000});
    // An empty host also ends in Connect with the same message.
    for (const char* host : {"127.0.0.1", ""}) {
        const auto out = client.run(host);
        EXPECT_EQ(out.failure, ExchangeFailure::Connect) << host;
        EXPECT_EQ(out.message, "No es posible contactar al servidor");
    }
}

TEST(ExchangeClient, SettingsComeFromConsoleIniWithoutBuiltInSecrets) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/console.ini";
    std::string error;
    // With no file at the path yet, loading fails and the error contains "missing".
    EXPECT_FALSE(loadExchangeSettings(path, &error));
    EXPECT_NE(error.find("missing"), std::string::npos);

    struct Case {
        const char* ini;
        const char* error;   // "" when the settings load
    };
    // An unquoted comma in the secret is rejected, with an error that mentions double quotes. A
    // quoted secret keeps its comma and semicolon and loses the quotes. Port 0 and a negative
    // timeout are refused.
    const Case cases[] = {
        {"[exchange]\nsuffix=Sufijo-9c\n", "secret is missing"},
        {"[exchange]\nsecret=a-deployment-secret\n", "suffix is missing"},
        {"[exchange]\nsecret=a-deployment,secret\nsuffix=Sufijo-9c\n", "double quotes"},
        {"[exchange]\nsecret=a-deployment-secret\nsuffix=Sufijo-9c\nport=0\n", "port"},
        {"[exchange]\nsecret=a-deployment-secret\nsuffix=Sufijo-9c\ntimeout_ms=-5\n", "timeout_ms"},
        {"[exchange]\nsecret=\"a-deployment,secret;x\"\nsuffix=Sufijo-9c\n", ""},
    };
    for (const auto& c : cases) {
        // Truncating on each pass means every case sees only its own settings text.
        std::ofstream(path, std::ios::trunc) << c.ini;
        error.clear();
        const auto s = loadExchangeSettings(path, &error);
        if (*c.error) {
            EXPECT_FALSE(s) << c.ini;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(error.find("a-deployment"), std::string::npos) << "the error must not show the secret";
        } else {
            ASSERT_TRUE(s) << error;
            EXPECT_EQ(s->secrets.secret, "a-deployment,secret;x");
            // With no port or timeout_ms in the file, the defaults are 3366 and 15000 ms.
            EXPECT_EQ(s->port, 3366u);
            EXPECT_EQ(s->timeoutMs, 15000);
        }
    }
    // A client built without usable secrets fails before contacting anyone.
    ExchangeClient client({{"", "Sufijo-9c"}, 1, 100});
    const auto out = client.run("127.0.0.1");
    // An empty secret is caught when the exchange starts, so the given port and timeout are never
    // used.
    EXPECT_EQ(out.failure, ExchangeFailure::Settings);
    EXPECT_EQ(out.message, "Error de configuracion");
}
