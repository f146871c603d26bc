// The sending of an import without its form, on a console signed in for real: a day over several
// connections with the marked lines left out and each one audited, the lines named in the summary
// and the answer bounded, a refused line that stores nothing and names itself, and the lines whose
// formulas divided by zero named.
#include "othersys/ImportSender.h"
#include "othersys/OtherSystemsForms.h"
#include "core/Identity.h"
#include "core/base/Statement.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/SistemasFixture.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace gvb::test {
namespace {

using othersys::ImportSender;
namespace pv = othersys::preview;

class Sender : public FormsOn<SistemasDb, registerOtherSystemsForms> {
protected:
    void seed() override {
        exec("DELETE FROM sistemas_lote");
        exec("DELETE FROM historico_sistemas_age");
        exec("DELETE FROM historico_sistemas_rec");
        auditFrom = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
    }
    // The layout of system 16 the form tests use: the first data row 3, code and gross in column 1
    // and 2, C2 and C3 sent.
    static pv::Layout layout() {
        pv::Layout l;
        l.firstRow = 3;
        l.keyColumn = 1;
        l.grossColumn = 2;
        l.filters = {"Total"};
        l.sent[2] = l.sent[3] = 1;
        return l;
    }
    // The preview of a day given as comma-separated text, its codes marked by the fixture's system
    // (and `also`, as the server's collation knows them too).
    ImportSender sender(const std::string& day, std::initializer_list<const char*> also = {}) {
        const pv::SheetResult s = pv::readSheetBytes(day, ".csv", 3);
        EXPECT_TRUE(s.sheet) << s.problem;
        pv::Preview p = pv::build(layout(), *s.sheet);
        pv::Codes codes;
        for (const char* c : {"X-A1", "X-A11", "X-A111", "X-A1111", "X-R111", "X-A2"}) codes[c] = true;
        for (const char* c : also) codes[c] = true;
        pv::markCodes(p, layout(), codes);
        ImportSender out(data->connectParams(), std::move(p), layout());
        out.system = "16";
        out.day = QDate::fromString(kSistemasDia, Qt::ISODate);
        out.user = identity::cheuser(*data);
        out.bank = identity::bank(*data);
        out.token = identity::token(*data);
        out.heading = "Procesado el archivo : dia.csv";
        return out;
    }
    std::string auditFrom;
};

TEST_F(Sender, ADayGoesOverSeveralConnectionsAndEachLineLeftOutIsAudited) {
    console(kHeadOffice);
    const std::vector<std::string> codes{"X-A1", "X-A11", "X-A111", "X-A1111", "X-R111", "X-A2"};
    std::string day = "a\nb\n";
    for (int i = 0; i < 2400; ++i)
        day += codes[static_cast<std::size_t>(i) % codes.size()] + "," + std::to_string(i + 1) + ",0\n";
    for (int i = 0; i < 40; ++i) day += "Z-" + std::to_string(100 + i) + ",5,1\n";
    ImportSender s = sender(day);
    std::atomic<int> reported{0};
    s.progress = [&](int sent) {
        for (int seen = reported; sent > seen && !reported.compare_exchange_weak(seen, sent);) {
        }
    };
    s.run();
    ASSERT_TRUE(s.error.empty()) << s.error.message;
    EXPECT_EQ(s.baca, "1");
    EXPECT_EQ(reported, 2400);
    ASSERT_EQ(s.leftOut.size(), 40);
    EXPECT_EQ(s.leftOut[0], "Fila 2403 (Z-100): Codigo alterno desconocido: Z-100");
    // The summary and the answer name 30 lines and count the rest; the audit holds all 40.
    const QString named = "Filas no procesadas (40): Fila 2403 (Z-100): Codigo alterno desconocido: Z-100 | Fila 2404";
    // The counts first, then the file's heading and the lines left out.
    EXPECT_TRUE(
        s.summary.startsWith("Filas no procesadas = 40, lineas con division por cero = 0 | "
                             "Procesado el archivo : dia.csv " +
                             named))
        << s.summary.toStdString();
    EXPECT_TRUE(s.summary.endsWith(" | ... y 10 mas (todas en la auditoria)")) << s.summary.toStdString();
    const QStringList answer = s.closedMessage().split("\r\n");
    ASSERT_EQ(answer.size(), 33);
    EXPECT_EQ(answer[0], "Se Ejecutaron Correctamente los Calculos...");
    EXPECT_EQ(answer[1], "Filas no procesadas (40):");
    EXPECT_EQ(answer[32], "... y 10 mas (todas en la auditoria del cierre)");
    EXPECT_EQ(scalar("SELECT resumen FROM cierres_sistemas WHERE ide_sistema = 16"), s.summary.toStdString());
    EXPECT_EQ(scalar(
                  "SELECT COUNT(*) FROM auditoria_completa WHERE operacion LIKE 'his_sistemas_fuera 16 2026-12-12 Fila %' "
                  "AND id > " +
                  auditFrom),
              "40");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE operacion LIKE 'his_sistemas_pro %' AND id > " + auditFrom),
              "2400");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_2, ':', ventas ORDER BY cod_2) FROM historico_sistemas_age"),
              "X-A1:2395.00,X-A11:2396.00,X-A111:2397.00,X-A1111:2398.00,X-A2:2400.00");
    EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM sistemas_lote) + (SELECT COUNT(*) FROM sistemas_lote_fuera)"), "0");
}

TEST_F(Sender, ARefusedLineStoresNothingAndIsNamed) {
    console(kHeadOffice);
    ImportSender s = sender("a\nb\nX-A1,1000,300\nX-A11,5,1\nX-A2,400,500\n");
    exec("DELETE FROM porcentaje_sistemas_age WHERE ide_sistema = 16 AND cod_agencia = 'A11'");
    s.run();
    EXPECT_EQ(s.error.message, "Codigo alterno desconocido: X-A11");
    EXPECT_EQ(s.failedLine(), "Fila 4 (X-A11)");
    EXPECT_EQ(s.lines().rows.size(), 3u) << "the preview is given back whole";
    EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM historico_sistemas_age) + (SELECT COUNT(*) FROM sistemas_lote) + "
                     "(SELECT COUNT(*) FROM sistemas_lote_fuera) + (SELECT COUNT(*) FROM cierres_sistemas)"),
              "0");
}

TEST_F(Sender, LinesWhoseFormulasDivideByZeroAreNamed) {
    console(kHeadOffice);
    exec("UPDATE porcentaje_sistemas_age SET ccomision = 'C2/C3' WHERE ide_sistema = 16");
    ImportSender s = sender("a\nb\nX-A1,1000,300\nX-A11,500,0\nX-A2,400,0\nX-A111,200,50\n");
    s.run();
    ASSERT_TRUE(s.error.empty()) << s.error.message;
    EXPECT_EQ(s.dividedByZero, (QStringList{"X-A11", "X-A2"}));
    // The counts and the division by zero first: what the closing keeps of the summary holds them.
    EXPECT_EQ(s.summary,
              "Filas no procesadas = 0, lineas con division por cero = 2 | Lineas con division por cero en "
              "sus formulas, cargadas con 0 (2): X-A11 | X-A2 | Procesado el archivo : dia.csv");
    // And the audit names each line, one row a line.
    EXPECT_EQ(rows("SELECT operacion FROM auditoria_completa WHERE operacion LIKE 'his_sistemas_div_cero %' AND id > " +
                   auditFrom + " ORDER BY id, n"),
              (Rows{{"his_sistemas_div_cero 16 2026-12-12 X-A11: division por cero en sus formulas, cargada con 0"},
                    {"his_sistemas_div_cero 16 2026-12-12 X-A2: division por cero en sus formulas, cargada con 0"}}));
    EXPECT_EQ(s.closedMessage(),
              "Se Ejecutaron Correctamente los Calculos...\r\nLineas con division por cero en sus "
              "formulas, cargadas con 0 (2): X-A11, X-A2");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_2, ':', comision, ':', error_formula ORDER BY cod_2) FROM "
                     "historico_sistemas_age"),
              "X-A1:3.33:0,X-A11:0.00:1,X-A111:4.00:0,X-A2:0.00:1");
}

// A closing that cannot carry one code's accounts (A2 at the bottom of the range, its posting a credit)
// posts every other code and names the line it set aside in its answer.
TEST_F(Sender, TheLineAClosingSetsAsideIsNamed) {
    console(kHeadOffice);
    a2AtTheBottomOfItsRange();
    ImportSender s = sender("a\nb\nX-A1,1000,300\nX-A2,400,500\n");
    s.run();
    ASSERT_TRUE(s.error.empty()) << s.error.message;
    EXPECT_EQ(s.baca, "1");
    EXPECT_EQ(s.setAside, QStringList{});
    EXPECT_EQ(s.noRoom, QStringList{"X-A2"});
    EXPECT_EQ(s.closedMessage(),
              "Se Ejecutaron Correctamente los Calculos...\r\nLineas no cargadas: dejan el saldo de un codigo fuera del "
              "rango admitido o sin lugar para sus cargos fijos y prestamos por cobrar (quedan en la auditoria) (1): "
              "X-A2");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_agencia ORDER BY cod_agencia) FROM cargos_varios WHERE tipo_car = 16"), "A1");
}

// Codes compare as the server compares them (its collation): two lines of one code that differ by case
// or accent go in one share, over one connection in the file's order, and the last one is kept, as the
// server keeps the last line of a code. A file of ASCII codes is keyed without asking the server.
TEST_F(Sender, TwoLinesOfOneCodeThatDifferByAccentOrCaseLandInOneShare) {
    console(kHeadOffice);
    db::Connection c;
    ASSERT_TRUE(c.connect(data->connectParams()));
    const std::vector<std::string_view> variants{"X-A1", "x-a1", " X-A1 ", "x-á1", "X-Á1", "X-A11"};
    std::vector<std::string> keys;
    ASSERT_TRUE(ImportSender::codeKeys(c, variants, keys)) << c.lastError().message;
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(keys[i], keys[0]) << variants[i];
    EXPECT_NE(keys[5], keys[0]);
    for (int n : {2, 3, 7, 24})
        for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(ImportSender::shareOf(keys[i], n), ImportSender::shareOf(keys[0], n));
    ASSERT_TRUE(ImportSender::codeKeys(c, {"X-A1", "x-a1 "}, keys));
    EXPECT_EQ(keys, (std::vector<std::string>{"X-A1", "X-A1"})) << "ASCII codes are keyed here";

    // A day over several connections: A1's first line, then others, then A1's again in lower case with
    // an accent, the one kept (as its parameter row spells the code).
    std::string day = "a\nb\nX-A1,111,0\n";
    const std::vector<std::string> others{"X-A11", "X-A111", "X-A1111", "X-R111", "X-A2"};
    for (int i = 0; i < 2400; ++i)
        day += others[static_cast<std::size_t>(i) % others.size()] + "," + std::to_string(i + 1) + ",0\n";
    day += "x-á1,999,0\n";
    ImportSender s = sender(day, {"x-á1"});
    s.run();
    ASSERT_TRUE(s.error.empty()) << s.error.message;
    EXPECT_EQ(scalar("SELECT CONCAT(cod_2, ':', ventas) FROM historico_sistemas_age WHERE cod_agencia = 'A1'"),
              "X-A1:999.00")
        << "kept as the parameter row spells the code";
}

// A lock the closing cannot take (another writer holds the day's row past the wait) is told in our words,
// never the server's, and stores nothing.
TEST_F(Sender, ALockConflictIsToldInOurWords) {
    console(kHeadOffice);
    db::Connection otra;
    ASSERT_TRUE(otra.connect(db().adminParams()));
    ASSERT_TRUE(otra.execute("INSERT IGNORE INTO bloqueos (clave) VALUES ('sis:16:2026-12-12')"));
    ASSERT_TRUE(otra.execute("START TRANSACTION"));
    ASSERT_TRUE(otra.execute("SELECT clave FROM bloqueos WHERE clave = 'sis:16:2026-12-12' FOR UPDATE"));
    const pv::SheetResult sheet = pv::readSheetBytes("a\nb\nX-A1,1000,300\nX-A2,400,500\n", ".csv", 3);
    ASSERT_TRUE(sheet.sheet);
    pv::Preview p = pv::build(layout(), *sheet.sheet);
    pv::markCodes(p, layout(), {{"X-A1", true}, {"X-A2", true}});
    // The sender's connections give up waiting after a second.
    db::ConnectParams params = data->connectParams();
    params.onConnect = [present = params.onConnect](db::Connection& c) {
        db::Error e = present ? present(c) : db::Error{};
        if (e.empty() && !c.execute("SET SESSION innodb_lock_wait_timeout = 1")) e = c.lastError();
        return e;
    };
    ImportSender s(params, std::move(p), layout());
    s.system = "16";
    s.day = QDate::fromString(kSistemasDia, Qt::ISODate);
    s.user = identity::cheuser(*data);
    s.bank = identity::bank(*data);
    s.token = identity::token(*data);
    s.run();
    EXPECT_TRUE(s.error.isLockConflict()) << s.error.number;
    EXPECT_EQ(s.error.message, kLockConflictText);
    ASSERT_TRUE(otra.execute("ROLLBACK"));
    EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM historico_sistemas_age) + (SELECT COUNT(*) FROM cierres_sistemas)"), "0");
}

TEST(SenderLists, NameAtMostThirtyLinesEachCut) {
    const QString longLine(250, QLatin1Char('x'));
    struct Case {
        int lines;
        QString line;
        QString expected;
    } cases[] = {
        {1, "a", "T (1): a"},
        {3, "a", "T (3): a | a | a"},
        {30, "a", "T (30): " + QStringList(30, "a").join(" | ")},
        {31, "a", "T (31): " + QStringList(30, "a").join(" | ") + " | ... y 1 mas!"},
        {2000, "a", "T (2000): " + QStringList(30, "a").join(" | ") + " | ... y 1970 mas!"},
        {1, longLine, "T (1): " + QString(197, QLatin1Char('x')) + "..."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lines);
        EXPECT_EQ(ImportSender::namedList("T", QStringList(k.lines, k.line), " | ", "!"), k.expected);
    }
    // 2,000 long lines: the text stays within what a closing's summary takes.
    EXPECT_LT(ImportSender::namedList("T", QStringList(2000, longLine), " | ").toUtf8().size(), 8000);
}

}   // namespace
}   // namespace gvb::test
