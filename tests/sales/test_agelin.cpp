// The agencies on line (TfrmAgelin with its devices TfrmAgelin2): the cells' colours, the count in the
// money format, the double click on "Equipos" only, a sub-bank console's own sub-tree, the refresh
// timer while the form is open and resting under the devices and the preview, the print and the
// workbook.
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "platform/base/XlsxReader.h"
#include "sales/Agelin.h"
#include "tests/sales/VentasFixture.h"
#include "tests/support/FormDriver.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class Agelin : public VentasDb {
protected:
    void SetUp() override {
        VentasDb::SetUp();
        if (HasFatalFailure()) return;
        exec("DELETE FROM age_conexiones");
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, monto_total, anulado) VALUES "
             "('A1', 95001, '2026-12-14', '09:10:00', 1234.50, 'N')");
        exec("INSERT INTO age_conexiones (cod_agencia, ide, usuario, version, ultima) VALUES "
             "('A1', 'PC-1', 'taq1', '2.3', '2026-12-14 09:58:00'), ('A11', 'PC-11', 'u11', '1.9', '2026-12-14 09:00:00'), "
             "('A11', 'MAQ-11', 'u11b', '1.8', '2026-12-14 08:00:00')");
    }
    // The rows shown: code and the agency cell's colour.
    static std::vector<std::pair<QString, QColor>> shown(TfrmAgelin& f) {
        std::vector<std::pair<QString, QColor>> out;
        for (int r = 0; r < f.Lista->RowCount(); ++r)
            out.emplace_back(f.Lista->text(QStringLiteral("codigo"), r), f.Lista->Cells(QStringLiteral("agencia"), r).color());
        return out;
    }
    static int rowOf(TfrmAgelin& f, const QString& code) {
        for (int r = 0; r < f.Lista->RowCount(); ++r)
            if (f.Lista->text(QStringLiteral("codigo"), r) == code) return r;
        return -1;
    }
};

TEST_F(Agelin, ColoursCountsAndDevices) {
    console(kHeadOffice);
    auto& f = gvb::ui::single<TfrmAgelin>();
    FormDriver drive;
    drive.when(QStringLiteral("TfrmAgelin"), [&](TForm&) {
        // Opened on "Version": the list is there at once, ordered by version ("" first).
        EXPECT_TRUE(f.rb3->isChecked());
        EXPECT_EQ(f.orden, QStringLiteral("ver"));
        const auto rows = shown(f);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows.back().first, QStringLiteral("A1"));
        for (const auto& [code, colour] : rows)
            EXPECT_EQ(colour, code == QStringLiteral("A1") ? TfrmAgelin::kOnLine : TfrmAgelin::kOffLine) << code.toStdString();
        EXPECT_EQ(f.Label2->text(), QStringLiteral("5"));   // a count, never money
        // Today's valid sales of the active agencies.
        EXPECT_EQ(f.Label12->text().toStdString(),
                  scalar("SELECT FORMAT(SUM(t.monto_total), 2) FROM tickets t JOIN agencias_banca a ON "
                         "a.codigo_age = t.cod_agencia WHERE t.fecha = '2026-12-14' AND t.anulado = 'N' AND a.estado_age = 'A'"));
        EXPECT_EQ(f.Label9->palette().color(QPalette::Window), TfrmAgelin::kOffLine);

        // "Cod. Agencia" reorders.
        f.rb2->click();
        EXPECT_EQ(shown(f).front().first, QStringLiteral("A1"));
        EXPECT_EQ(f.orden, QStringLiteral("cod"));

        // A double click outside "Equipos" opens nothing; on it, the devices of the row's agency.
        const int row = rowOf(f, QStringLiteral("A11"));
        ASSERT_GE(row, 0);
        f.ListaCellDblClick(f.Lista->ColumnOf(QStringLiteral("agencia")), row);
        EXPECT_TRUE(drive.openings.size() == 1u);
        drive.when(QStringLiteral("TfrmAgelin2"), [&](TForm& t) {
            auto& a = static_cast<TfrmAgelin2&>(t);
            EXPECT_EQ(a.xxre->text(), QStringLiteral("R11"));
            EXPECT_EQ(a.xxage2->text(), QStringLiteral("A11"));
            EXPECT_TRUE(a.xxage->text().startsWith(QStringLiteral("A11 ")));
            ASSERT_EQ(a.Lista->RowCount(), 2);
            EXPECT_EQ(a.Lista->text(QStringLiteral("ide"), 0), QStringLiteral("PC-11"));
            EXPECT_EQ(a.Lista->text(QStringLiteral("usu"), 1), QStringLiteral("u11b"));
            // The refresh rests while the devices are open.
            EXPECT_FALSE(f.timito->isActive());
        });
        f.ListaCellDblClick(f.Lista->ColumnOf(QStringLiteral("equipos")), row);
        EXPECT_EQ(drive.openedNames().last(), QStringLiteral("TfrmAgelin2"));
        EXPECT_TRUE(f.timito->isActive());
        f.cmdCerrar->click();
    });
    f.ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_FALSE(f.timito->isActive());
}

TEST_F(Agelin, SubBankConsoleListsItsSubTree) {
    console(kSubBank);
    auto& f = gvb::ui::single<TfrmAgelin>();
    FormDriver drive;
    drive.when(QStringLiteral("TfrmAgelin"), [&](TForm&) {
        EXPECT_EQ(f.cLoteriar->text(), QStringLiteral("R11 "));
        std::vector<QString> codes;
        for (const auto& r : shown(f)) codes.push_back(r.first);
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, (std::vector<QString>{"A11", "A111", "A1111"}));
    });
    f.ShowModal();
}

TEST_F(Agelin, TimerRefreshesWhileOpenAndRestsUnderThePreview) {
    console(kHeadOffice);
    auto& f = gvb::ui::single<TfrmAgelin>();
    f.timito->setInterval(30);
    const auto restore = qScopeGuard([&] { f.timito->setInterval(62000); });
    FormDriver drive;
    drive.when(QStringLiteral("TfrmAgelin"), [&](TForm&) {
        EXPECT_TRUE(f.timito->isActive());
        // A2 connects: the next tick shows it on line.
        exec("INSERT INTO age_conexiones (cod_agencia, ide, usuario, version, ultima) VALUES "
             "('A2', 'TAB-2', 'u2', '2.4', '2026-12-14 09:59:00')");
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const int r = rowOf(f, QStringLiteral("A2"));
            return r >= 0 && f.Lista->Cells(QStringLiteral("agencia"), r).color() == TfrmAgelin::kOnLine;
        }, 3000));

        // The preview: the timer rests while it is open, and its pages keep the rows of the moment
        // printing began even when the list changes meanwhile.
        bool timerWhilePreview = true;
        std::vector<QString> lines;
        gvb::report::setPrintHook([&](const gvb::report::PrintJob& job) {
            timerWhilePreview = f.timito->isActive();
            exec("DELETE FROM age_conexiones WHERE cod_agencia = 'A2'");
            exec("UPDATE agencias_banca SET nombre_age = 'CAMBIADA' WHERE codigo_age = 'A1'");
            f.timitoTimer();
            EXPECT_EQ(job.window, gvb::report::PreviewWindow::Maximized);
            for (const QString& l : job.document.lines()) lines.push_back(l);
            return true;
        });
        const auto unhook = qScopeGuard([] { gvb::report::setPrintHook({}); });
        f.cmdReporte->click();
        EXPECT_FALSE(timerWhilePreview);
        EXPECT_TRUE(f.timito->isActive());
        const QString all = [&] {
            QString s;
            for (const auto& l : lines) s += l + QLatin1Char('\n');
            return s;
        }();
        EXPECT_TRUE(all.contains(QStringLiteral(".:: Reporte Agencias en Linea ::."))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Total de Agencias  :"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Total de Agencias  : 5\n"))) << all.toStdString();   // a count
        EXPECT_TRUE(all.contains(QStringLiteral("TAB-2")) || all.contains(QStringLiteral("2.4"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("CAMBIADA"))) << all.toStdString();
        f.Close();   // closed another way than "Cerrar"
    });
    f.ShowModal();
    EXPECT_FALSE(f.timito->isActive());
    const QString before = f.Lista->text(QStringLiteral("codigo"), 0);
    QTest::qWait(120);
    EXPECT_EQ(f.Lista->text(QStringLiteral("codigo"), 0), before);
}

TEST_F(Agelin, WorkbookHoldsElevenColumns) {
    console(kHeadOffice);
    auto& f = gvb::ui::single<TfrmAgelin>();
    const QString file = folder.filePath(QStringLiteral("agelin.xlsx"));
    FormDriver drive;
    drive.when(QStringLiteral("TfrmAgelin"), [&](TForm&) {
        boxes.fileAnswers.push_back(file);
        f.BitBtn1->click();
    });
    f.ShowModal();
    const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    ASSERT_NE(sheet.cell(1, 1), nullptr);
    EXPECT_EQ(sheet.cell(1, 1)->text, "Receptor");
    ASSERT_NE(sheet.cell(1, 10), nullptr);
    EXPECT_EQ(sheet.cell(1, 10)->text, "Version");
    // The hidden state column goes too, with its empty title; one row per agency.
    EXPECT_NE(sheet.cell(2, 11), nullptr);
    EXPECT_NE(sheet.cell(6, 2), nullptr);
    EXPECT_EQ(sheet.cell(7, 2), nullptr);
}

}  // namespace
