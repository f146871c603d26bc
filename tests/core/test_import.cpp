// Importing a file into typed rows and handing them to a routine all or none: a workbook written by
// LibreOffice (converted from a CSV when the suite starts), a CSV with a bad row, a routine that
// refuses part-way, one that commits each row itself, and a connection lost in the middle.
#include "core/Import.h"
#include "platform/Grid.h"
#include "platform/base/XlsxReader.h"
#include "tests/core/FormsDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace gvb::test;
using gvb::import::Field;
using gvb::import::Kind;
using gvb::import::Writing;

namespace {

// The fields map to sheet columns A to D in order. Each entry gives a name, the label used in
// messages, the kind, a maximum length, a required flag and, for the amount, integer digits and
// decimal places. Código allows 6 characters and Monto 12 + 2 digits, matching t_importados'
// VARCHAR(6) and DECIMAL(14,2). The date may be empty.
const std::vector<Field> kFields = {
    {"codigo", "Código", Kind::Code, 6, true},
    {"nombre", "Nombre", Kind::Text, 20},
    {"monto", "Monto", Kind::Amount, 0, true, {.integers = 12, .places = 2}},
    {"fecha", "Fecha", Kind::Date},
};

// LibreOffice reads the CSV with an explicit filter (comma, quote, UTF-8, English locale) so the
// workbook is the same on any machine; its profile is a throw-away folder in the build tree.
QString libreOfficeWorkbook(const QString& folder, const QString& csvText) {
    const QString csv = folder + QStringLiteral("/agencias.csv");
    QFile f(csv);
    // Any failure to write the CSV, convert it or find the result returns an empty path.
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(csvText.toUtf8());
    f.close();
    const QString profile = QCoreApplication::applicationDirPath() + QStringLiteral("/libreoffice-profile");
    QProcess lo;
    lo.start(QStringLiteral("libreoffice"),
             {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + profile,
              QStringLiteral("--infilter=CSV:44,34,76,1,,1033"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
              QStringLiteral("--outdir"), folder, csv});
    // The converter gets up to 180000 ms, three minutes. A timeout or a non-zero exit gives the
    // empty path the workbook test asserts against.
    if (!lo.waitForFinished(180000) || lo.exitCode() != 0) return {};
    const QString xlsx = folder + QStringLiteral("/agencias.xlsx");
    // The output takes the input's base name, so the workbook is agencias.xlsx in the same folder.
    return QFile::exists(xlsx) ? xlsx : QString();
}

class Import : public FormsDb {
protected:
    // The conversion runs once per suite. folder_ also holds the CSVs the tests write, and
    // deleting it in TearDownTestSuite removes them.
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        // The second data row quotes a name containing a comma and the third has amount 0.1, the
        // two values the grid checks.
        workbook_ = libreOfficeWorkbook(folder_->path(), QStringLiteral("codigo,nombre,monto,fecha\n"
                                                                          "A1,Agencia uno,1234.5,2024-03-05\n"
                                                                          "A2,\"Agencia, dos\",10000,2024-03-06\n"
                                                                          "A3,Agencia tres,0.1,2024-03-07\n"));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        FormsDb::SetUp();
        // After a fatal failure in the base setup, the table and routines are not created.
        if (HasFatalFailure()) return;
        exec("CREATE TABLE IF NOT EXISTS t_importados (codigo VARCHAR(6) PRIMARY KEY, nombre VARCHAR(20), "
             "monto DECIMAL(14,2) NOT NULL, fecha DATE)");
        // IF NOT EXISTS keeps the table between tests, so it is emptied each time.
        exec("DELETE FROM t_importados");
        // Refuses an amount over 50000; leaves the transaction to its caller.
        exec("CREATE OR REPLACE PROCEDURE t_importa(p_codigo TEXT, p_nombre TEXT, p_monto DECIMAL(14,2), p_fecha DATE) "
             "BEGIN IF p_monto > 50000 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Monto sobre el tope'; END IF; "
             "INSERT INTO t_importados VALUES (p_codigo, p_nombre, p_monto, p_fecha); END");
        // The same, committing each row itself.
        exec("CREATE OR REPLACE PROCEDURE t_importa_sola(p_codigo TEXT, p_nombre TEXT, p_monto DECIMAL(14,2), "
             "p_fecha DATE) BEGIN IF p_monto > 50000 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Monto sobre el "
             "tope'; END IF; START TRANSACTION; INSERT INTO t_importados VALUES (p_codigo, p_nombre, p_monto, p_fecha); "
             "COMMIT; END");
        exec("CALL b_permisos_consola()");   // the console's account is granted objects one by one
    }
    // Writes into the shared folder, replacing any file of that name. The QFile closes when the
    // function returns, so the text is on disk before the path is read.
    QString csv(const QString& name, const QByteArray& text) {
        const QString path = folder_->path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    std::string stored() {
        // Each row becomes codigo|nombre|monto|fecha, ordered by codigo and joined by " / ".
        // CONCAT_WS skips NULLs, so a dateless row ends at its amount (D1|Uno|100.00). IFNULL
        // turns an empty table's NULL into "".
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', codigo, nombre, monto, fecha) ORDER BY codigo "
                      "SEPARATOR ' / '), '') FROM t_importados");
    }
    // Hands write the row's own arguments; the lost-connection test passes a lambda instead.
    static gvb::SqlArgs args(const gvb::import::Row& r) { return r.args(); }

    static inline QTemporaryDir* folder_ = nullptr;
    static inline QString workbook_;
};

TEST_F(Import, AWorkbookLibreOfficeWroteIsShownExactlyAndWrittenInOneTransaction) {
    ASSERT_FALSE(workbook_.isEmpty()) << "LibreOffice did not convert the fixture (scripts/setup installs it)";
    const gvb::import::Table t = gvb::import::read(workbook_, kFields);
    // problem is false when reading found nothing wrong; otherwise its message explains the
    // failure.
    ASSERT_FALSE(t.problem) << t.problem.message.toStdString();
    ASSERT_EQ(t.rows.size(), 3u);

    gvb::ui::Grid grid;
    gvb::import::show(grid, t);
    ASSERT_EQ(grid.RowCount(), 3);
    // The fila column shows the sheet row. The first data row is 2 because row 1 holds the
    // headers.
    EXPECT_EQ(grid.Cells("fila", 0).AsInteger(), 2);
    EXPECT_EQ(grid.text("nombre", 1), "Agencia, dos");
    EXPECT_EQ(grid.Cells("monto", 0).AsDecimal(), *gvb::Decimal::parse("1234.5"));
    EXPECT_EQ(grid.Cells("monto", 2).AsDecimal(), *gvb::Decimal::parse("0.1"));   // the stored text, not 0.1's double
    EXPECT_EQ(grid.Cells("fecha", 0).AsDate(), QDate(2024, 3, 5));

    // Only writing needs the sign-in; reading and showing ran without it.
    signIn();
    // t_importa never commits, so rows stay only if write commits the whole set.
    const gvb::import::Written w =
        gvb::import::write(*data, t, "t_importa", Writing::OneTransaction, &Import::args);
    EXPECT_TRUE(w.complete) << w.report.toStdString();
    EXPECT_EQ(w.report, "Se grabaron 3 filas.");
    // DECIMAL(14,2) gives two places: 1234.5 is stored as 1234.50 and 0.1 as 0.10.
    EXPECT_EQ(stored(), "A1|Agencia uno|1234.50|2024-03-05 / A2|Agencia, dos|10000.00|2024-03-06 / "
                        "A3|Agencia tres|0.10|2024-03-07");
}

TEST_F(Import, ACsvWithABadRowIsShownNamedAndWritesNothing) {
    // "1,500.25" reads as 1500.25, while "1,5000" has four digits after its comma and is refused.
    // Dates here are dd/mm/yyyy.
    const QString path = csv("malo.csv", "codigo,nombre,monto,fecha\n"
                                         "B1,Uno,\"1,500.25\",05/03/2024\n"
                                         "B2,Dos,\"1,5000\",06/03/2024\n"
                                         "B3,Tres,12,07/03/2024\n");
    const gvb::import::Table t = gvb::import::read(path, kFields);
    // A bad value does not drop its row, so all three rows can be shown.
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.problem.line, 3);
    EXPECT_EQ(t.problem.column, 3);
    EXPECT_EQ(t.problem.message.toStdString(),
              "Fila 3, columna C: Monto: \"1,5000\" no es un número válido (decimales con punto, miles con coma)");
    gvb::ui::Grid grid;
    gvb::import::show(grid, t);
    EXPECT_EQ(grid.Cells("monto", 0).AsDecimal(), *gvb::Decimal::parse("1500.25"));
    EXPECT_EQ(grid.text("monto", 1), "1,5000");   // shown as it came

    signIn();
    // With a reading problem, write sends no row: lines stays empty and the table untouched.
    const gvb::import::Written w = gvb::import::write(*data, t, "t_importa", Writing::OneTransaction, &Import::args);
    EXPECT_FALSE(w.complete);
    EXPECT_TRUE(w.lines.empty());
    EXPECT_EQ(stored(), "");
}

// Each case is a single data row, so every message names Fila 2. An empty message means the row
// read, as "10,000" with no date does.
TEST_F(Import, EveryKindIsCheckedAndTheFirstBadValueNamed) {
    struct Case {
        const char* line;       // the second row of the file
        const char* problem;    // "": it reads
    };
    const Case cases[] = {
        {"C1,Nombre,\"10,000\",", ""},
        {",Nombre,5,", "Fila 2, columna A: Ingrese Código"},
        {"C 1,Nombre,5,", "Fila 2, columna A: Código: \"C 1\" no es un código (sin espacios)"},
        {"C1234567,Nombre,5,", "Fila 2, columna A: Código admite 6 caracteres: \"C1234567\""},
        {"C1,Nombre,,", "Fila 2, columna C: Ingrese Monto"},
        {"C1,Nombre,1.005,", "Fila 2, columna C: Monto admite 2 decimales: \"1.005\""},
        {"C1,Nombre,-5,", "Fila 2, columna C: Monto no puede ser negativo"},
        {"C1,Nombre,5,31/02/2024", "Fila 2, columna D: Fecha: \"31/02/2024\" no es una fecha (dd/mm/aaaa)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString path = csv("uno.csv", QByteArray("codigo,nombre,monto,fecha\n") + c.line + "\n");
        EXPECT_EQ(gvb::import::read(path, kFields).problem.message.toStdString(), c.problem);
    }
    // A file that does not exist gives a problem at line -1, tied to no row.
    EXPECT_EQ(gvb::import::read(folder_->path() + "/no-esta.csv", kFields).problem.line, -1);
}

// D3's 90000 exceeds the routines' 50000 limit. D3 is sheet row 4, after the header, D1 and D2.
TEST_F(Import, ARefusalPartWayLeavesNothingOrSaysWhichRowsWereWritten) {
    const QString path = csv("tope.csv", "codigo,nombre,monto,fecha\n"
                                         "D1,Uno,100,\n"
                                         "D2,Dos,200,\n"
                                         "D3,Tres,90000,\n"
                                         "D4,Cuatro,300,\n");
    const gvb::import::Table t = gvb::import::read(path, kFields);
    ASSERT_FALSE(t.problem);
    signIn();

    gvb::import::Written w = gvb::import::write(*data, t, "t_importa", Writing::OneTransaction, &Import::args);
    EXPECT_FALSE(w.complete);
    EXPECT_TRUE(w.failure.refused());
    EXPECT_EQ(w.report, "No se grabó ninguna fila: la fila 4 no se pudo grabar (Monto sobre el tope).");
    // D1 and D2, sent before the refusal, are not kept either.
    EXPECT_EQ(stored(), "");

    // A routine that commits each row: the rows before the refusal stay, and the report says which.
    w = gvb::import::write(*data, t, "t_importa_sola", Writing::RowByRow, &Import::args);
    // Rows 2 and 3 (D1, D2) were committed by t_importa_sola, row 4 was refused and D4 was not
    // written.
    EXPECT_EQ(w.lines, (std::vector<int>{2, 3}));
    EXPECT_EQ(w.report, "Se grabaron las filas 2 a 3. La fila 4 no se pudo grabar: Monto sobre el tope. Las filas "
                        "siguientes no se grabaron.");
    EXPECT_EQ(stored(), "D1|Uno|100.00 / D2|Dos|200.00");
}

TEST_F(Import, AConnectionLostInTheMiddleOfOneTransactionWritesNothing) {
    const QString path = csv("corte.csv", "codigo,nombre,monto,fecha\nE1,Uno,1,\nE2,Dos,2,\nE3,Tres,3,\n");
    const gvb::import::Table t = gvb::import::read(path, kFields);
    signIn();
    const gvb::import::Written w =
        gvb::import::write(*data, t, "t_importa", Writing::OneTransaction, [&](const gvb::import::Row& r) {
            // The callback runs as each row is about to be sent. The connection is killed at row 3
            // (E2), after E1 went inside the open transaction, and E1 is not kept.
            if (r.line == 3) killConnection();
            return r.args();
        });
    EXPECT_FALSE(w.complete);
    EXPECT_EQ(w.report, "No se grabó ninguna fila: se perdió la conexión antes de la fila 3.");
    EXPECT_EQ(stored(), "");
}

TEST(ImportLines, RangesOfSheetRows) {
    EXPECT_EQ(gvb::import::lineRanges({}), "");
    // Consecutive rows collapse into "first a last", even a pair such as 9 and 10. A lone row
    // stands by itself, and an empty list gives an empty string.
    EXPECT_EQ(gvb::import::lineRanges({2, 3, 4, 7, 9, 10}), "2 a 4, 7, 9 a 10");
}

}  // namespace
