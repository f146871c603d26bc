// The rules of the configuration exchange that both sides share: the Base64 line codec, digests,
// the mix and proof line, the check layers around the reply, the record cipher, the identity the
// console sends, the account record and the machine token file.
#include "platform/base/Exchange.h"
#include "platform/base/Hashes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace gvb;
using namespace gvb::exchange;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every CR LF-terminated line of an encoding has 76 characters, except the last one.
void expectLineShape(const std::string& text) {
    std::size_t from = 0;
    while (from < text.size()) {
        const auto crlf = text.find("\r\n", from);
        if (crlf == std::string::npos) {
            EXPECT_LT(text.size() - from, kBase64LineLength);
            return;
        }
        EXPECT_EQ(crlf - from, kBase64LineLength) << "line at " << from;
        from = crlf + 2;
    }
}

}  // namespace

TEST(ExchangeDigests, KnownValuesAndStreamsInBlocks) {
    EXPECT_EQ(HashStringHex("abc", false), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(HashStringHex("abc", true), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(HashStringHex("", false), "d41d8cd98f00b204e9800998ecf8427e");
    // Latin-1 bytes are hashed as single bytes (é = 0xE9).
    EXPECT_EQ(HashStringHex("\xE9", false), HashStringHex(std::string(1, '\xE9'), false));
    // A text longer than two blocks gives the same digest as a stream as as a string.
    std::string big(25000, 'x');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    std::istringstream in(big);
    EXPECT_EQ(HashStreamHex(in, true), HashStringHex(big, true));
}

TEST(ExchangeBase64, LineBreaksAfterEvery76CharactersIncludingAFullLastLine) {
    struct Case {
        std::size_t bytes;
        std::string tail;   // what the encoding ends with
        std::size_t breaks;
    };
    // 56 and 57 bytes fill exactly one 76-character line (the first with padding): the encoder
    // closes it with CR LF.
    const Case cases[] = {{0, "", 0},          {1, "==", 0},  {54, "", 0},           {56, "=\r\n", 1},
                          {57, "\r\n", 1}, {58, "==", 1}, {114, "\r\n", 2}};
    for (const auto& c : cases) {
        std::string data(c.bytes, '\0');
        for (std::size_t i = 0; i < c.bytes; ++i) data[i] = static_cast<char>(i * 37 + 11);
        const std::string enc = base64Encode(data, true);
        SCOPED_TRACE(c.bytes);
        std::size_t breaks = 0;
        for (auto at = enc.find("\r\n"); at != std::string::npos; at = enc.find("\r\n", at + 2)) ++breaks;
        EXPECT_EQ(breaks, c.breaks);
        EXPECT_TRUE(enc.size() >= c.tail.size() && enc.compare(enc.size() - c.tail.size(), c.tail.size(), c.tail) == 0);
        expectLineShape(enc);
        EXPECT_EQ(base64Decode(enc), data);
        EXPECT_EQ(base64Encode(data, false).find('\r'), std::string::npos);
    }
    EXPECT_EQ(base64Encode("Man"), "TWFu");
    EXPECT_EQ(base64Decode("TW\r\nFu\n"), "Man");   // line breaks anywhere are ignored
}

TEST(ExchangeBase64, MalformedTextIsRefused) {
    for (const char* bad : {"TWF", "TWFu=", "TW=u", "=WFu", "TWFu TWFu", "TW-u", "TWE=TWFu", "TWF=\r\nTWFu", "TWE?",
                            "TR==",   // non-zero bits under the padding
                            "TWG="})
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
}

TEST(ExchangeMix, RotationPicksTheDigestOfEachPosition) {
    const std::string challenge = "uno;dos;tres;cuatro";
    const std::string d[4] = {HashStringHex("uno", true), HashStringHex("dos", true), HashStringHex("tres", true),
                              HashStringHex("cuatro", true)};
    for (unsigned v = kSelectorMin; v <= kSelectorMax; ++v) {
        const auto mix = newHash(challenge, v);
        ASSERT_TRUE(mix);
        ASSERT_EQ(mix->size(), 40u);
        const unsigned r = rotationOf(v);
        for (unsigned j = 0; j < 40; ++j) EXPECT_EQ((*mix)[j], d[(r + j) % 4][j]) << "selector " << v << " position " << j;
    }
    // r = 0 takes position 1 from D1, 2 from D2, ... and position 5 from D1 again.
    const auto m0 = newHash(challenge, 4);
    ASSERT_EQ(rotationOf(4), 0u);
    EXPECT_EQ((*m0)[0], d[0][0]);
    EXPECT_EQ((*m0)[4], d[0][4]);
    EXPECT_EQ((*m0)[1], d[1][1]);
}

TEST(ExchangeMix, SameRotationSameMixProofsDifferInTheLastCharacterOnly) {
    const std::string challenge = "a1;b2;c3;d4";
    const unsigned v1 = 1, v2 = 5;
    ASSERT_EQ(rotationOf(v1), rotationOf(v2));
    const auto m1 = newHash(challenge, v1), m2 = newHash(challenge, v2);
    ASSERT_TRUE(m1 && m2);
    EXPECT_EQ(*m1, *m2);
    const auto l1 = proofLine(*m1, v1), l2 = proofLine(*m2, v2);
    ASSERT_EQ(l1.size(), 40u);
    EXPECT_EQ(l1.substr(0, 39), l2.substr(0, 39));
    EXPECT_EQ(l1.back(), '1');
    EXPECT_EQ(l2.back(), '5');
    EXPECT_EQ(l1.substr(0, 32), HashStringHex(*m1, false));
    EXPECT_EQ(l1.substr(32, 7), m1->substr(kSliceStart, 7));
    EXPECT_NE(*newHash(challenge, 2), *m1);   // another rotation mixes differently
}

TEST(ExchangeMix, ChallengePartsBeyondFourAreIgnoredFewerFail) {
    EXPECT_EQ(newHash("p;q;r;s;quinto", 3), newHash("p;q;r;s", 3));
    EXPECT_FALSE(newHash("p;q;r", 3));
    EXPECT_FALSE(newHash("", 3));
    EXPECT_TRUE(newHash(";;;", 3));   // four empty parts are four parts
}

TEST(ExchangeProof, ServiceAcceptsOnlyTheRightProof) {
    for (int i = 0; i < 5; ++i) {
        const std::string line = makeChallenge();
        EXPECT_TRUE(challengeLengthOk(line.size()));
        EXPECT_EQ(line.find('\r'), std::string::npos);
        const auto decoded = base64Decode(line);
        ASSERT_TRUE(decoded && challengeParts(*decoded));
        const unsigned v = drawSelector();
        EXPECT_GE(v, kSelectorMin);
        EXPECT_LE(v, kSelectorMax);
        const auto mix = newHash(*decoded, v);
        const std::string proof = proofLine(*mix, v);
        EXPECT_EQ(checkProof(proof, *decoded), mix);
    }
    const std::string decoded = "w;x;y;z";
    const std::string good = proofLine(*newHash(decoded, 7), 7);
    auto flipped = good;
    flipped[3] = flipped[3] == 'a' ? 'b' : 'a';
    const std::string outOfRange = proofLine(*newHash(decoded, 0), 0);
    auto upper = good;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& bad : {flipped, outOfRange, upper, good.substr(0, 39), good + "0", std::string()})
        EXPECT_FALSE(checkProof(bad, decoded)) << bad;
    EXPECT_FALSE(checkProof(good, "w;x;y;other"));
    EXPECT_FALSE(checkProof(good, "w;x;y"));
}

TEST(ExchangeKey, RecordKeyIs32HexAndDependsOnMixAndSecret) {
    const std::string m = *newHash("a;b;c;d", 1);
    const auto k = recordKey(m, "deployment-secret-1");
    ASSERT_EQ(k.size(), 32u);
    EXPECT_EQ(k.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(recordKey(m, "deployment-secret-2"), k);
    EXPECT_NE(recordKey(*newHash("a;b;c;d", 2), "deployment-secret-1"), k);
    EXPECT_EQ(confirmationOf("L", "SUFFIX123"), HashStringHex("LSUFFIX123", true));
}

TEST(ExchangeSecrets, MissingOrIllSizedSecretsAreNamed) {
    EXPECT_EQ(checkSecrets({"0123456789abcdef", "123456789"}), "");
    EXPECT_NE(checkSecrets({"", "123456789"}).find("secret is missing"), std::string::npos);
    EXPECT_NE(checkSecrets({"short", "123456789"}).find("at least 16"), std::string::npos);
    EXPECT_NE(checkSecrets({"0123456789abcdef", ""}).find("suffix is missing"), std::string::npos);
    EXPECT_NE(checkSecrets({"0123456789abcdef", "12345678"}).find("at least 9"), std::string::npos);
    EXPECT_EQ(checkSecrets({"0123456789abcdef", std::string(32, 'f')}), "");
}

TEST(ExchangeReply, LayersAndCipherRoundTrip) {
    const std::string key = recordKey(*newHash("a;b;c;d", 9), "deployment-secret-1");
    const std::string record = "usuario:::cl@ve;,:::banca:::VALIDO:::0001:::" + newToken();
    const auto e = encryptRecord(record, key);
    ASSERT_TRUE(e);
    EXPECT_NE(*encryptRecord(record, key), *e);   // a fresh nonce every time
    const std::string reply = wrapLayers(*e);
    EXPECT_EQ(reply.find_first_of("\r\n"), std::string::npos);
    EXPECT_LE(reply.size(), kMaxLineLength);
    const auto inner = peelLayers(reply);
    ASSERT_TRUE(inner);
    EXPECT_EQ(*inner, *e);
    EXPECT_EQ(decryptRecord(*inner, key), record);
}

TEST(ExchangeReply, TamperedRepliesFailTheirChecksAndAreNeverDecrypted) {
    const std::string key = recordKey(*newHash("a;b;c;d", 9), "deployment-secret-1");
    const auto e = *encryptRecord("u:::p:::d:::VALIDO:::0001:::t", key);

    // The ciphertext altered inside correctly built layers that carry the old check pairs.
    std::string altered = e;
    altered[10] = altered[10] == 'A' ? 'B' : 'A';
    const std::string m = HashStringHex(e, false);
    std::string x = altered;
    for (int k = 0; k < kReplyLayers; ++k) x = base64Encode(m.substr(2 * k, 2) + x, false);
    EXPECT_FALSE(peelLayers(x));

    // Pairs in the wrong order, one layer too few, bad Base64, and layers too short to hold a pair.
    std::string reversed = e;
    for (int k = kReplyLayers - 1; k >= 0; --k) reversed = base64Encode(m.substr(2 * k, 2) + reversed, false);
    EXPECT_FALSE(peelLayers(reversed));
    const std::string full = wrapLayers(e);
    EXPECT_FALSE(peelLayers(*base64Decode(full)));
    EXPECT_FALSE(peelLayers(full.substr(1)));
    EXPECT_FALSE(peelLayers(""));
    EXPECT_FALSE(peelLayers(base64Encode("x", false)));

    // The cipher refuses what it did not produce under this key.
    EXPECT_FALSE(decryptRecord(e, recordKey(*newHash("a;b;c;d", 9), "another-secret-123")));
    EXPECT_FALSE(decryptRecord(altered, key));
    EXPECT_FALSE(decryptRecord(base64Encode("short", false), key));
    EXPECT_FALSE(decryptRecord("not base64!", key));
}

TEST(ExchangeIdentity, FieldsRoundTripThroughTheLineBreakingEncoding) {
    IdentityFields f{HashStringHex("machine", true), "192.168.10.20", std::string(90, 'h') + "-caja\xE9", newToken(),
                     "05/03/2026", "14:07:09"};
    const std::string text = identityText(f);
    expectLineShape(text);
    ASSERT_NE(text.find("\r\n"), std::string::npos);
    const auto back = parseIdentity(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->machine, f.machine);
    EXPECT_EQ(back->ip, f.ip);
    EXPECT_EQ(back->host, f.host);
    EXPECT_EQ(back->token, f.token);
    EXPECT_EQ(back->date, f.date);
    EXPECT_EQ(back->time, f.time);
    EXPECT_EQ(machineIdentity("abc", "Vdr:x"), HashStringHex("abcVdr:x", true));
}

TEST(ExchangeIdentity, MalformedIdentitiesAreRefused) {
    const IdentityFields good{HashStringHex("m", true), "10.0.0.1", "pc", newToken(), "01/01/2026", "00:00:00"};
    auto with = [&](auto change) {
        IdentityFields f = good;
        change(f);
        return identityText(f);
    };
    auto join = [](std::initializer_list<std::string> parts) {
        std::string j;
        for (const auto& p : parts) j += (j.empty() ? "" : ";") + base64Encode(p);
        return base64Encode(j);
    };
    const std::string cases[] = {
        join({good.machine, good.ip, good.host, good.token, good.date}),                  // five fields
        join({good.machine, good.ip, good.host, good.token, good.date, good.time, "x"}),   // seven
        with([](IdentityFields& f) { f.machine = std::string(40, 'G'); }),
        with([](IdentityFields& f) { f.machine.pop_back(); }),
        with([](IdentityFields& f) { f.token = "short="; }),
        with([](IdentityFields& f) { f.token[5] = '-'; }),
        with([](IdentityFields& f) { f.host = "pc\nDROP"; }),
        with([](IdentityFields& f) { f.host = std::string(300, 'h'); }),
        base64Encode("not;six;base64;fields;!!;??"),
        "%%%",
    };
    for (const auto& c : cases) EXPECT_FALSE(parseIdentity(c)) << c;
    EXPECT_TRUE(parseIdentity(identityText(good)));
}

TEST(ExchangeRecord, SplitsIntoSixFields) {
    const auto r = splitRecord("  usr:::pw:::db:::VALIDO:::rrrr:::tok=\r\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->user, "usr");
    EXPECT_EQ(r->password, "pw");
    EXPECT_EQ(r->database, "db");
    EXPECT_EQ(r->status, "VALIDO");
    EXPECT_EQ(r->bank, "rrrr");
    EXPECT_EQ(r->token, "tok=");
    EXPECT_EQ(joinRecord(*r), "usr:::pw:::db:::VALIDO:::rrrr:::tok=");
    EXPECT_FALSE(splitRecord("a:::b:::c:::d:::e"));
    EXPECT_FALSE(splitRecord(""));
    const auto pending = splitRecord(":::::::::AB12-CD34::::::tok=");
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->status, "AB12-CD34");
    EXPECT_EQ(pending->user, "");
}

TEST(ExchangeToken, SecurityFileIsCreatedPrivateAndReadBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string d = dir.path().toStdString();
    std::string error;
    const auto token = GetValida(d, &error);
    ASSERT_TRUE(token) << error;
    EXPECT_TRUE(isTokenText(*token));

    const std::string path = d + "/security.dat";
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string file = slurp(path);
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    EXPECT_EQ(file.find("\r\n\r\n"), std::string::npos);
    expectLineShape(file.substr(0, file.size() - 2));
    EXPECT_EQ(decodeToken(file), token);

    // A later start reads the same token back, also when an editor turned CR LF into LF.
    EXPECT_EQ(GetValida(d, &error), token);
    std::string lf;
    for (char c : file)
        if (c != '\r') lf += c;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << lf;
    EXPECT_EQ(GetValida(d, &error), token);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"security.dat"});   // no temporary left

    // Another installation folder gets another token.
    QTemporaryDir other;
    EXPECT_NE(GetValida(other.path().toStdString(), &error), token);
}

TEST(ExchangeToken, DamagedSecurityFileIsAnErrorNotANewToken) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/security.dat";
    for (const std::string& content : {std::string("garbage!\r\n"), encodeToken("not-a-token"), std::string()}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        std::string error;
        EXPECT_FALSE(GetValida(dir.path().toStdString(), &error));
        EXPECT_NE(error.find("security.dat"), std::string::npos);
        EXPECT_EQ(slurp(path), content);   // left as it was
    }
}
