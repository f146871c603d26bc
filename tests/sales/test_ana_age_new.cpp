// The agency profitability forms on the history fixture: the resets on show (and a sub-bank
// console's own groups), the document with its numbers, strings and a typed quote, the three levels
// as golden files down to the ticket detail without its annulment, the double clicks, the clearing
// on a change of filter, and the three exports.
#include "core/base/JsonText.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/base/XlsxReader.h"
#include "prizes/PrizeForms.h"
#include "prizes/RPRece2111.h"
#include "sales/AnaAgeNew.h"
#include "sales/AnaAgeNew2.h"
#include "tests/sales/RentaForms.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

// Fixture for the first level of the agency profitability forms. run() selects a console and
// registers a handler for the first level's showing, then shows it modally. column(), items() and
// rowOf() read the grid and combo boxes back as text. exported() queues a save path, clicks an
// export button and reads the written workbook.
class AnaAgeNew : public RentaForms {
protected:
    void SetUp() override {
        RentaForms::SetUp();
        // A fatal failure in the base setup leaves no usable data, so the prize forms are not
        // registered.
        if (HasFatalFailure()) return;
        // The ticket detail is a form of the prizes, opened through the registry.
        registerPrizeForms();
    }
    // Shows the first level over the fixture's range and runs `script` inside it.
    void run(const ConsoleIdentity& who, const std::function<void(TfrmAnaAgeNew&)>& script) {
        console(who);
        // The driver only records a handler here; the handler runs once the modal form actually
        // appears.
        FormDriver drive;
        drive.when("TfrmAnaAgeNew", [&](TForm& form) {
            auto& f = static_cast<TfrmAnaAgeNew&>(form);
            // Showing resets both dates to the business day (14/12/2026, as the first test
            // checks), so the fixture's range of 10 to 12 December is set inside the handler,
            // after that reset and before the script.
            f.fecha->setDate(QDate(2026, 12, 10));
            f.fecha2->setDate(QDate(2026, 12, 12));
            script(f);
        });
        gvb::ui::single<TfrmAnaAgeNew>().ShowModal();
        // Each handler must have been used up; one still pending means its form never opened.
        EXPECT_FALSE(drive.pending());
    }
    // Returns an empty list for an empty grid.
    static QStringList column(gvb::ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
    static QStringList items(const QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
    // Gives -1 when no row holds the value, as QStringList::indexOf does, so a missing code shows
    // up as a double click on row -1.
    static int rowOf(gvb::ui::Grid& g, const QString& name, const QString& value) {
        return static_cast<int>(column(g, name).indexOf(value));
    }
    // Exports the form's grid to a file of the test's folder and reads its first sheet back.
    gvb::xlsx::SheetData exported(QPushButton* button, const char* name) {
        const QString file = folder.filePath(QString::fromLatin1(name));
        // The path is queued before the click because the export asks for its file while the click
        // is still being handled.
        boxes.fileAnswers.push_back(file);
        button->click();
        // Reads sheet 0, the only sheet the checks look at.
        return gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    }
};

TEST_F(AnaAgeNew, ShowingResetsEverythingButTheOrderAndTheTotals) {
    console(kHeadOffice);
    auto& f = gvb::ui::single<TfrmAnaAgeNew>();
    FormDriver drive;
    drive.when("TfrmAnaAgeNew", [&](TForm&) {
        EXPECT_EQ(f.xlimite->text(), "20");
        EXPECT_EQ(f.xgrupo->currentText(), "Todos");
        EXPECT_EQ(items(*f.xgrupo), (QStringList{"Todos", "01", "07", "11"}));
        EXPECT_EQ(f.xOpe->currentText(), "Todas");
        EXPECT_EQ(items(*f.xOpe), (QStringList{"Todas", "OPERADORA A", "OPERADORA B", "OPERADORA C"}));
        EXPECT_EQ(f.xProdu->currentText(), "Todos");
        EXPECT_EQ(f.xOrden->currentText(), "Ascendente");
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(f.fecha2->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        f.fecha->setDate(QDate(2026, 12, 10));
        // Processing from the 10th gives the fixture's five agencies.
        f.bsSkinButton1->click();
        EXPECT_EQ(f.Tabla->RowCount(), 5);
        // A change of filter clears the rows; the totals stay.
        f.xProdu->setCurrentIndex(1);
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.x1->text(), "460.00");
        // Limit, order and group are changed here so the next showing can tell which of them
        // survive.
        f.xlimite->setText("3");
        f.xOrden->setCurrentIndex(1);
        f.xgrupo->setCurrentIndex(2);
    });
    f.ShowModal();
    // A second handler for the second showing; the first was used up by the showing before.
    drive.when("TfrmAnaAgeNew", [&](TForm&) {
        EXPECT_EQ(f.xlimite->text(), "20");
        EXPECT_EQ(f.xgrupo->currentText(), "Todos");
        EXPECT_EQ(f.xProdu->currentText(), "Todos");
        // The order is the one chosen at index 1 before closing, not the default "Ascendente".
        EXPECT_EQ(f.xOrden->currentText(), "Descendente");
        EXPECT_EQ(f.x1->text(), "460.00");
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
    f.ShowModal();
    EXPECT_FALSE(drive.pending());

    // A sub-bank console lists only its own groups and starts with its own code.
    console(kSubBank);
    drive.when("TfrmAnaAgeNew", [&](TForm&) {
        EXPECT_EQ(items(*f.xgrupo), (QStringList{"Todos", "11"}));
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        f.fecha->setDate(QDate(2026, 12, 10));
        f.bsSkinButton1->click();
        // The order kept from the last showing.
        EXPECT_EQ(column(*f.Tabla, "cAge"), (QStringList{"A11", "A1111", "A111"}));
    });
    f.ShowModal();
    // None of the three showings raised a message box.
    EXPECT_EQ(boxes.texts(), QStringList{});
}

TEST_F(AnaAgeNew, DocumentCarriesNumbersForDatesAndEscapesTypedText) {
    run(kHeadOffice, [&](TfrmAnaAgeNew& f) {
        f.fecha->setDate(QDate(2024, 3, 1));
        f.fecha2->setDate(QDate(2024, 3, 15));
        f.merata->setText("Todos");
        // The dates travel as yyyymmdd numbers, for example 1 March 2024 becomes 20240301, while
        // the limit stays the string "20".
        EXPECT_EQ(f.documento(), R"({"rec":"Todos","f1":20240301,"f2":20240315,"lim":"20","tiprep":"agencias",)"
                                 R"("producto":"Todos","operadora":"Todas","gru":"Todos","orderby":"Ascendente",)"
                                 R"("ban":"0001","usu":"red","tok":"TOK-0001"})");
        // A group typed with a double quote stays one value, as the server reads it.
        const QString typed = R"(01","gru":"Todos)";
        f.xgrupo->setEditText(typed);
        const QString doc = f.documento();
        EXPECT_EQ(gvb::json::Reader(doc).text("gru"), typed);
        // The form's own reader and the server's JSON_VALUE both return the whole typed text as
        // "gru", so the quote was escaped.
        EXPECT_EQ(scalar("SELECT JSON_VALUE(" + q(doc.toStdString()) + ", '$.gru')"), typed.toStdString());
        f.fecha->setDate(QDate(2026, 12, 10));
        f.fecha2->setDate(QDate(2026, 12, 12));
        f.bsSkinButton1->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        // No group is named like the typed text, so the refusal comes as the single "No existen
        // Datos!!!" box.
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        // The limit as typed, an empty one included.
        f.xgrupo->setCurrentIndex(0);
        // With an empty limit all five agencies still come back.
        f.xlimite->setText("");
        f.bsSkinButton1->click();
        EXPECT_EQ(f.Tabla->RowCount(), 5);
        f.xlimite->setText("2");
        f.xOrden->setCurrentIndex(1);
        // A limit of 2 in descending order keeps only A2 and A11.
        f.bsSkinButton1->click();
        EXPECT_EQ(column(*f.Tabla, "cAge"), (QStringList{"A2", "A11"}));
    });
}

TEST_F(AnaAgeNew, ThreeLevelsDownToTheTicketDetail) {
    // Ticket 501, with one play in the history table, gives the detail form exactly one row.
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, usuario, monto_total) VALUES "
         "('A1', 501, '2026-12-10', '09:15:00', 'taq1', 0.50)");
    exec("INSERT INTO historico_ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) "
         "VALUES (501, 'A1', '2026-12-10', 'TRIPLE A', '123', 'ARI', 0.50, 'N')");
    // One golden file per level.
    GoldenFile golden("sales", "ana_age_new"), golden2("sales", "ana_age_new2"), golden3("sales", "ana_age_new3");
    // Each level's handler registers the next level's handler before the double click that opens
    // it modally, so the handlers nest.
    run(kHeadOffice, [&](TfrmAnaAgeNew& f) {
        f.bsSkinButton1->click();
        golden.line("level | agencias");
        golden.grid(*f.Tabla);
        for (QLabel* x : {f.x1, f.x2, f.x3, f.x4}) golden.label(x->objectName(), x->text());
        FormDriver drive;
        drive.when("TfrmAnaAgeNew2", [&](TForm& form) {
            auto& n = static_cast<TfrmAnaAgeNew2&>(form);
            EXPECT_EQ(n.Caption(), ".:: Rentabilidad x Agencia ::.");
            EXPECT_EQ(n.xcod_agencia->text(), "A1 AGENCIA UNO");
            EXPECT_EQ(n.xfecha1->text(), "10/12/2026");
            EXPECT_EQ(n.xfecha2->text(), "12/12/2026");
            golden2.line("level | agedetalle");
            golden2.grid(*n.Tabla);
            for (QLabel* x : {n.x1, n.x2, n.x3, n.x4}) golden2.label(x->objectName(), x->text());
            // Registered before the double click below, which shows the third level inside this
            // handler.
            drive.when("TfrmAnaAgeNew3", [&](TForm& form3) {
                auto& t = static_cast<TfrmAnaAgeNew3&>(form3);
                EXPECT_EQ(t.Caption(), ".:: Rentabilidad  Loteria-Premio ::.");
                EXPECT_EQ(t.xprodu->text(), "LOTERIA");
                golden3.line("level | agepremio");
                golden3.grid(*t.Tabla);
                for (QLabel* x : {t.x1, t.x2}) golden3.label(x->objectName(), x->text());
                drive.when("TfrmRPRece2111", [&](TForm& detail) {
                    auto& r = static_cast<TfrmRPRece2111&>(detail);
                    EXPECT_EQ(r.codigo->text(), "A1");
                    EXPECT_EQ(r.agencia->text(), "");
                    EXPECT_EQ(r.fecha->text(), "10/12/2026");
                    EXPECT_EQ(r.ticket->text(), "501");
                    EXPECT_EQ(r.bandera->text(), "N");
                    // A ticket detail opened from here has its delete button disabled even though
                    // the ticket is not annulled.
                    EXPECT_FALSE(r.cmdEliminar->isEnabled());
                    EXPECT_EQ(r.Tabla->RowCount(), 1);
                });
                // Column 4 of row 0 opens the ticket detail.
                t.Tabla->CellDblClick(4, 0);
            });
            // Any cell of a product row opens its plays.
            n.Tabla->CellDblClick(6, rowOf(*n.Tabla, "producto", "LOTERIA"));
        });
        // Column 1 of agency A1's row opens the second level for that agency.
        f.Tabla->CellDblClick(1, rowOf(*f.Tabla, "cAge", "A1"));
        EXPECT_FALSE(drive.pending());
    });
    EXPECT_EQ(boxes.texts(), QStringList{});
    // The golden files are compared only after the forms have closed, once every level has written
    // its lines.
    EXPECT_TRUE(golden.matches());
    EXPECT_TRUE(golden2.matches());
    EXPECT_TRUE(golden3.matches());
}

TEST_F(AnaAgeNew, DoubleClicksOnTheFirstLevel) {
    run(kHeadOffice, [&](TfrmAnaAgeNew& f) {
        f.bsSkinButton1->click();
        // A filled sub-bank cell lists that sub-bank's agencies; the picked one stays for "Procesar".
        f.Tabla->CellDblClick(0, rowOf(*f.Tabla, "cAge", "A111"));
        EXPECT_EQ(f.merata->text(), "R111");
        EXPECT_EQ(column(*f.Tabla, "cAge"), (QStringList{"A111", "A1111"}));
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        // Other columns open nothing.
        f.Tabla->CellDblClick(5, 0);
        f.bsSkinButton1->click();
        EXPECT_EQ(f.Tabla->RowCount(), 5);
        // While xcod_agencia holds a code the rows carry no codes, and a double click on them does nothing.
        f.xcod_agencia->setText("A1");
        f.bsSkinButton1->click();
        ASSERT_EQ(f.Tabla->RowCount(), 5);
        EXPECT_EQ(column(*f.Tabla, "cRece"), (QStringList{"", "", "", "", ""}));
        EXPECT_EQ(column(*f.Tabla, "cNombre"), (QStringList{"", "", "", "", ""}));
        f.Tabla->CellDblClick(0, 0);
        f.Tabla->CellDblClick(1, 0);
        EXPECT_EQ(f.merata->text(), "Todos");
        EXPECT_EQ(f.Tabla->RowCount(), 5);
        // Cleared so the code does not stay in the form after the script.
        f.xcod_agencia->clear();
    });
    EXPECT_EQ(boxes.texts(), QStringList{});
}

TEST_F(AnaAgeNew, ExportsKeepTextOnlyBelowTheFirstLevel) {
    // Agency "007" with 1000 in gross sales comes first in descending order, and its leading zeros
    // show how the first level exports codes.
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('007', 'R2', 'AGENCIA SIETE')");
    exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, brutas, netas, premios) VALUES "
         "('2026-12-10', '007', 'R2', 'TRIPLE A', 1000, 900, 0)");
    run(kHeadOffice, [&](TfrmAnaAgeNew& f) {
        f.xOrden->setCurrentIndex(1);
        f.bsSkinButton1->click();
        ASSERT_EQ(f.Tabla->text("cAge", 0), "007");
        const auto sheet = exported(f.BitBtn1, "agencias.xlsx");
        ASSERT_NE(sheet.cell(2, 2), nullptr);
        EXPECT_EQ(sheet.cell(1, 2)->text, "Agencia");
        EXPECT_EQ(sheet.cell(2, 2)->kind, gvb::xlsx::CellKind::Number);
        // On the first level a code made only of digits is exported as the number 7.
        EXPECT_EQ(sheet.cell(2, 2)->number, 7);
        // Column 12 is hidden and has no title, so it has no cell in the sheet.
        EXPECT_EQ(sheet.cell(1, 12), nullptr);   // the hidden, untitled column stays out
        // The name is the title followed by the business date as dd-MM-yyyy and ".xlsx".
        EXPECT_EQ(gvb::xl::exportFileName({.title = "Rentabilidad x Agencia ", .businessDate = QDate(2026, 12, 14)}),
                  "Rentabilidad x Agencia 14-12-2026.xlsx");
        FormDriver drive;
        drive.when("TfrmAnaAgeNew2", [&](TForm& form) {
            auto& n = static_cast<TfrmAnaAgeNew2&>(form);
            const auto products = exported(n.BitBtn1, "productos.xlsx");
            ASSERT_NE(products.cell(2, 2), nullptr);
            EXPECT_EQ(products.cell(2, 1)->text, "LOTERIA");
            // On the second level the product column stays text, while the amounts beside it are
            // numbers.
            EXPECT_EQ(products.cell(2, 2)->kind, gvb::xlsx::CellKind::Text);
            EXPECT_EQ(products.cell(2, 3)->kind, gvb::xlsx::CellKind::Number);
        });
        // Row 0 is agency 007; its second level runs the product export registered above.
        f.Tabla->CellDblClick(1, 0);
        // An empty handler only lets the next opening, for A1, show and close.
        drive.when("TfrmAnaAgeNew2", [&](TForm&) {});
        f.Tabla->CellDblClick(1, rowOf(*f.Tabla, "cAge", "A1"));
        drive.when("TfrmAnaAgeNew3", [&](TForm& form) {
            auto& t = static_cast<TfrmAnaAgeNew3&>(form);
            const auto plays = exported(t.BitBtn1, "premios.xlsx");
            ASSERT_NE(plays.cell(2, 2), nullptr);
            EXPECT_EQ(plays.cell(2, 1)->kind, gvb::xlsx::CellKind::Text);
            // On the third level the date is exported as the text "10/12/2026", not as a date or
            // number.
            EXPECT_EQ(plays.cell(2, 1)->text, "10/12/2026");
            EXPECT_EQ(plays.cell(2, 2)->text, "TRIPLE A");
            EXPECT_EQ(plays.cell(2, 3)->kind, gvb::xlsx::CellKind::Number);
        });
        // gvb::ui::single returns the second level's form, whose grid still holds A1's products
        // from the last opening.
        auto& n = gvb::ui::single<TfrmAnaAgeNew2>();
        n.Tabla->CellDblClick(0, rowOf(*n.Tabla, "producto", "LOTERIA"));
        EXPECT_FALSE(drive.pending());
    });
}

}  // namespace
