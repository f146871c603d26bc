// The import of an other system's day: the layout of the chosen system, the preview of a file (read in
// a query thread), the lines that are marked and left out, the confirmation, the lines sent and the
// closing (in a query thread, the gauge moving), on a console signed in for real; a refused line and a
// lost connection store nothing and keep the preview; a declined confirmation drops it. Workbooks that
// LibreOffice wrote: text amounts, dates in an amount column and unknown codes are marked and never
// priced at 0; a corrected file replaces the day; two trees import and close one day side by side.
#include "core/Diro.h"
#include "othersys/OtherSystemsForms.h"
#include "othersys/Preve.h"
#include "platform/Controls.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/SistemasFixture.h"
#include "tests/support/WorkbookXml.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace gvb::test {
namespace {

const char* const kLayout =
    R"({"filtros":["Total"],"xcol":"1","NrocolBrutas":"2","MontosCero":"false","Pos_cod_2":"1"})";

// Two heading lines, seven lines the layout keeps, an empty line, a zero line and the total line.
const char* const kDay =
    "Reporte del dia,,\n"
    "Codigo,Ventas,Premios\n"
    "X-A1,1000,300\n"
    "X-A11,500,100\n"
    ",,\n"
    "X-A111,200,50\n"
    "X-A1111,100,0\n"
    "X-R111,800,200\n"
    "X-A2,\"400,5\",500\n"
    "X-ZZ,70,1\n"
    "X-Z0,0,5\n"
    "Total General,3070.5,1151\n";

class Preve : public WithWorkbooks<FormsOn<SistemasDb, registerOtherSystemsForms>> {
protected:
    void seed() override {
        // The day starts with nothing imported: the file decides.
        exec("DELETE FROM sistemas_lote");
        exec("DELETE FROM historico_sistemas_age");
        exec("DELETE FROM historico_sistemas_rec");
        exec("DELETE FROM sistemas_sin_codigo");
        auditFrom = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
        file = write("dia.csv", kDay);
        exec("UPDATE cargos_concepto SET linea_ini = 3, c2 = 1, c3 = 2, ruta_def = " + q(file.toStdString()) +
             ", cargo_data = " + q(kLayout) + " WHERE id = 16");
        exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles, cargo_data) VALUES "
             "(30, 'SIN FORMATO', '0001', 1, 0, 0, NULL)");
    }
    static QString write(const QString& name, const QByteArray& bytes) {
        const QString path = QDir::current().filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    TfrmPreve& form() { return ui::single<TfrmPreve>(); }
    // The preview or the process ran in its query thread and came back.
    static void settle(TfrmPreve& f) { EXPECT_TRUE(QTest::qWaitFor([&] { return !f.busy(); }, 30000)); }
    static void preview(TfrmPreve& f) {
        f.busco->click();
        EXPECT_TRUE(f.busy() || f.Lista->RowCount() >= 0);
        settle(f);
    }
    // "Procesar", answering the question on marked lines with `leaveOut` and the confirmation `word`.
    void process(TfrmPreve& f, const QString& word, bool leaveOut = true) {
        FormDriver drive;
        answer(drive, word);
        boxes.confirmAnswers.push_back(leaveOut);
        f.proce->click();
        settle(f);
        boxes.confirmAnswers.clear();
    }
    static QString workbook(const char* name) {
        return QString::fromStdString(buildDir() + "/tests/othersys_workbooks/" + name + ".xlsx");
    }
    void choose(TfrmPreve& f, const QString& name) {
        const int i = f.systems.ajustes->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        f.systems.ajustes->setCurrentIndex(i);
    }
    // Shows the form on the fixture's day with system 16 chosen, and runs `script`.
    void withForm(const std::function<void(TfrmPreve&)>& script) {
        FormDriver drive;
        drive.when("TfrmPreve", [&](TForm&) {
            TfrmPreve& f = form();
            f.fecha->setDate(QDate::fromString(kSistemasDia, Qt::ISODate));
            choose(f, "SISTEMA X");
            script(f);
        });
        form().ShowModal();
    }
    static QStringList column(ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
    // The confirmation answers `word` ("" presses "Cerrar"); its labels are kept.
    void answer(FormDriver& drive, const QString& word) {
        drive.when("TfrmPreve1", [this, word](TForm&) {
            auto& c = ui::single<TfrmPreve1>();
            asked = {c.xproce->text(), c.xquien->text(), c.xsistema->text(), c.xfilas->text()};
            if (word.isEmpty()) return c.cmdCerrar->click();
            c.Edit1->setText(word);
            c.cmdAceptar->click();
        });
    }
    Rows sentLines() {
        return rows("SELECT operacion FROM auditoria WHERE operacion LIKE 'his_sistemas_pro %' AND id > " + auditFrom +
                    " ORDER BY id");
    }
    Rows dayRows() {
        return rows("SELECT 'A', cod_agencia, cod_2, ventas, premios, utilidad_total FROM historico_sistemas_age WHERE "
                    "id_sistema = 16 UNION ALL SELECT 'R', cod_agencia, cod_2, ventas, premios, utilidad_total FROM "
                    "historico_sistemas_rec WHERE id_sistema = 16 UNION ALL SELECT 'S', '', cod_2, valores, '', '' "
                    "FROM sistemas_sin_codigo ORDER BY 1, 2, 3");
    }
    Rows postings() {
        return rows("SELECT 'A', cod_agencia, fecha, monto FROM cargos_varios WHERE tipo_car = 16 UNION ALL SELECT 'R', "
                    "cod_agencia, fecha, monto FROM cargos_varios_rec WHERE tipo_car = 16 ORDER BY 1, 2, 3");
    }
    Rows accountRows() {
        return rows("SELECT cod_agencia, vb, varios, saldo FROM historico_pendiente WHERE fecha = " + q(kSistemasDia) +
                    " ORDER BY 1");
    }

    QString file;
    QStringList asked;
    std::string auditFrom;
};

const char* const kMarked = "Fila 10 (X-ZZ): Codigo alterno desconocido: X-ZZ";

TEST_F(Preve, AFileIsPreviewedSentAndClosedAndTheSameFileAgainChangesNothing) {
    console(kHeadOffice);
    const Rows before = accountRows();
    Rows rec, posted, accounts;
    withForm([&](TfrmPreve& f) {
        EXPECT_EQ(f.systems.id(), "16");
        EXPECT_EQ(f.xruta->text(), file);
        EXPECT_FALSE(f.xfecha->text().isEmpty());
        preview(f);
        // The unknown code is marked, named, and counts in no total.
        EXPECT_EQ(boxes.texts(),
                  QStringList{QStringLiteral("Filas marcadas en rojo, que no se procesaran (1):\r\n") + kMarked});
        EXPECT_EQ(column(*f.Lista, "c1"),
                  (QStringList{"X-A1", "X-A11", "X-A111", "X-A1111", "X-R111", "X-A2", "X-ZZ"}));
        EXPECT_EQ(column(*f.Lista, "c2"), (QStringList{"1000", "500", "200", "100", "800", "400,5", "70"}));
        EXPECT_EQ(column(*f.Lista, "c0"), QStringList(7, QString()));
        EXPECT_EQ(column(*f.Lista, "M"), (QStringList{"0", "0", "0", "0", "0", "0", "1"}));
        EXPECT_EQ(f.Lista->Cells(1, 6).fontColor(), QColor(Qt::red));
        EXPECT_EQ(column(*f.Lista, "accion"), (QStringList{"", "", "", "", "", "", "NO SE PROCESA"}));
        {
            // The mark reads whole in its column, bold as it is drawn.
            QFont bold = f.Lista->font();
            bold.setBold(true);
            EXPECT_GE(f.Lista->columnWidth(f.Lista->ColumnOf("accion")),
                      QFontMetrics(bold).horizontalAdvance("NO SE PROCESA"));
        }
        {
            // Drawn in a red that reads on the grid's fill, never turned white or black.
            const QModelIndex cell = f.Lista->sourceModel()->index(6, 1);
            const QColor shown = f.Lista->sourceModel()->data(cell, Qt::ForegroundRole).value<QColor>();
            const QVariant fill = f.Lista->sourceModel()->data(cell, Qt::BackgroundRole);
            const QColor base = fill.isValid() ? fill.value<QColor>() : f.Lista->palette().color(QPalette::Base);
            EXPECT_GE(gvb::ui::contrastRatio(base, shown), gvb::ui::kReadableContrast);
            EXPECT_TRUE(shown.red() > shown.green() + 60 && shown.red() > shown.blue() + 60) << shown.name().toStdString();
        }
        EXPECT_EQ(f.xno, 3) << "the empty line, the zero line and the total";
        EXPECT_EQ(f.xt[2]->text(), "3,000.50");
        EXPECT_EQ(f.xt[3]->text(), "1,150.00");
        EXPECT_EQ(f.xt[4]->text(), "0.00");
        EXPECT_TRUE(f.proce->isEnabled());

        boxes.clear();
        int moved = 0;
        auto c = QObject::connect(f.Ga, &QProgressBar::valueChanged, [&](int v) { moved = std::max(moved, v); });
        process(f, "si");
        QObject::disconnect(c);
        EXPECT_EQ(moved, 6) << "the gauge follows the lines sent";
        EXPECT_EQ(asked, (QStringList{"Por Primera Vez...", "", "SISTEMA X Para Fecha : 12/12/2026",
                                      "FILAS IGNORADAS : 4"}));
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_TRUE(boxes.texts()[0].startsWith("Hay 1 filas marcadas que no se procesaran")) << boxes.texts()[0].toStdString();
        EXPECT_TRUE(boxes.texts()[0].contains("con las 3 que el formato deja fuera, 4 filas ignoradas"))
            << "the count the stored summary gives: " << boxes.texts()[0].toStdString();
        EXPECT_EQ(boxes.texts()[1], QStringLiteral("Se Ejecutaron Correctamente los Calculos...\r\nFilas no "
                                                   "procesadas (1):\r\n") + kMarked);
        EXPECT_EQ(f.Lista->RowCount(), 0) << "the form is cleared after the closing";
        EXPECT_FALSE(f.proce->isEnabled());
    });
    EXPECT_EQ(sentLines(), (Rows{{"his_sistemas_pro 16 2026-12-12 X-A1 [1000|300|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-A11 [500|100|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-A111 [200|50|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-A1111 [100|0|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-R111 [800|200|||||||]"},
                                 {"his_sistemas_pro 16 2026-12-12 X-A2 [400.5|500|||||||]"}}));
    const std::string summary = "Filas no procesadas = 1, lineas con division por cero = 0 | Procesado el archivo : " +
                                file.toStdString() +
                                " para el Sitema : SISTEMA X en la fecha : 12/12/2026 Filas Ignoradas = 4 Con los "
                                "siguientes Totales : C2= 3,000.50 C3= 1,150.00 C4= 0.00 C5= 0.00 C6= 0.00 C7= 0.00 "
                                "C8= 0.00 C9= 0.00 C10= 0.00 Filas no procesadas (1): " +
                                kMarked;
    EXPECT_EQ(rows("SELECT banca, quien, resumen FROM cierres_sistemas WHERE ide_sistema = 16"),
              (Rows{{"0001", "red", summary}}));
    // The audit names the lines left out: in the closing's summary, and one row a line.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE operacion LIKE 'his_sistemas_fin A 16 2026-12-12 %' AND "
                     "operacion LIKE '%Filas no procesadas (1): Fila 10 (X-ZZ)%' AND id > " +
                     auditFrom),
              "1");
    EXPECT_EQ(rows("SELECT operacion FROM auditoria_completa WHERE operacion LIKE 'his_sistemas_fuera %' AND id > " +
                   auditFrom),
              (Rows{{std::string("his_sistemas_fuera 16 2026-12-12 ") + kMarked}}));
    EXPECT_EQ(scalar("SELECT varios FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = " + q(kSistemasDia)),
              "480.00");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_sin_codigo"), "0");
    EXPECT_NE(accountRows(), before);
    EXPECT_FALSE(postings().empty());
    rec = dayRows(), posted = postings(), accounts = accountRows();

    boxes.clear();
    withForm([&](TfrmPreve& f) {
        preview(f);
        process(f, "SI");
        ASSERT_EQ(asked.size(), 4);
        EXPECT_TRUE(asked[0].startsWith("Reemplazara al Cierre del : 14/12/2026")) << asked[0].toStdString();
        EXPECT_EQ(asked[1], "Ejecutado Por : red");
        EXPECT_TRUE(boxes.last().startsWith("Se Ejecutaron Correctamente los Calculos...")) << boxes.last().toStdString();
    });
    EXPECT_EQ(dayRows(), rec);
    EXPECT_EQ(postings(), posted);
    EXPECT_EQ(accountRows(), accounts);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "1");
}

// A line whose posting would leave its code no room for its fixed charges and loans is marked in the
// preview, in the closing's words, by the rule the closing applies; "Procesar" leaves that line out and
// posts the others. A1 (a fixed charge of 10.00 a day: 3,710.00 to come) is brought to the top of its
// range less that and less `room`; its line (Fila 3) posts 480.00. One cent short it is marked; with
// room for it, nothing but the unknown code is. The preview's question writes nothing and takes no lock
// row.
TEST_F(Preve, ALineThatLeavesItsCodeNoRoomForItsFixedChargesAndLoansIsMarkedAndLeftOut) {
    exec(
        "INSERT INTO desc_cargos_fijos (cod_agencia, descripcion, monto, mask, estado, fecha) VALUES "
        "('A1', 'ALQUILER', 10.00, 127, 'A', '2026-12-01')");
    console(kHeadOffice);
    const QString noRoom = QStringLiteral(
        "Fila 3 (X-A1): SIN MARGEN: El monto deja el saldo de A1 sin lugar para sus "
        "cargos fijos y prestamos por cobrar dentro del rango admitido");
    for (const bool fits : {false, true}) {
        const std::string room = fits ? "480.00" : "479.99";
        SCOPED_TRACE(room);
        exec("DELETE FROM cargos_varios WHERE cod_agencia = 'A1' AND desc_pago = 'tope'");
        exec("CALL acc_recalc('A1', '2026-12-11')");
        exec(
            "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
            "SELECT 'A1', f, NOW(), '0001', 'red', 0, m, 'tope' FROM (SELECT '2026-12-11' AS f, -(SELECT saldo "
            "FROM historico_pendiente WHERE cod_agencia = 'A1' ORDER BY fecha DESC LIMIT 1) AS m UNION ALL SELECT " +
            q(kSistemasDia) + ", 999999999999.99 - 3710 - " + room + ") t");
        exec("CALL acc_recalc('A1', '2026-12-11')");
        boxes.clear();
        const std::string from = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
        withForm([&](TfrmPreve& f) {
            const std::string lockRows = scalar("SELECT COUNT(*) FROM bloqueos"),
                              audit = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
            preview(f);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM bloqueos"), lockRows);
            EXPECT_EQ(scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria"), audit);
            EXPECT_EQ(boxes.texts(),
                      QStringList{
                          QStringLiteral("Filas marcadas en rojo, que no se procesaran (%1):\r\n").arg(fits ? 1 : 2) +
                          (fits ? QString() : noRoom + QStringLiteral("\r\n")) + kMarked});
            EXPECT_EQ(column(*f.Lista, "M"), (QStringList{fits ? "0" : "1", "0", "0", "0", "0", "0", "1"}));
            EXPECT_EQ(column(*f.Lista, "accion"),
                      (QStringList{fits ? "" : "SIN MARGEN", "", "", "", "", "", "NO SE PROCESA"}));
            EXPECT_EQ(f.Lista->Cells(1, 0).fontColor(), fits ? f.Lista->Cells(1, 1).fontColor() : QColor(Qt::red));
            EXPECT_EQ(f.xt[2]->text(), fits ? "3,000.50" : "2,000.50");
            EXPECT_EQ(f.xt[3]->text(), fits ? "1,150.00" : "850.00");
            boxes.clear();
            process(f, "si");
            EXPECT_EQ(asked.value(3), fits ? "FILAS IGNORADAS : 4" : "FILAS IGNORADAS : 5");
            ASSERT_EQ(boxes.texts().size(), 2);
            EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Hay %1 filas marcadas").arg(fits ? 1 : 2)))
                << boxes.texts()[0].toStdString();
            EXPECT_TRUE(boxes.texts()[1].startsWith("Se Ejecutaron Correctamente los Calculos..."))
                << boxes.texts()[1].toStdString();
            EXPECT_EQ(boxes.texts()[1].contains(noRoom), !fits) << boxes.texts()[1].toStdString();
        });
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = 16 AND cod_agencia = 'A1'"),
                  fits ? "1" : "0");
        EXPECT_EQ(scalar("SELECT IFNULL(SUM(monto), 0) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A1'"),
                  fits ? "480.00" : "0.00");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = 16"), fits ? "5" : "4");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A2'"), "1");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria_completa WHERE operacion = " +
                         q("his_sistemas_fuera 16 2026-12-12 " + noRoom.toStdString()) + " AND id > " + from),
                  fits ? "0" : "1");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = 16 AND resumen LIKE " +
                         q(std::string("%Filas Ignoradas = ") + (fits ? "4" : "5") + " %")),
                  "1");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
        EXPECT_EQ(scalar("SELECT acc_margen_error('A1', 0, 0, 'sin lugar')"), "");
    }
}

// A line of the file left out (marked by the preview, whatever the reason) is no drop: its code's row of
// the day, its posting and its balances stay as they were, while the other lines are posted. A1 (a
// fixed charge) has a row of the day that posts a gain, and is brought to the top of its range less
// 1.00: a much larger gain is set aside for want of room, an amount that does not read is marked; in
// both, taking A1's row away would fit the room (a fall), so only the mark keeps it.
TEST_F(Preve, ALineLeftOutKeepsItsCodesRowPostingAndBalanceAsTheyWere) {
    exec(
        "INSERT INTO desc_cargos_fijos (cod_agencia, descripcion, monto, mask, estado, fecha) VALUES "
        "('A1', 'ALQUILER', 10.00, 127, 'A', '2026-12-01')");
    console(kHeadOffice);
    write("dia.csv", "Reporte,,\nCodigo,Ventas,Premios\nX-A1,1000,0\nX-A11,100,0\n");
    withForm([&](TfrmPreve& f) {
        preview(f);
        process(f, "SI");
    });
    const std::string a1 =
        "SELECT cod_2, ventas, premios, utilidad_total, queda FROM historico_sistemas_age WHERE id_sistema = 16 AND "
        "cod_agencia = 'A1'";
    const std::string posted = "SELECT SUM(monto) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A1'";
    const std::string balances = "SELECT fecha, saldo FROM historico_pendiente WHERE cod_agencia = 'A1' ORDER BY fecha";
    const Rows row = rows(a1);
    ASSERT_EQ(row.size(), 1u);
    const std::string posting = scalar(posted);
    // Its latest balance to 0 the day before its latest day, then to the top less 1.00 and what is to come.
    for (const char* top :
         {"fecha - INTERVAL 1 DAY, -saldo", "fecha, 999999999999.99 - 1.00 - acc_por_venir('A1', 0) - saldo"}) {
        exec(std::string("INSERT INTO cargos_varios (cod_agencia, fecha, monto, fecha_car, banca, usuario, tipo_car, "
                         "desc_pago) SELECT 'A1', ") +
             top +
             ", NOW(), '0001', 'red', 0, 'tope' FROM historico_pendiente WHERE cod_agencia = 'A1' ORDER BY fecha "
             "DESC LIMIT 1");
        exec("CALL acc_recalc('A1', '2026-12-11')");
    }
    const Rows balance = rows(balances);
    struct Case {
        const char* file;
        const char* mark;
    };
    int a11 = 200;
    for (const Case& c : {Case{"X-A1,5000,0", "SIN MARGEN"}, Case{"X-A1,abc,0", "NO SE PROCESA"}}) {
        SCOPED_TRACE(c.file);
        write("dia.csv",
              QByteArray("Reporte,,\nCodigo,Ventas,Premios\n") + c.file + "\nX-A11," + QByteArray::number(a11) + ",0\n");
        boxes.clear();
        withForm([&](TfrmPreve& f) {
            preview(f);
            EXPECT_EQ(column(*f.Lista, "accion"), (QStringList{c.mark, ""}));
            process(f, "SI");
        });
        EXPECT_EQ(rows(a1), row);
        EXPECT_EQ(scalar(posted), posting);
        EXPECT_EQ(rows(balances), balance);
        EXPECT_EQ(scalar("SELECT ventas FROM historico_sistemas_age WHERE id_sistema = 16 AND cod_agencia = 'A11'"),
                  std::to_string(a11) + ".00");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
        a11 += 100;
    }
}

// Lines of one alternate code: the batch keeps the last one sent, and the preview judges that one. R11
// (a loan) keeps room for 1.5 times what A11's line of 100 posts it: two lines of 200 leave it room
// (the last replaces the first), and the closing posts the last; a last line of 300 does not, and every
// line of X-A11 goes with it, so A11's row stays as it was.
TEST_F(Preve, TheLastLineOfAnAlternateCodeIsWhatThePreviewJudges) {
    exec(
        "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
        "VALUES ('R', 'R11', 'P', 1000, 40, 127, '2026-12-13', 'R1', '0001', 'red')");
    console(kHeadOffice);
    write("dia.csv", "Reporte,,\nCodigo,Ventas,Premios\nX-A1,100,0\nX-A11,100,0\n");
    withForm([&](TfrmPreve& f) {
        preview(f);
        process(f, "SI");
    });
    const std::string r11 = "SELECT SUM(monto) FROM cargos_varios_rec WHERE tipo_car = 16 AND cod_agencia = 'R11'";
    const std::string posting = scalar(r11);
    ASSERT_NE(posting, "NULL") << boxes.texts().join(" / ").toStdString() << testing::PrintToString(postings());
    // Its latest balance to 0 the day before its latest day, then to the top less 1.5 times that posting
    // and what is to come.
    for (const std::string& top : {std::string("fecha - INTERVAL 1 DAY, -saldo"),
                                   "fecha, 999999999999.99 - 1.5 * " + posting + " - acc_por_venir('R11', 0) - saldo"}) {
        exec(
            "INSERT INTO cargos_varios_rec (cod_agencia, fecha, monto, fecha_car, banca, usuario, tipo_car, "
            "desc_pago) SELECT 'R11', " +
            top +
            ", NOW(), '0001', 'red', 0, 'tope' FROM historico_pendiente_rec WHERE cod_agencia = 'R11' ORDER BY "
            "fecha DESC LIMIT 1");
        exec("CALL acc_recalc('R11', '2026-12-11')");
    }
    struct Case {
        const char* last;
        QStringList marks;
        const char* ventas;
    };
    for (const Case& c : {Case{"200", {"", "", ""}, "200.00"}, Case{"300", {"SIN MARGEN", "SIN MARGEN", ""}, "200.00"}}) {
        SCOPED_TRACE(c.last);
        write("dia.csv", QByteArray("Reporte,,\nCodigo,Ventas,Premios\nX-A11,200,0\nX-A11,") + c.last + ",0\nX-A1,100,0\n");
        boxes.clear();
        withForm([&](TfrmPreve& f) {
            preview(f);
            EXPECT_EQ(column(*f.Lista, "accion"), c.marks);
            process(f, "SI");
        });
        EXPECT_EQ(scalar("SELECT ventas FROM historico_sistemas_age WHERE id_sistema = 16 AND cod_agencia = 'A11'"),
                  c.ventas);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = 16 AND cod_agencia = 'A1'"), "1");
        EXPECT_EQ(scalar("SELECT acc_margen_error('R11', 0, 0, 'sin lugar')"), "");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
    }
}

// The same for the room of a sub-bank the lines roll up to: R11 (a loan of 1,000.00 still to collect)
// brought to the top of its range less that and 5.00. Its agencies' and sub-banks' lines, none with a
// loan or fixed charge of its own, are marked in R11's words; "Procesar" leaves them out, posts the
// others, and R11 keeps its room.
TEST_F(Preve, LinesWhoseRolledUpRowLeavesASubBankNoRoomAreMarkedAndLeftOut) {
    exec(
        "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
        "VALUES ('R', 'R11', 'P', 1000, 40, 127, '2026-12-13', 'R1', '0001', 'red')");
    exec(
        "INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
        "SELECT 'R11', f, NOW(), '0001', 'red', 0, m, 'tope' FROM (SELECT '2026-12-11' AS f, -(SELECT saldo "
        "FROM historico_pendiente_rec WHERE cod_agencia = 'R11' ORDER BY fecha DESC LIMIT 1) AS m UNION ALL SELECT " +
        q(kSistemasDia) + ", 999999999999.99 - 1000 - 5.00) t");
    exec("CALL acc_recalc('R11', '2026-12-11')");
    console(kHeadOffice);
    withForm([&](TfrmPreve& f) {
        preview(f);
        EXPECT_EQ(column(*f.Lista, "accion"),
                  (QStringList{"", "SIN MARGEN", "SIN MARGEN", "SIN MARGEN", "SIN MARGEN", "", "NO SE PROCESA"}));
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_TRUE(boxes.texts()[0].contains(
            "Fila 4 (X-A11): SIN MARGEN: El monto deja el saldo de R11 sin lugar para sus cargos fijos y prestamos "
            "por cobrar dentro del rango admitido"))
            << boxes.texts()[0].toStdString();
        boxes.clear();
        process(f, "SI");
    });
    EXPECT_EQ(rows("SELECT cod_2 FROM historico_sistemas_age WHERE id_sistema = 16 UNION ALL SELECT cod_2 FROM "
                   "historico_sistemas_rec WHERE id_sistema = 16 AND origen = 'I' ORDER BY 1"),
              (Rows{{"X-A1"}, {"X-A2"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios_rec WHERE tipo_car = 16 AND cod_agencia = 'R11'"), "0");
    EXPECT_EQ(scalar("SELECT acc_margen_error('R11', 0, 0, 'sin lugar')"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
}

// A re-import that drops an agency's row takes that row's postings away: A11's loss of 500.00 rolls up to
// R11 (a loan of 100,000.00 still to collect), so dropping it raises R11 by 500.00. With R11 at the top of
// its range less the loan and `room`, the preview shows the dropped row after the file's lines, marked
// "SIN MARGEN" in R11's words, exactly when the closing keeps it as it was. The row is named by its code and
// the alternate code it bears: once A11's alternate code is renamed and its old one given to A2, "X-A11"
// alone would name A2's line as the one set aside, in the preview, the audit and the closing's answer.
TEST_F(Preve, ADroppedRowIsMarkedWhenTheClosingWouldKeepIt) {
    exec(
        "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
        "VALUES ('R', 'R11', 'P', 100000, 40, 127, '2026-12-13', 'R1', '0001', 'red')");
    console(kHeadOffice);
    const QString noRoom = QStringLiteral(
        "Fila del dia de A11 (X-A11): SIN MARGEN: El monto deja el saldo de R11 sin lugar para sus cargos fijos y "
        "prestamos por cobrar dentro del rango admitido");
    struct Case {
        bool kept;
        bool renamed;
    };
    for (const Case& c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        const bool kept = c.kept;
        const std::string room = kept ? "50.00" : "500.00";
        SCOPED_TRACE(room + (c.renamed ? " renamed" : ""));
        exec(
            "UPDATE porcentaje_sistemas_age SET cod_2 = CONCAT('X-', cod_agencia) WHERE ide_sistema = 16 AND "
            "cod_agencia IN ('A11', 'A2')");
        write("dia.csv", "Reporte,,\nCodigo,Ventas,Premios\nX-A1,100,0\nX-A11,100,600\nX-A111,100,0\n");
        withForm([&](TfrmPreve& f) {
            preview(f);
            process(f, "SI");
        });
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = 16 AND cod_agencia = 'A11'"), "1");
        exec("DELETE FROM cargos_varios_rec WHERE cod_agencia = 'R11' AND desc_pago = 'tope'");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        exec(
            "INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
            "SELECT 'R11', f, NOW(), '0001', 'red', 0, m, 'tope' FROM (SELECT '2026-12-11' AS f, -IFNULL((SELECT saldo "
            "FROM historico_pendiente_rec WHERE cod_agencia = 'R11' AND fecha <= '2026-12-11' ORDER BY fecha DESC "
            "LIMIT 1), 0) AS m) t");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        exec(
            "INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
            "SELECT 'R11', " +
            q(kSistemasDia) + ", NOW(), '0001', 'red', 0, 999999999999.99 - " + room +
            " - acc_por_venir('R11', 0) - (SELECT saldo FROM historico_pendiente_rec WHERE cod_agencia = 'R11' ORDER BY "
            "fecha DESC LIMIT 1), 'tope'");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        const Rows a11 = rows(
            "SELECT cod_2, utilidad_total FROM historico_sistemas_age WHERE id_sistema = 16 AND "
            "cod_agencia = 'A11'");
        if (c.renamed) {
            exec("UPDATE porcentaje_sistemas_age SET cod_2 = 'X-A11B' WHERE ide_sistema = 16 AND cod_agencia = 'A11'");
            exec("UPDATE porcentaje_sistemas_age SET cod_2 = 'X-A11' WHERE ide_sistema = 16 AND cod_agencia = 'A2'");
        }
        const std::string from = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
        write("dia.csv", "Reporte,,\nCodigo,Ventas,Premios\nX-A1,100,0\nX-A111,100,0\n");
        boxes.clear();
        withForm([&](TfrmPreve& f) {
            preview(f);
            EXPECT_EQ(column(*f.Lista, "accion"), kept ? (QStringList{"", "", "SIN MARGEN"}) : (QStringList{"", ""}));
            EXPECT_EQ(column(*f.Lista, "c1"),
                      kept ? (QStringList{"X-A1", "X-A111", "A11 (X-A11)"}) : (QStringList{"X-A1", "X-A111"}));
            EXPECT_EQ(boxes.texts(),
                      kept ? QStringList{QStringLiteral("Filas del dia que este cierre quitaria y que mantendra como "
                                                        "estaban (1):\r\n") +
                                         noRoom}
                           : QStringList{});
            // Nothing of the file is marked: every line goes, and the closing answers for the dropped row.
            EXPECT_TRUE(f.proce->isEnabled());
            boxes.clear();
            process(f, "SI");
            EXPECT_EQ(asked.value(3), "FILAS IGNORADAS : 0");
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_EQ(boxes.texts()[0].contains("A11 (X-A11)"), kept) << boxes.texts()[0].toStdString();
        });
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria_completa WHERE operacion LIKE " +
                         q("his_sistemas_fin 16 2026-12-12 A11 (X-A11) | SIN MARGEN: %") + " AND id > " + from),
                  kept ? "1" : "0");
        EXPECT_EQ(rows("SELECT cod_2, utilidad_total FROM historico_sistemas_age WHERE id_sistema = 16 AND "
                       "cod_agencia = 'A11'"),
                  kept ? a11 : Rows{});
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
        EXPECT_EQ(scalar("SELECT acc_margen_error('R11', 0, 0, 'sin lugar')"), "");
        exec("DELETE FROM cargos_varios_rec WHERE cod_agencia = 'R11' AND desc_pago = 'tope'");
        exec("CALL acc_recalc('R11', '2026-12-11')");
    }
}

// A line the preview marks for another reason is sent as left out, and the closing keeps the row of the
// day it names as it was: no drop. A11's row (a gain of 720.00 rolling up to R11, a loan still to collect)
// would, taken away, make room for A111's rise of 405.00 at R11; with R11 at the top of its range less the
// loan and 50.00, the preview judges A111's line as the closing will, with A11's row kept: it marks it, and
// the closing sets aside nothing the preview did not mark. The line left out names A11's row by an
// alternate code A11 no longer bears (unknown now), or by A11's own with an amount that does not read.
TEST_F(Preve, ARowThatAMarkedLineNamesIsKeptWhenLaterLinesAreJudged) {
    exec(
        "INSERT INTO prestamos (tipo, cod, descripcion, monto, abono, mask, fecha, receptor, cod_ban_aut, usuario) "
        "VALUES ('R', 'R11', 'P', 100000, 40, 127, '2026-12-13', 'R1', '0001', 'red')");
    console(kHeadOffice);
    struct Case {
        const char* line;
        bool renamed;
    };
    for (const Case& c : {Case{"X-A11,1000,0", true}, Case{"X-A11,abc,0", false}}) {
        SCOPED_TRACE(c.line);
        exec("UPDATE porcentaje_sistemas_age SET cod_2 = 'X-A11' WHERE ide_sistema = 16 AND cod_agencia = 'A11'");
        exec("DELETE FROM cargos_varios_rec WHERE cod_agencia = 'R11' AND desc_pago = 'tope'");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        write("dia.csv", "Reporte,,\nCodigo,Ventas,Premios\nX-A1,100,0\nX-A11,1000,0\nX-A111,100,0\n");
        withForm([&](TfrmPreve& f) {
            preview(f);
            process(f, "SI");
        });
        const std::string day =
            "SELECT cod_agencia, cod_2, utilidad_total FROM historico_sistemas_age WHERE id_sistema = 16 AND "
            "cod_agencia IN ('A11', 'A111') ORDER BY 1";
        const Rows before = rows(day);
        ASSERT_EQ(before, (Rows{{"A11", "X-A11", "720.00"}, {"A111", "X-A111", "72.00"}}));
        // R11's latest balance to 0 on the 11th, then to the top less the loan and 50.00.
        exec(
            "INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
            "SELECT 'R11', '2026-12-11', NOW(), '0001', 'red', 0, -IFNULL((SELECT saldo FROM historico_pendiente_rec "
            "WHERE cod_agencia = 'R11' AND fecha <= '2026-12-11' ORDER BY fecha DESC LIMIT 1), 0), 'tope'");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        exec(
            "INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
            "SELECT 'R11', " +
            q(kSistemasDia) +
            ", NOW(), '0001', 'red', 0, 999999999999.99 - 50.00 - acc_por_venir('R11', 0) - (SELECT saldo FROM "
            "historico_pendiente_rec WHERE cod_agencia = 'R11' ORDER BY fecha DESC LIMIT 1), 'tope'");
        exec("CALL acc_recalc('R11', '2026-12-11')");
        if (c.renamed)
            exec("UPDATE porcentaje_sistemas_age SET cod_2 = 'X-A11B' WHERE ide_sistema = 16 AND cod_agencia = 'A11'");
        const std::string from = scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria");
        write("dia.csv", QByteArray("Reporte,,\nCodigo,Ventas,Premios\nX-A1,100,0\n") + c.line + "\nX-A111,1000,0\n");
        boxes.clear();
        withForm([&](TfrmPreve& f) {
            preview(f);
            EXPECT_EQ(column(*f.Lista, "accion"), (QStringList{"", "NO SE PROCESA", "SIN MARGEN"}));
            process(f, "SI");
        });
        // The closing set aside nothing itself: what it left out is what the preview marked.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria_completa WHERE operacion LIKE "
                         "'his_sistemas_fin 16 2026-12-12 % | SIN MARGEN: %' AND id > " +
                         from),
                  "0");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria_completa WHERE operacion LIKE "
                         "'his_sistemas_fuera 16 2026-12-12 Fila 5 (X-A111): SIN MARGEN: %' AND id > " +
                         from),
                  "1");
        EXPECT_EQ(rows(day), before);
        EXPECT_EQ(scalar("SELECT acc_margen_error('R11', 0, 0, 'sin lugar')"), "");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
    }
}

TEST_F(Preve, ADeclinedConfirmationDropsThePreviewAndSendsNothing) {
    console(kHeadOffice);
    for (const QString word : {"NO", "no", "Si", ""}) {
        SCOPED_TRACE(word.toStdString());
        boxes.clear();
        withForm([&](TfrmPreve& f) {
            preview(f);
            ASSERT_EQ(f.Lista->RowCount(), 7);
            boxes.clear();
            process(f, word);
            EXPECT_EQ(f.Lista->RowCount(), 0);
            EXPECT_FALSE(f.proce->isEnabled());
            EXPECT_EQ(f.xt[2]->text(), "");
        });
        EXPECT_EQ(boxes.texts().size(), word == "Si" ? 2 : 1);
        if (word == "Si") {
            EXPECT_EQ(boxes.last(), "Debe Escribir SI o NO..");
        }
    }
    // Declining to leave the marked lines out keeps the preview and asks nothing more.
    withForm([&](TfrmPreve& f) {
        preview(f);
        asked.clear();
        process(f, "si", false);
        EXPECT_EQ(asked, QStringList{});
        EXPECT_EQ(f.Lista->RowCount(), 7);
        EXPECT_TRUE(f.proce->isEnabled());
    });
    EXPECT_EQ(sentLines(), Rows{});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "0");
}

// The server refuses a line the preview accepted (its code lost its parameters meanwhile): nothing of
// the import is stored, the preview stays, and the refusal names the line.
TEST_F(Preve, ARefusedLineStoresNothingAndKeepsThePreview) {
    console(kHeadOffice);
    file = write("dia.csv", QByteArray("a\nb\nX-A1,1000,300\nX-A11,5,1\nX-A2,400,500\n"));
    withForm([&](TfrmPreve& f) {
        preview(f);
        ASSERT_EQ(f.Lista->RowCount(), 3);
        EXPECT_EQ(boxes.texts(), QStringList{});
        exec("DELETE FROM porcentaje_sistemas_age WHERE ide_sistema = 16 AND cod_agencia = 'A11'");
        process(f, "si");
        EXPECT_EQ(boxes.texts(), QStringList{"Fila 4 (X-A11): Codigo alterno desconocido: X-A11"});
        EXPECT_EQ(f.Lista->RowCount(), 3);
        EXPECT_TRUE(f.proce->isEnabled());
        EXPECT_FALSE(f.Panel4->isVisible());
    });
    const Rows trail = sentLines();
    ASSERT_EQ(trail.size(), 2u) << "the first line, and the refusal of the second; the third was never sent";
    EXPECT_NE(trail[1][0].find("X-A11"), std::string::npos);
    EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM historico_sistemas_age) + (SELECT COUNT(*) FROM sistemas_lote) + "
                     "(SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16)"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "0");
}

TEST_F(Preve, ALostConnectionStoresNothingAndASecondProcessCountsEveryLineOnce) {
    console(kHeadOffice);
    const auto params = db().consoleParams();
    withForm([&](TfrmPreve& f) {
        preview(f);
        ASSERT_EQ(f.Lista->RowCount(), 7);
        {
            // The server is out of reach once the confirmation is given, when the lines are to go.
            FormDriver drive;
            drive.when("TfrmPreve1", [&](TForm&) {
                auto none = params;
                none.port = 1;
                data->setConnectParams(none);
                auto& c = ui::single<TfrmPreve1>();
                c.Edit1->setText("si");
                c.cmdAceptar->click();
            });
            boxes.confirmAnswers.push_back(true);
            f.proce->click();
            settle(f);
            EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmPreve1", "TfrmNo_conexion"}));
        }
        EXPECT_EQ(f.Lista->RowCount(), 7);
        EXPECT_TRUE(f.proce->isEnabled());
        EXPECT_TRUE(f.cmdCerrar->isEnabled());
        EXPECT_FALSE(f.Panel4->isVisible());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "0");

        data->setConnectParams(params);
        boxes.clear();
        process(f, "si");
        EXPECT_EQ(asked.value(0), "Por Primera Vez...");
        EXPECT_TRUE(boxes.last().startsWith("Se Ejecutaron Correctamente los Calculos...")) << boxes.last().toStdString();
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_age WHERE id_sistema = 16"), "5");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM historico_sistemas_rec WHERE id_sistema = 16 AND origen = 'I'"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote"), "0");
    EXPECT_EQ(scalar("SELECT varios FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = " + q(kSistemasDia)),
              "480.00");
}

// A day of more lines than one call takes goes over several connections at once: every line is kept
// and audited once, a code sent many times keeps its last line, and a line refused on any connection
// stores nothing and is the one named.
TEST_F(Preve, ALargeDayKeepsEachCodesLastLineAndARefusalAnywhereStoresNothing) {
    const std::vector<std::string> codes{"X-A1", "X-A11", "X-A111", "X-A1111", "X-R111", "X-A2"};
    const int lines = 2600;
    QByteArray day("a\nb\n");
    std::map<std::string, int> last;
    for (int i = 0; i < lines; ++i) {
        const std::string& code = codes[static_cast<std::size_t>(i) % codes.size()];
        day += QByteArray::fromStdString(code + "," + std::to_string(i + 1) + ",0\n");
        last[code] = i + 1;
    }
    file = write("grande.csv", day);
    console(kHeadOffice);
    withForm([&](TfrmPreve& f) {
        f.xruta->setText(file);
        preview(f);
        ASSERT_EQ(f.Lista->RowCount(), lines);
        process(f, "si");
        EXPECT_EQ(boxes.last(), "Se Ejecutaron Correctamente los Calculos...");
        EXPECT_EQ(f.Ga->value(), lines) << "the connections' reports reach the gauge in any order";
    });
    Rows expected;
    for (const auto& [code, amount] : last) expected.push_back({code, std::to_string(amount) + ".00"});
    EXPECT_EQ(rows("SELECT cod_2, ventas FROM historico_sistemas_age WHERE id_sistema = 16 UNION ALL "
                   "SELECT cod_2, ventas FROM historico_sistemas_rec WHERE id_sistema = 16 AND origen = 'I' ORDER BY 1"),
              expected);
    EXPECT_EQ(sentLines().size(), static_cast<std::size_t>(lines));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_lote"), "0");

    // The same day again, one code's parameters gone once the preview marked nothing.
    exec("DELETE FROM historico_sistemas_age");
    exec("DELETE FROM historico_sistemas_rec");
    exec("DELETE FROM cargos_varios WHERE tipo_car = 16");
    exec("DELETE FROM cargos_varios_rec WHERE tipo_car = 16");
    exec("DELETE FROM cierres_sistemas");
    boxes.clear();
    withForm([&](TfrmPreve& f) {
        f.xruta->setText(file);
        preview(f);
        ASSERT_EQ(f.Lista->RowCount(), lines);
        exec("DELETE FROM porcentaje_sistemas_age WHERE ide_sistema = 16 AND cod_agencia = 'A111'");
        process(f, "si");
        EXPECT_EQ(boxes.texts(), QStringList{"Fila 5 (X-A111): Codigo alterno desconocido: X-A111"});
        EXPECT_EQ(f.Lista->RowCount(), lines);
    });
    EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM historico_sistemas_age) + (SELECT COUNT(*) FROM sistemas_lote) + "
                     "(SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16) + (SELECT COUNT(*) FROM cierres_sistemas)"),
              "0");
}

// The window keeps answering while the lines go: the form's commands rest, and come back after.
TEST_F(Preve, TheFormAnswersWhileTheLinesGo) {
    console(kHeadOffice);
    withForm([&](TfrmPreve& f) {
        preview(f);
        FormDriver drive;
        answer(drive, "si");
        boxes.confirmAnswers.push_back(true);
        f.proce->click();
        // Back from the click before the lines are all sent: the event loop turns.
        EXPECT_TRUE(f.busy());
        EXPECT_TRUE(f.Panel4->isVisible());
        EXPECT_FALSE(f.cmdCerrar->isEnabled());
        EXPECT_FALSE(f.busco->isEnabled());
        f.busco->click();   // resting: nothing happens
        settle(f);
        EXPECT_TRUE(f.cmdCerrar->isEnabled());
        EXPECT_FALSE(f.Panel4->isVisible());
        EXPECT_EQ(f.Ga->value(), 6);
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "1");
}

// Workbooks LibreOffice wrote: a text amount, dates in the sales column and an unknown code are marked
// and left out; nothing is priced at 0.
TEST_F(Preve, AWorkbooksUnreadableAmountsAndUnknownCodesAreMarkedAndLeftOut) {
    console(kHeadOffice);
    exec("UPDATE cargos_concepto SET ruta_def = " + q(workbook("sistema_marcas").toStdString()) + " WHERE id = 16");
    withForm([&](TfrmPreve& f) {
        preview(f);
        EXPECT_EQ(column(*f.Lista, "c1"), (QStringList{"X-A1", "X-A11", "X-A111", "X-A1111", "X-ZZ", "X-A2"}));
        EXPECT_EQ(column(*f.Lista, "M"), (QStringList{"0", "1", "1", "1", "1", "0"}));
        ASSERT_EQ(boxes.texts().size(), 1);
        const QString named = boxes.texts()[0];
        EXPECT_TRUE(named.startsWith("Filas marcadas en rojo, que no se procesaran (4):")) << named.toStdString();
        for (const char* line :
             {"Fila 4 (X-A11): C2: \"1.234,50\" no es un número válido", "Fila 5 (X-A111): C2: \"12/12/2026\" no es un",
              "Fila 6 (X-A1111): C2: \"12/12/2026\" no es un", "Fila 7 (X-ZZ): Codigo alterno desconocido: X-ZZ"})
            EXPECT_TRUE(named.contains(QString::fromUtf8(line))) << line << "\n" << named.toStdString();
        EXPECT_EQ(f.xt[2]->text(), "1,400.00");
        EXPECT_EQ(f.xt[3]->text(), "800.00");
        boxes.clear();
        process(f, "si");
        EXPECT_EQ(asked.value(3), "FILAS IGNORADAS : 5");
    });
    EXPECT_EQ(rows("SELECT cod_agencia, ventas FROM historico_sistemas_age ORDER BY 1"),
              (Rows{{"A1", "1000.00"}, {"A2", "400.00"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia IN ('A11', 'A111', "
                     "'A1111')"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sistemas_sin_codigo"), "0");
}

// A corrected workbook imported again after "Reemplazara al Cierre del" replaces the day: the line it
// no longer has goes, with its posting.
TEST_F(Preve, ACorrectedWorkbookReplacesTheDay) {
    console(kHeadOffice);
    exec("UPDATE cargos_concepto SET ruta_def = " + q(workbook("sistema_dia").toStdString()) + " WHERE id = 16");
    withForm([&](TfrmPreve& f) {
        preview(f);
        ASSERT_EQ(f.Lista->RowCount(), 4);
        process(f, "si");
    });
    ASSERT_EQ(scalar("SELECT monto FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A11'"), "280.00");
    exec("UPDATE cargos_concepto SET ruta_def = " + q(workbook("sistema_corregido").toStdString()) + " WHERE id = 16");
    withForm([&](TfrmPreve& f) {
        preview(f);
        ASSERT_EQ(f.Lista->RowCount(), 3);
        process(f, "si");
        EXPECT_TRUE(asked.value(0).startsWith("Reemplazara al Cierre del : ")) << asked.value(0).toStdString();
    });
    EXPECT_EQ(rows("SELECT cod_agencia, ventas FROM historico_sistemas_age ORDER BY 1"),
              (Rows{{"A1", "1000.00"}, {"A111", "250.00"}, {"A2", "400.00"}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 16 AND cod_agencia = 'A11'"), "0");
    EXPECT_EQ(scalar("SELECT varios FROM historico_pendiente WHERE cod_agencia = 'A11' AND fecha = " + q(kSistemasDia)),
              "0.00");
}

// Two trees import and close one system on one day through the form: neither blocks, replaces nor
// deletes the other's lines. The head office's closing then replaces both, and its question says so.
TEST_F(Preve, TwoTreesImportAndCloseOneDaySideBySide) {
    addUser("R2", "redsur", "clave-redsur", allRights(false));
    const QString r11 = write("r11.csv", "a\nb\nX-A111,200,50\nX-A1111,100,0\n");
    const QString r2 = write("r2.csv", "a\nb\nX-A2,400,500\nX-A2,400,500\n");
    auto run = [&](const ConsoleIdentity& who, const QString& path, bool replaces) {
        console(who);
        withForm([&](TfrmPreve& f) {
            f.xruta->setText(path);
            preview(f);
            ASSERT_EQ(f.Lista->RowCount(), 2);
            process(f, "si");
            EXPECT_EQ(asked.value(0).startsWith("Reemplazara"), replaces) << asked.value(0).toStdString();
            EXPECT_TRUE(boxes.last().startsWith("Se Ejecutaron Correctamente los Calculos...")) << boxes.last().toStdString();
        });
    };
    run(kSubBank, r11, false);
    run({"R2", "redsur"}, r2, false);
    run(kSubBank, r11, true);
    EXPECT_EQ(rows("SELECT cod_agencia, id_cargo IS NOT NULL FROM historico_sistemas_age ORDER BY 1"),
              (Rows{{"A111", "1"}, {"A1111", "1"}, {"A2", "1"}}));
    EXPECT_EQ(rows("SELECT banca FROM cierres_sistemas ORDER BY 1"), (Rows{{"R11"}, {"R2"}}));
    EXPECT_EQ(rows("SELECT cod_agencia, monto FROM cargos_varios WHERE tipo_car = 16 ORDER BY 1"),
              (Rows{{"A111", "104.00"}, {"A1111", "72.00"}, {"A2", "-140.00"}}));

    // The head office's import replaces the closings of both trees below it: its question names them.
    console(kHeadOffice);
    withForm([&](TfrmPreve& f) {
        f.xruta->setText(r11);
        preview(f);
        process(f, "si");
        EXPECT_TRUE(asked.value(0).startsWith("Reemplazara al Cierre del : ")) << asked.value(0).toStdString();
        EXPECT_TRUE(asked.value(0).contains("(cierres de R11 del ") && asked.value(0).contains(", R2 del "))
            << asked.value(0).toStdString();
        EXPECT_EQ(asked.value(1), "Ejecutado Por : redr, redsur");
    });
    EXPECT_EQ(rows("SELECT banca FROM cierres_sistemas ORDER BY 1"), (Rows{{"0001"}}));
    EXPECT_EQ(rows("SELECT cod_agencia, banca FROM historico_sistemas_age ORDER BY 1"),
              (Rows{{"A111", "0001"}, {"A1111", "0001"}}));
}

// A workbook LibreOffice wrote, previewed on a sub-bank's console (R11): the preview marks every line the
// server would refuse, in the server's words, so that "Procesar" closes the day without them rather than
// fail whole at the first: a code outside its tree (A1, R1's) and its own code (X-R11). A code written
// in another case ("x-a11") is the code the server reads it as, and is sent (and kept as its parameter
// row spells it). Once the head office has closed the day, "Procesar" says so, naming it, and the day
// stays as the head office left it.
TEST_F(Preve, AWorkbooksLinesTheServerWouldRefuseOnASubBanksConsoleAreMarked) {
    signInAs("0001", "red");
    ASSERT_EQ(porSistemas("rec", params("16", "R11", "X-R11", "A")), "1");
    console(kSubBank);
    exec("UPDATE cargos_concepto SET ruta_def = " + q(workbook("sistema_red").toStdString()) + " WHERE id = 16");
    withForm([&](TfrmPreve& f) {
        preview(f);
        EXPECT_EQ(column(*f.Lista, "c1"), (QStringList{"X-A1", "X-A111", "X-A1111", "X-R11", "X-R111", "x-a11"}));
        EXPECT_EQ(column(*f.Lista, "M"), (QStringList{"1", "0", "0", "1", "0", "0"}));
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0],
                  "Filas marcadas en rojo, que no se procesaran (2):\r\n"
                  "Fila 3 (X-A1): Codigo alterno fuera de su red: X-A1\r\n"
                  "Fila 6 (X-R11): Codigo alterno de su propia banca (no se importa): X-R11");
        EXPECT_EQ(f.xt[2]->text(), "1,600.00");
        boxes.clear();
        process(f, "si");
        EXPECT_TRUE(boxes.last().startsWith("Se Ejecutaron Correctamente los Calculos...")) << boxes.last().toStdString();
    });
    EXPECT_EQ(rows("SELECT cod_agencia, cod_2, banca FROM historico_sistemas_age ORDER BY 1"),
              (Rows{{"A11", "X-A11", "R11"}, {"A111", "X-A111", "R11"}, {"A1111", "X-A1111", "R11"}}));
    EXPECT_EQ(rows("SELECT cod_agencia, banca FROM historico_sistemas_rec WHERE origen = 'I'"), (Rows{{"R111", "R11"}}));
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM auditoria_completa WHERE operacion LIKE 'his_sistemas_fuera 16 2026-12-12 Fila %' AND "
               "id > " +
               auditFrom),
        "2");

    // The head office closes its file: the day is closed for R11, whose "Procesar" says so.
    signInAs("0001", "red");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A111", {"200", "50"}), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    const Rows closed = rows("SELECT cod_agencia, banca FROM historico_sistemas_age ORDER BY 1");
    EXPECT_EQ(closed, (Rows{{"A111", "0001"}}));
    console(kSubBank);
    withForm([&](TfrmPreve& f) {
        preview(f);
        boxes.clear();
        process(f, "si");
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_TRUE(boxes.last().startsWith("El dia ya lo cerro la banca 0001 el : ")) << boxes.last().toStdString();
        EXPECT_TRUE(boxes.last().endsWith("(Ejecutado Por : red): solo ella o una banca superior lo cambia"))
            << boxes.last().toStdString();
    });
    EXPECT_EQ(rows("SELECT cod_agencia, banca FROM historico_sistemas_age ORDER BY 1"), closed);
}

// A provider's file that lists other banks' points of sale: 2,000 unknown codes are left out, the day
// closes, the answer and the summary name thirty of them with the count, and the audit holds each.
TEST_F(Preve, ADayOfTwoThousandUnknownCodesCloses) {
    console(kHeadOffice);
    exec("UPDATE cargos_concepto SET ruta_def = " + q(workbook("sistema_desconocidos").toStdString()) + " WHERE id = 16");
    withForm([&](TfrmPreve& f) {
        preview(f);
        ASSERT_EQ(f.Lista->RowCount(), 2002);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].endsWith("\r\n... y 1970 mas")) << boxes.texts()[0].right(80).toStdString();
        boxes.clear();
        process(f, "si");
        ASSERT_EQ(boxes.texts().size(), 2);
        EXPECT_TRUE(boxes.texts()[0].startsWith("Hay 2000 filas marcadas que no se procesaran"));
        const QStringList answer = boxes.texts()[1].split("\r\n");
        ASSERT_EQ(answer.size(), 33);
        EXPECT_EQ(answer[0], "Se Ejecutaron Correctamente los Calculos...");
        EXPECT_EQ(answer[1], "Filas no procesadas (2000):");
        EXPECT_EQ(answer[2], "Fila 4 (Z-0001): Codigo alterno desconocido: Z-0001");
        EXPECT_EQ(answer[32], "... y 1970 mas (todas en la auditoria del cierre)");
    });
    EXPECT_EQ(rows("SELECT cod_agencia, ventas FROM historico_sistemas_age ORDER BY 1"),
              (Rows{{"A1", "1000.00"}, {"A2", "400.00"}}));
    const std::string summary = scalar("SELECT resumen FROM cierres_sistemas WHERE ide_sistema = 16");
    EXPECT_NE(summary.find(" Filas Ignoradas = 2000 "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" Filas no procesadas (2000): Fila 4 (Z-0001): Codigo alterno desconocido: Z-0001 | "),
              std::string::npos);
    EXPECT_LT(summary.size(), 8000u);
    const Rows audited = rows(
        "SELECT operacion FROM auditoria_completa WHERE operacion LIKE 'his_sistemas_fuera 16 2026-12-12 "
        "Fila %' AND id > " +
        auditFrom + " ORDER BY id, n");
    ASSERT_EQ(audited.size(), 2000u);
    EXPECT_EQ(audited.front()[0], "his_sistemas_fuera 16 2026-12-12 Fila 4 (Z-0001): Codigo alterno desconocido: Z-0001");
    EXPECT_EQ(audited.back()[0], "his_sistemas_fuera 16 2026-12-12 Fila 2003 (Z-2000): Codigo alterno desconocido: Z-2000");
}

// Amounts a workbook holds as text: one that reads two ways ("1,500", "1.500") marks its line naming
// the cell; one with a single reading ("12,5") is read that way; numbers held as numbers as stored.
TEST_F(Preve, TextAmountsThatReadTwoWaysAreMarkedNamingTheCell) {
    console(kHeadOffice);
    exec("UPDATE cargos_concepto SET ruta_def = " + q(workbook("sistema_texto").toStdString()) + " WHERE id = 16");
    withForm([&](TfrmPreve& f) {
        preview(f);
        EXPECT_EQ(column(*f.Lista, "c1"), (QStringList{"X-A1", "X-A11", "X-A111", "X-A1111", "X-A2", "X-R111"}));
        EXPECT_EQ(column(*f.Lista, "M"), (QStringList{"1", "1", "0", "0", "0", "1"}));
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0].split("\r\n").mid(1),
                  (QStringList{"Fila 3 (X-A1): C2: \"1,500\" se lee como 1.5 o como 1500 (escriba el importe sin "
                               "separador de miles y con punto decimal)",
                               "Fila 4 (X-A11): C2: \"1.500\" se lee como 1.5 o como 1500 (escriba el importe sin "
                               "separador de miles y con punto decimal)",
                               "Fila 8 (X-R111): C2: \"-1.500\" se lee como -1.5 o como -1500 (escriba el importe sin "
                               "separador de miles y con punto decimal)"}));
        boxes.clear();
        process(f, "si");
    });
    EXPECT_EQ(rows("SELECT cod_agencia, ventas FROM historico_sistemas_age ORDER BY 1"),
              (Rows{{"A111", "12.50"}, {"A1111", "1500.00"}, {"A2", "400.25"}}));
}

// A day saved as formatted text (.prn, fixed column widths) reads as its workbook does and imports.
TEST_F(Preve, ADaySavedAsFormattedTextImports) {
    console(kHeadOffice);
    const std::string prn = buildDir() + "/tests/othersys_workbooks/prn/sistema_dia.prn";
    exec("UPDATE cargos_concepto SET ruta_def = " + q(prn) + " WHERE id = 16");
    withForm([&](TfrmPreve& f) {
        preview(f);
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(column(*f.Lista, "c1"), (QStringList{"X-A1", "X-A11", "X-A111", "X-A2"}));
        EXPECT_EQ(column(*f.Lista, "c3"), (QStringList{"300", "100", "50", "500"}));
        process(f, "si");
        EXPECT_EQ(boxes.last(), "Se Ejecutaron Correctamente los Calculos...");
    });
    EXPECT_EQ(rows("SELECT cod_agencia, ventas, premios FROM historico_sistemas_age ORDER BY 1"),
              (Rows{{"A1", "1000.00", "300.00"},
                    {"A11", "500.00", "100.00"},
                    {"A111", "200.00", "50.00"},
                    {"A2", "400.00", "500.00"}}));
}

// A formula that divides by zero posts 0: the answer and the closing's summary name the line.
TEST_F(Preve, ALineWhoseFormulaDividesByZeroIsNamed) {
    console(kHeadOffice);
    exec("UPDATE porcentaje_sistemas_age SET ccomision = 'C2/C3' WHERE ide_sistema = 16 AND cod_agencia = 'A1111'");
    withForm([&](TfrmPreve& f) {
        preview(f);
        boxes.clear();
        process(f, "si");
        EXPECT_TRUE(
            boxes.last().endsWith("\r\nLineas con division por cero en sus formulas, cargadas con 0 (1): "
                                  "X-A1111"))
            << boxes.last().toStdString();
    });
    const std::string summary = scalar("SELECT resumen FROM cierres_sistemas WHERE ide_sistema = 16");
    EXPECT_NE(summary.find(" Lineas con division por cero en sus formulas, cargadas con 0 (1): X-A1111"), std::string::npos)
        << summary;
}

// A day whose every line is marked has nothing to send: "Procesar" stays off.
TEST_F(Preve, ADayOfOnlyMarkedLinesCannotBeProcessed) {
    console(kHeadOffice);
    exec("UPDATE cargos_concepto SET ruta_def = " +
         q(write("marcadas.csv", "Reporte del dia,,\nCodigo,Ventas,Premios\nX-ZZ,1000,300\nX-YY,500,100\n").toStdString()) +
         " WHERE id = 16");
    withForm([&](TfrmPreve& f) {
        preview(f);
        EXPECT_EQ(column(*f.Lista, "M"), (QStringList{"1", "1"}));
        EXPECT_EQ(column(*f.Lista, "accion"), (QStringList{"NO SE PROCESA", "NO SE PROCESA"}));
        EXPECT_FALSE(f.proce->isEnabled());
    });
}

// A preview holds for the file and the day it was made of. After another path, another day, or a
// preview of the same path refused (its file replaced by one that does not read), the grid and its
// totals are empty and "Procesar" is grey: nothing of the preview before can be sent.
TEST_F(Preve, OnlyThePreviewShownOfTheFileAndDayChosenCanBeProcessed) {
    console(kHeadOffice);
    withForm([&](TfrmPreve& f) {
        auto previewed = [&] {
            f.xruta->setText(file);
            preview(f);
            EXPECT_TRUE(f.proce->isEnabled());
            EXPECT_EQ(f.Lista->RowCount(), 7);
            EXPECT_NE(f.xt[2]->text(), "");
        };
        auto nothingToProcess = [&](const char* after) {
            SCOPED_TRACE(after);
            EXPECT_FALSE(f.proce->isEnabled());
            EXPECT_EQ(f.Lista->RowCount(), 0);
            for (int i = 2; i <= 10; ++i) EXPECT_EQ(f.xt[static_cast<std::size_t>(i)]->text(), "") << i;
        };
        previewed();
        f.xruta->setText(file + "x");
        nothingToProcess("another path");
        previewed();
        f.fecha->setDate(QDate::fromString(kSistemasDia, Qt::ISODate).addDays(-1));
        nothingToProcess("another day");
        f.fecha->setDate(QDate::fromString(kSistemasDia, Qt::ISODate));
        previewed();
        write("dia.csv", "Codigo,Ventas\n");
        boxes.clear();
        preview(f);
        EXPECT_EQ(boxes.texts(), QStringList{"El archivo no tiene suficientes datos"});
        nothingToProcess("the same path refused");
    });
    EXPECT_EQ(sentLines(), Rows{});
}

TEST_F(Preve, APreviewNeedsAUsableLayoutAndAReadableFile) {
    console(kHeadOffice);
    FormDriver drive;
    drive.when("TfrmPreve", [&](TForm&) {
        TfrmPreve& f = form();
        EXPECT_EQ(f.systems.ajustes->currentIndex(), -1);
        f.busco->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Debe seleccionar un Sistema Alterno..."});

        // A good layout first: a system without one must not preview with it.
        choose(f, "SISTEMA X");
        preview(f);
        EXPECT_EQ(f.Lista->RowCount(), 7);
        boxes.clear();
        // The message names the file the configuration gives, or says there is none.
        choose(f, "SIN FORMATO");
        EXPECT_EQ(f.Lista->RowCount(), 0);
        EXPECT_EQ(f.xruta->text(), "");
        exec("UPDATE cargos_concepto SET ruta_def = '/datos/otros/dia.xlsx' WHERE id = 30");
        choose(f, "SISTEMA X");
        choose(f, "SIN FORMATO");
        f.xruta->setText(file);
        f.busco->click();
        EXPECT_EQ(boxes.texts(), (QStringList{"El sistema no tiene definido en su configuracion el archivo a importar",
                                              "El archivo definido en la configuracion del sistema no existe: "
                                              "/datos/otros/dia.xlsx",
                                              "El sistema no tiene definido su formato de importacion (cargo_data vacio)"}));
        EXPECT_EQ(f.Lista->RowCount(), 0);

        // Text saved as "Unicode" by a spreadsheet program: UTF-16 with its byte order mark.
        const QString unicode = QStringLiteral("a\nb\nX-A1\t1000\t300\n");
        QByteArray utf16("\xFF\xFE", 2);
        utf16.append(reinterpret_cast<const char*>(unicode.utf16()), unicode.size() * 2);
        struct Case {
            QString path;
            QString message;
        } cases[] = {
            {QDir::current().filePath("no-esta.xlsx"), "El archivo no existe: " + QDir::current().filePath("no-esta.xlsx")},
            {write("viejo.xls", "x"),
             "Error al abrir el archivo: el archivo es un libro de Excel 97-2003 (.xls), que no se puede leer; guárdelo "
             "como libro de Excel (.xlsx) o como texto (.txt, .csv)\r\nVerifica que:\r\n1. El archivo no esté "
             "abierto\r\n2. La ruta sea correcta\r\n3. Tengas permisos de lectura"},
            {write("corto.csv", "Codigo,Ventas\n"), "El archivo no tiene suficientes datos"},
            {write("nul.csv", QByteArray("a\nb\nX-A1,1000,300\nX-A2,4") + QByteArray(1, '\0') + "0,5\n"),
             "Fila 4, columna B: la celda tiene NUL, que no se admite en un archivo a importar"},
            {write("unicode.txt", utf16),
             "El archivo no se puede leer: la codificacion del archivo (UTF-16 o UTF-32) no se puede leer; guárdelo "
             "como texto UTF-8 o ANSI"},
        };
        choose(f, "SISTEMA X");
        for (const Case& k : cases) {
            SCOPED_TRACE(k.path.toStdString());
            boxes.clear();
            f.xruta->setText(k.path);
            preview(f);
            EXPECT_EQ(boxes.texts(), QStringList{k.message});
            EXPECT_EQ(f.Lista->RowCount(), 0);
        }
    });
    form().ShowModal();
}

TEST_F(Preve, TheExportHoldsAllThirteenHeaders) {
    console(kHeadOffice);
    const QString out = QDir::current().filePath("Ventas Global Sistemas Consolidados 14-12-2026.xlsx");
    withForm([&](TfrmPreve& f) {
        preview(f);
        boxes.fileAnswers.push_back(out);
        f.BitBtn1->click();
    });
    const auto rows = sheetRows(out, 13);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Accion", "M"}));
    EXPECT_EQ(rows[1][1], "X-A1");
}

}  // namespace
}  // namespace gvb::test
