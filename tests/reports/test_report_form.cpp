// The report kit on a sample report form, at the head bank and at a level-2 sub-bank console: the
// sub-bank, agency and group selections, the earliest-date refusal, running totals, the search boxes,
// the print of the ticked rows, a lost server told apart from a day without sales, and drill levels
// made anew and deleted at every opening.
#include "core/ListPicker.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class ReportForm : public ReportsDb {
protected:
    // Shows the sample form and runs `script` inside it.
    void run(const ConsoleIdentity& who, const std::function<void(TfrmMuestraVentas&)>& script) {
        console(who);
        FormDriver drive;
        drive.when("TfrmMuestraVentas", [&](TForm& f) { script(static_cast<TfrmMuestraVentas&>(f)); });
        gvb::ui::single<TfrmMuestraVentas>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static QStringList rowsOf(TForm& picker) {
        auto& p = static_cast<gvb::ListPicker&>(picker);
        QStringList out;
        for (int r = 0; r < p.Tabla->RowCount(); ++r) out << p.Tabla->text(0, r);
        return out;
    }
    static void choose(TForm& picker, const QString& code) {
        auto& p = static_cast<gvb::ListPicker&>(picker);
        for (int r = 0; r < p.Tabla->RowCount(); ++r)
            if (p.Tabla->text(0, r) == code) return p.Elegir(r);
        ADD_FAILURE() << "the picker has no row " << code.toStdString();
    }
    // The rows a picker opened from `button` lists (closed without a choice).
    QStringList pickerRows(QPushButton* button, const QString& picker) {
        QStringList rows;
        FormDriver drive;
        drive.when(picker, [&](TForm& p) { rows = rowsOf(p); });
        button->click();
        return rows;
    }
    static QStringList items(const QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
    void sellToday(const char* agency, const char* amount) {
        exec(std::string("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, "
                         "anulado) VALUES (3001, ") + q(agency) + ", " + q(kFixtureDate) + ", 'TERMINAL', '12', '', " +
             amount + ", 'N')");
    }
};

TEST_F(ReportForm, HeadBankSelectionsAndPickerRoundTrip) {
    run(kHeadOffice, [&](TfrmMuestraVentas& f) {
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        EXPECT_EQ(f.xbr->text(), "Todos ");
        EXPECT_EQ(f.cCodAgencia->text(), "TODAS ");
        EXPECT_EQ(f.xba->text(), "TODAS ");
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(items(*f.cGrupo), (QStringList{"Todos", "01  COBRADO", "07  SIN COBRO", "11  DEL CENTRO"}));
        EXPECT_EQ(pickerRows(f.xba, "TfrmBuscoAge"), (QStringList{"TODAS", "A1", "A11", "A111", "A1111", "A2", "A3"}));

        // A choice: the caption while the picker is open, the answer on the button and in the box,
        // the agency back to all and its picker narrowed to the sub-bank's own agencies.
        FormDriver drive;
        drive.when("TfrmBuscoRece", [&](TForm& p) {
            EXPECT_EQ(f.xbr->text(), "..Espere un Momento...");
            EXPECT_EQ(rowsOf(p).mid(0, 3), (QStringList{"Todos", "0001", "R1"}));
            choose(p, "R1");
        });
        f.xbr->click();
        EXPECT_EQ(f.cLoteriar->text(), "R1 NORTE");
        EXPECT_EQ(f.xbr->text(), "R1 NORTE");
        EXPECT_FALSE(f.receiver.all());
        EXPECT_EQ(f.receiver.code(), "R1");
        EXPECT_EQ(pickerRows(f.xba, "TfrmBuscoAge"), (QStringList{"TODAS", "A1"}));

        // An agency, then a new sub-bank: the agency goes back to all.
        drive.when("TfrmBuscoAge", [&](TForm& p) { choose(p, "A1"); });
        f.xba->click();
        EXPECT_EQ(f.cCodAgencia->text(), "A1 AGENCIA UNO");
        drive.when("TfrmBuscoRece", [&](TForm& p) { choose(p, "R2"); });
        f.xbr->click();
        EXPECT_EQ(f.cCodAgencia->text(), "TODAS ");
        EXPECT_EQ(f.xba->text(), "TODAS ");
        EXPECT_EQ(pickerRows(f.xba, "TfrmBuscoAge"), (QStringList{"TODAS", "A2"}));

        // A cancel puts the previous choice back on the button and keeps the agency.
        drive.when("TfrmBuscoAge", [&](TForm& p) { choose(p, "A2"); });
        f.xba->click();
        drive.when("TfrmBuscoRece", [](TForm&) {});
        f.xbr->click();
        EXPECT_EQ(f.xbr->text(), "R2 SUR");
        EXPECT_EQ(f.cCodAgencia->text(), "A2 AGENCIA SUR");

        // The extra row answers the all text exactly, which means every sub-bank.
        drive.when("TfrmBuscoRece", [&](TForm& p) { choose(p, "Todos"); });
        f.xbr->click();
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        EXPECT_TRUE(f.receiver.all());
        drive.when("TfrmBuscoAge", [&](TForm& p) { choose(p, "TODAS"); });
        f.xba->click();
        EXPECT_EQ(f.cCodAgencia->text(), "TODAS ");
        EXPECT_TRUE(f.agency.all());
    });
}

TEST_F(ReportForm, SubBankConsoleSeesItsOwnSubTree) {
    run(kSubBank, [&](TfrmMuestraVentas& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        EXPECT_EQ(f.xbr->text(), "R11 ");
        EXPECT_FALSE(f.receiver.all());
        EXPECT_EQ(f.cCodAgencia->text(), "TODAS ");
        EXPECT_EQ(items(*f.cGrupo), (QStringList{"Todos", "11  DEL CENTRO"}));
        EXPECT_EQ(pickerRows(f.xbr, "TfrmBuscoRece"), (QStringList{"R11", "R111", "R1111"}));
        EXPECT_EQ(f.xbr->text(), "R11 ");
        EXPECT_EQ(pickerRows(f.xba, "TfrmBuscoAge"), (QStringList{"TODAS", "A11"}));

        FormDriver drive;
        drive.when("TfrmBuscoRece", [&](TForm& p) { choose(p, "R111"); });
        f.xbr->click();
        EXPECT_EQ(pickerRows(f.xba, "TfrmBuscoAge"), (QStringList{"TODAS", "A111"}));
        // Its own code again, as the picker's extra row gives it.
        drive.when("TfrmBuscoRece", [&](TForm& p) { choose(p, "R11"); });
        f.xbr->click();
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
    });
}

TEST_F(ReportForm, DateBeforeTheEarliestIsRefusedAndNothingRuns) {
    run(kHeadOffice, [&](TfrmMuestraVentas& f) {
        data->dias = QDate(2026, 12, 10);
        f.fecha->setDate(QDate(2026, 12, 9));
        f.bsSkinButton1->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No puede Consultar Fechas menores a : 10/12/2026"});
        EXPECT_TRUE(f.lastStatement.isEmpty());
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        // The earliest day itself is allowed.
        boxes.clear();
        f.fecha->setDate(QDate(2026, 12, 10));
        f.bsSkinButton1->click();
        EXPECT_FALSE(f.lastStatement.isEmpty());
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
    });
}

TEST_F(ReportForm, RunningTotalsSearchAndPrintOfTheTickedRows) {
    sellToday("A2", "7.25");
    sellToday("A11", "1000.10");
    gvb::report::PrintRecorder printed;
    run(kHeadOffice, [&](TfrmMuestraVentas& f) {
        QStringList amounts, lines;
        f.afterRow = [&](int) {
            amounts << f.xm->text();
            lines << f.xl->text();
        };
        f.bsSkinButton1->click();
        EXPECT_EQ(amounts, (QStringList{"15.50", "1,015.60", "1,022.85"}));
        EXPECT_EQ(lines, (QStringList{"2.00", "3.00", "4.00"}));
        EXPECT_TRUE(f.lastStatement.contains(" FROM ren_tickets r ")) << f.lastStatement.toStdString();
        EXPECT_TRUE(f.Ipt->isChecked());

        // Search boxes: the name box as typed, the code box on a click; the last one used decides.
        f.pp->setText("norte");
        EXPECT_EQ(f.Tabla->ShownRowCount(), 1);
        f.pp1->setText("A");
        EXPECT_EQ(f.Tabla->ShownRowCount(), 1);
        QTest::mouseClick(f.pp1, Qt::LeftButton);
        EXPECT_EQ(f.Tabla->ShownRowCount(), 3);
        f.pp->clear();
        EXPECT_EQ(f.Tabla->ShownRowCount(), 3);

        GoldenFile golden("reports", "muestra_ventas");
        golden.grid(*f.Tabla);
        golden.label("xl", f.xl->text());
        golden.label("xm", f.xm->text());

        // Nothing ticked: the form says so and prints nothing.
        f.Ipt->click();
        EXPECT_FALSE(f.Ipt->isChecked());
        f.cmdReporte->click();
        EXPECT_EQ(boxes.last(), "No ha seleccionado registros para imprimir...");
        EXPECT_TRUE(printed.jobs.empty());

        // Two of the three rows ticked: the print holds those two.
        f.Ipt->click();
        f.Tabla->Cells("che", 1) = false;
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        const auto& doc = printed.last().document;
        EXPECT_EQ(doc.title, "Ventas del Dia x Agencia");
        golden.document(doc);
        EXPECT_TRUE(golden.matches());
    });
}

TEST_F(ReportForm, LostServerIsNotADayWithoutSales) {
    run(kHeadOffice, [&](TfrmMuestraVentas& f) {
        // A day without lines: the form's own text.
        f.fecha->setDate(QDate(2026, 12, 12));
        f.bsSkinButton1->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        boxes.clear();

        // The server drops the connection and cannot be reached again: the lost-connection notice.
        FormDriver drive;
        loseServer();
        f.fecha->setDate(QDate(2026, 12, 14));
        f.bsSkinButton1->click();
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmNo_conexion"});
        EXPECT_FALSE(boxes.texts().contains("No existen Datos!!!")) << boxes.texts().join("|").toStdString();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_TRUE(f.xm->text().isEmpty());
    });
}

TEST_F(ReportForm, DrillLevelIsMadeAnewAndGoneOnClose) {
    run(kHeadOffice, [&](TfrmMuestraVentas& f) {
        f.bsSkinButton1->click();
        ASSERT_EQ(f.Tabla->RowCount(), 1);
        QPointer<TForm> first, second;
        FormDriver drive;
        drive.when("TfrmMuestraNivel", [&](TForm& level) {
            first = &level;
            auto& l = static_cast<TfrmMuestraNivel&>(level);
            EXPECT_EQ(l.merata2->text(), "A1");
            EXPECT_EQ(l.fechaTexto->text(), "14/12/2026");
            EXPECT_EQ(level.parent(), &f);
            EXPECT_EQ(TfrmMuestraNivel::alive, 1);
        });
        drive.when("TfrmMuestraNivel", [&](TForm& level) {
            second = &level;
            EXPECT_EQ(TfrmMuestraNivel::alive, 1);
        });
        f.TablaCellDblClick(0);
        EXPECT_TRUE(first.isNull());
        EXPECT_EQ(TfrmMuestraNivel::alive, 0);
        f.TablaCellDblClick(0);
        EXPECT_TRUE(second.isNull());
        EXPECT_EQ(TfrmMuestraNivel::alive, 0);
        EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmMuestraNivel", "TfrmMuestraNivel"}));
    });
}

}  // namespace
