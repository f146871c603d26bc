// The sub-banks' settlement sheet: the level each console starts on (as the main menu primes it),
// the drill one level down and its release, the grid, totals and print as golden files, the empty
// fills and date checks, the entry handshake with both dialogs, F8, the search edits and the export.
#include "accounts/Cargopago3_rece.h"
#include "accounts/Cargosvar_rece.h"
#include "accounts/cargapago2_rece.h"
#include "core/Menu.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "tests/accounts/SheetFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

using namespace gvb::test;

namespace {

class Cargapago2Rece : public SubBankSheetDb {
protected:
    // The sheet as the main menu opens it: the entry's fields, then the show.
    void run(const std::function<void(Tfrmcargapago2_rece&)>& script) {
        auto& f = gvb::ui::single<Tfrmcargapago2_rece>();
        const auto& items = gvb::menu::items();
        const auto entry = std::find_if(items.begin(), items.end(),
                                        [](const gvb::menu::Item& i) { return i.target == "Tfrmcargapago2_rece"; });
        EXPECT_EQ(entry->caption, "&Pagos/Envios (Rece)");
        for (const auto& field : entry->fields) gvb::menu::apply(f, field);
        FormDriver drive;
        drive.when("Tfrmcargapago2_rece", [&](TForm& t) { script(static_cast<Tfrmcargapago2_rece&>(t)); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static void showDay(Tfrmcargapago2_rece& f, const QDate& day = QDate(2026, 12, 5)) { f.fecha->setDate(day); }
    static QStringList totalsOf(Tfrmcargapago2_rece& f) {
        QStringList t;
        for (QLabel* l : {f.xp, f.xu, f.xa, f.xe, f.xs, f.xa_p, f.xp_p, f.xa_n, f.xp_n, f.totage}) t << l->text();
        return t;
    }
};

}  // namespace

TEST_F(Cargapago2Rece, EachConsoleStartsOnItsLevelAndDrillsDown) {
    console(kHeadOffice);
    run([&](Tfrmcargapago2_rece& f) {
        EXPECT_EQ(f.cod_trai->text(), "");
        EXPECT_TRUE(f.fecha->isEnabled());
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        boxes.clear();
        showDay(f);
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), (QStringList{"R1", "R2"}));

        // Column 0 opens a new sheet one level down, its date the parent's and locked; it goes when
        // it closes and the parent is the sheet the menu finds again.
        QPointer<Tfrmcargapago2_rece> child;
        FormDriver drive;
        drive.when("Tfrmcargapago2_rece", [&](TForm& t) {
            child = static_cast<Tfrmcargapago2_rece*>(&t);
            EXPECT_NE(child.data(), &f);
            EXPECT_EQ(child->cod_trai->text(), "R1");
            EXPECT_EQ(child->fecha->Date(), QDate(2026, 12, 5));
            EXPECT_FALSE(child->fecha->isEnabled());
            EXPECT_EQ(column(*child->Tabla, "cod_agencia"), (QStringList{"R11", "R12"}));
            // One more level: a sub-bank without sub-banks.
            FormDriver inner;
            inner.when("Tfrmcargapago2_rece", [&](TForm& g) {
                auto& grandchild = static_cast<Tfrmcargapago2_rece&>(g);
                EXPECT_EQ(grandchild.cod_trai->text(), "R12");
                EXPECT_EQ(grandchild.Tabla->RowCount(), 0);
                EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
            });
            Q_EMIT child->Tabla->CellDblClick(0, rowOf(*child->Tabla, "R12"));
            EXPECT_FALSE(inner.pending());
        });
        Q_EMIT f.Tabla->CellDblClick(0, rowOf(*f.Tabla, "R1"));
        EXPECT_FALSE(drive.pending());
        EXPECT_TRUE(child.isNull());
        EXPECT_EQ(gvb::ui::FormRegistry::instance().existing("Tfrmcargapago2_rece"), &f);
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), (QStringList{"R1", "R2"}));
    });

    // A sub-bank console lists the sub-banks directly below its own code.
    console(kSubBank);
    boxes.clear();
    run([&](Tfrmcargapago2_rece& f) {
        EXPECT_EQ(f.cod_trai->text(), "R11");
        EXPECT_TRUE(f.fecha->isEnabled());
        showDay(f);
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), QStringList{"R111"});
        EXPECT_EQ(f.totage->text(), "1");
    });
}

TEST_F(Cargapago2Rece, GridTotalsLastEntryAndPrint) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    GoldenFile golden("accounts", "cargapago2_rece");
    GoldenFile goldenPrint("accounts", "cargapago2_rece_print");
    run([&](Tfrmcargapago2_rece& f) {
        showDay(f);
        golden.grid(*f.Tabla);
        golden.line("totals | " + totalsOf(f).join(" | "));
        // R1's 0.00 adjustment and R2's 0.00 payment count with the negatives on screen.
        EXPECT_EQ(totalsOf(f), (QStringList{"420.00", "90.50", "12.50", "-50.00", "473.00", "12.50", "0.00", "0.00",
                                            "-50.00", "2"}));
        const int r2 = rowOf(*f.Tabla, "R2");
        const QColor red(255, 0, 0);
        for (const char* c : {"pendiente", "util_dia", "saldo"}) EXPECT_EQ(f.Tabla->Cells(c, r2).color(), red) << c;
        EXPECT_NE(f.Tabla->Cells("ajustes", r2).color(), red);
        EXPECT_EQ(f.Tabla->text("df", r2), "");
        // The last payment or send this console entered: R2's send of today.
        ASSERT_EQ(f.Tabla0->RowCount(), 1);
        EXPECT_EQ(f.Tabla0->text("cod_agencia", 0), "R2");
        EXPECT_EQ(f.Tabla0->text("monto", 0), "-75.00");
        EXPECT_EQ(f.Tabla0->Cells("monto", 0).color(), red);
        EXPECT_EQ(f.Tabla0->Cells("monto", 0).fontColor(), QColor(0, 128, 0));
        f.cmdReporte->click();
    });
    EXPECT_TRUE(golden.matches());
    ASSERT_EQ(printed.jobs.size(), 1u);
    const auto& doc = printed.last().document;
    EXPECT_EQ(doc.title, "Pagos y Envios Receptores");
    const QStringList lines = doc.lines();
    const auto lineWith = [&](const QString& t) {
        for (const QString& l : lines)
            if (l.contains(t)) return l;
        return QString();
    };
    // The print splits at 0, the sums are the same.
    EXPECT_TRUE(lineWith("Positivos :").contains("12.50")) << lineWith("Positivos :").toStdString();
    EXPECT_TRUE(lineWith("Negativos :").contains("-50.00")) << lineWith("Negativos :").toStdString();
    EXPECT_TRUE(lineWith("Total Receptores: ").contains("2"));
    const QRegularExpression time(QStringLiteral("Hora\\.: \\d\\d:\\d\\d:\\d\\d"));
    EXPECT_TRUE(lineWith("Hora.:").contains(time)) << lineWith("Hora.:").toStdString();
    for (QString l : lines) goldenPrint.line("print | " + l.replace(time, QStringLiteral("Hora.: hh:mm:ss")));
    EXPECT_TRUE(goldenPrint.matches());
}

TEST_F(Cargapago2Rece, EmptyFillsDateChecksAndALostServer) {
    console(kHeadOffice);
    data->dias = QDate(2026, 12, 1);
    run([&](Tfrmcargapago2_rece& f) {
        // Every empty fill says so, the first after the show too.
        boxes.clear();
        showDay(f, QDate(2026, 12, 2));
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        showDay(f);
        ASSERT_EQ(f.Tabla->RowCount(), 2);
        f.pp->setText("R1");
        boxes.clear();
        showDay(f, QDate(2026, 12, 2));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(totalsOf(f), QStringList(10, QString()));
        EXPECT_EQ(f.pp->text(), "");
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        // Before the user's earliest day: the message, the business date, refilled.
        boxes.clear();
        f.fecha->setDate(QDate(2026, 11, 30));
        EXPECT_EQ(boxes.texts(), (QStringList{"No puede Consultar Fechas menores a : 01/12/2026"}));
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        EXPECT_GT(f.Tabla->RowCount(), 0);
        // Nothing to print on an empty day.
        showDay(f, QDate(2026, 12, 2));
        boxes.clear();
        gvb::report::PrintRecorder printed;
        f.cmdReporte->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        EXPECT_TRUE(printed.jobs.empty());
        // A server that is gone is not a day without rows.
        boxes.clear();
        FormDriver drive;
        killConnection(data->Loteria);
        auto params = db().consoleParams();
        params.port = 1;
        data->setConnectParams(params);
        f.cmdRefrescar->click();
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmNo_conexion"});
        EXPECT_FALSE(boxes.texts().contains("No existen Datos!!!"));
    });
}

TEST_F(Cargapago2Rece, EntryDialogsHandshakeAndNotice) {
    console(kHeadOffice);
    data->modipago = 3;
    data->dias_cargo = QDate(2026, 12, 1);
    run([&](Tfrmcargapago2_rece& f) {
        showDay(f);
        const int r2 = rowOf(*f.Tabla, "R2");
        {
            // The payment entry with the row's figures; "Cerrar" leaves the sheet as it was.
            exec("UPDATE historico_pendiente_rec SET saldo = 1.00 WHERE fecha = '2026-12-05' AND cod_agencia = 'R2'");
            FormDriver drive;
            drive.when("Tfrmcargopago3_rece", [&](TForm& t) {
                auto& e = static_cast<Tfrmcargopago3_rece&>(t);
                EXPECT_EQ(f.senalEntrada->text(), "N");
                EXPECT_EQ(e.cLoteriar->text(), "R2 SUR");
                EXPECT_FALSE(e.cLoteriar->isEnabled());
                EXPECT_EQ(e.dia->text(), "05/12/2026");
                EXPECT_EQ(e.pendiente->text(), "-80.00");
                EXPECT_EQ(e.segundoMonto->text(), "12.50");
                EXPECT_EQ(e.saldo->text(), "-97.50");
                e.cmdCerrar->click();
            });
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("pagos"), r2);
            EXPECT_FALSE(drive.pending());
            EXPECT_EQ(f.senalEntrada->text(), "X");
            EXPECT_EQ(f.Tabla->text("saldo", r2), "-97.50");
        }
        {
            // The charge entry, left another way: the sheet refills and selects the row again.
            FormDriver drive;
            drive.when("TfrmCargosvar_rece", [&](TForm& t) {
                auto& e = static_cast<TfrmCargosvar_rece&>(t);
                EXPECT_EQ(e.sema->text(), "1");
                EXPECT_FALSE(e.xbr->isEnabled());
                EXPECT_EQ(e.xbr->text(), "R2 SUR");
                EXPECT_EQ(e.segundoMonto->text(), "0.00");   // the server's balance line replaces the sheet's
            });
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("ajustes"), r2);
            EXPECT_FALSE(drive.pending());
            EXPECT_EQ(f.Tabla->text("saldo", r2), "1.00");
            EXPECT_EQ(f.Tabla->SelectedRow(), r2);
        }
        {
            // Other columns open nothing; a day before the earliest charge day opens no dialog.
            FormDriver drive;
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("saldo"), r2);
            data->dias_cargo = QDate(2026, 12, 10);
            boxes.clear();
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("ajustes"), r2);
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("pagos"), r2);
            EXPECT_TRUE(drive.openings.empty());
            EXPECT_EQ(boxes.texts(), (QStringList{"No puede Cargar Fechas menores a : 10/12/2026",
                                                  "No puede Cargar Fechas menores a : 10/12/2026"}));
        }
        {
            // F8: the sub-bank's payment notice.
            f.Tabla->setSelectedRow(r2);
            FormDriver drive;
            Q_EMIT f.Tabla->KeyDown(Qt::Key_F8, Qt::NoModifier);
            ASSERT_EQ(drive.openedNames(), QStringList{"TfrmMensa3"});
            EXPECT_EQ(drive.openings[0].controls.value("marca"), "R");
            EXPECT_EQ(drive.openings[0].controls.value("codigo"), "R2");
        }
    });
}

TEST_F(Cargapago2Rece, SearchEditsAndTheExport) {
    console(kHeadOffice);
    run([&](Tfrmcargapago2_rece& f) {
        showDay(f);
        f.pp->setText("r2");
        EXPECT_EQ(f.Tabla->ShownRowCount(), 1);
        f.pp1->setText("r");     // the name edit, changed last, decides alone
        EXPECT_EQ(f.Tabla->ShownRowCount(), 2);
        f.cmdRefrescar->click();
        EXPECT_EQ(f.pp1->text(), "");
        f.pp->setText("r1");
        boxes.fileAnswers.push_back(QDir::current().filePath("Pagos Envios Receptor 14-12-2026.xlsx"));
        f.BitBtn1->click();
    });
    const QString file = QDir::current().filePath("Pagos Envios Receptor 14-12-2026.xlsx");
    ASSERT_TRUE(QFile::exists(file)) << QDir::current().entryList().join("|").toStdString();
    const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    EXPECT_EQ(sheet.used.rows(), 3u);   // the header and every row, the hidden one included
    QStringList codes;
    for (std::uint32_t r = 2; r <= 3; ++r) codes << QString::fromStdString(sheet.cell(r, 1) ? sheet.cell(r, 1)->display() : "");
    EXPECT_EQ(codes, (QStringList{"R1", "R2"}));
    ASSERT_TRUE(sheet.cell(2, 6));
    EXPECT_EQ(sheet.cell(2, 6)->display(), "-50");
}
