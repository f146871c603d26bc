// The ticket sales summary: its rows and totals against a golden file, the consoles' defaults,
// annulled-only agencies and tickets of amount 0, the search boxes, what clears the grid, the three
// drill-downs and the print; and the factory's empty sales summary.
#include "core/FormCatalogue.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "sales/MVentas.h"
#include "sales/VentasGene.h"
#include "sales/VentasGene11A.h"
#include "sales/VentasGene11T.h"
#include "sales/VentasGene11U.h"
#include "tests/sales/VentasFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

QStringList ventasGeneColumn(gvb::ui::Grid& g, const QString& column) {
    QStringList out;
    for (int r = 0; r < g.RowCount(); ++r) out << g.text(column, r);
    return out;
}

QStringList ventasGeneShown(gvb::ui::Grid& g, const QString& column) {
    QStringList out;
    for (int r = 0; r < g.RowCount(); ++r)
        if (!g.isRowHidden(r)) out << g.text(column, r);
    return out;
}

// Each test gets a fresh sales database from VentasDb; the helpers below drive the one shared
// sales summary form through its date pickers and grid.
class VentasGene : public VentasDb {
protected:
    // The registry hands back a single instance, so every open() call within a test reaches the
    // same form with whatever state an earlier call left.
    TfrmVentasGene& form() { return gvb::ui::single<TfrmVentasGene>(); }
    // The driver has to be armed before ShowModal blocks; its handler fires when the form named
    // "TfrmVentasGene" appears, and the script then runs against that instance.
    void open(const std::function<void(TfrmVentasGene&)>& script) {
        FormDriver drive;
        drive.when("TfrmVentasGene", [&](TForm&) { script(form()); });
        form().ShowModal();
    }
    static void range(TfrmVentasGene& f, const QDate& from, const QDate& to) {
        f.fecha->setDate(from);
        f.fecha2->setDate(to);
    }
    // QStringList::indexOf gives -1 for an agency that is not listed, so callers assert the result
    // is non-negative before using it as a row.
    static int rowOf(gvb::ui::Grid& g, const QString& agency) {
        return static_cast<int>(ventasGeneColumn(g, "age").indexOf(agency));
    }
};

TEST_F(VentasGene, RowsAndTotalsOfTheRange) {
    console(kHeadOffice);
    // The golden file gathers the grid and labels inside the modal script and is only compared
    // after ShowModal returns.
    GoldenFile golden("sales", "ventas_gene");
    open([&](TfrmVentasGene& f) {
        EXPECT_EQ(f.Caption(), ".:: Resumen de Ventas x Tickets ::.");
        EXPECT_EQ(f.xbr->text(), "Todos ");
        EXPECT_EQ(f.cGrupo->currentText(), "Todos");
        EXPECT_EQ(f.cGrupo->itemText(1), "01  COBRADO");
        // The start picker opens on the fixture's last day, 14/12/2026, before the range is set.
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        range(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        // bsSkinButton1 is the search button: it runs the query for the chosen range, sub-bank and
        // group.
        f.bsSkinButton1->click();
        // The head bank's "Todos " lists every agency that sold.
        EXPECT_EQ(ventasGeneColumn(*f.Tabla, "age"), QStringList({"A1", "A11", "A111", "A1111", "A2"}));
        golden.grid(*f.Tabla);
        // Each of the four total labels is recorded under its object name, so the golden file keys
        // stay stable if the label order changes.
        for (QLabel* l : {f.xn, f.xp, f.xu, f.xg}) golden.label(l->objectName(), l->text());
        // Counts summed as the server counts them, shown whole.
        EXPECT_EQ(f.xn->text().toStdString(),
                  scalar("SELECT FORMAT(COUNT(*), 0) FROM tickets WHERE anulado='N' AND monto_total > 0 AND fecha "
                         "BETWEEN '2026-12-10' AND '2026-12-12'"));
        // xg holds the annulled amount, summed from tickets with anulado='S' and formatted by the
        // server to two decimals.
        EXPECT_EQ(f.xg->text().toStdString(),
                  scalar("SELECT FORMAT(SUM(monto_total), 2) FROM tickets WHERE anulado='S' AND fecha "
                         "BETWEEN '2026-12-10' AND '2026-12-12'"));
    });
    EXPECT_TRUE(golden.matches());
}

// A sub-bank console defaults its receiver to its own code and sees only the agencies below it.
TEST_F(VentasGene, SubBankConsoleListsItsSubTreeOnly) {
    console(kSubBank);
    open([&](TfrmVentasGene& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        range(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        f.bsSkinButton1->click();
        EXPECT_EQ(ventasGeneColumn(*f.Tabla, "age"), QStringList({"A11", "A111", "A1111"}));
        QStringList groups;
        for (int i = 0; i < f.cGrupo->count(); ++i) groups << f.cGrupo->itemText(i);
        EXPECT_EQ(groups, QStringList({"Todos", "11  DEL CENTRO"}));
        // Group 1 is R11's own group; searching again narrows the list to A11 alone.
        f.cGrupo->setCurrentIndex(1);
        f.bsSkinButton1->click();
        EXPECT_EQ(ventasGeneColumn(*f.Tabla, "age"), QStringList({"A11"}));
    });
}

// Of the five inserted tickets, only A2's annulled 4.50 has a positive amount. A2 therefore shows
// 0 sold, 1 annulled worth 4.50, and the zero-amount annulled ticket does not raise the annulled
// count.
TEST_F(VentasGene, AnnulledOnlyAgencyAndTicketsOfAmountZero) {
    console(kHeadOffice);
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, cliente, usuario, monto_total, anulado) VALUES "
         "('A2', 95001, '2026-12-09', '09:00:00', '', 'taq2', 4.50, 'S'), "
         "('A2', 95002, '2026-12-09', '09:10:00', '', 'taq2', 0.00, 'N'), "
         "('A2', 95003, '2026-12-09', '09:20:00', '', 'taq2', 0.00, 'S'), "
         "('A1', 95004, '2026-12-09', '09:30:00', '', 'taq1', 0.00, 'N'), "
         "('A1', 95005, '2026-12-09', '09:40:00', '', 'taq1', 0.00, 'S')");
    open([&](TfrmVentasGene& f) {
        range(f, QDate(2026, 12, 9), QDate(2026, 12, 9));
        f.bsSkinButton1->click();
        // A1 sold only tickets of amount 0: counted nowhere, so not listed.
        ASSERT_EQ(ventasGeneColumn(*f.Tabla, "age"), QStringList({"A2"}));
        EXPECT_EQ(f.Tabla->text("vendidos", 0), "0");
        EXPECT_EQ(f.Tabla->text("brutas", 0), "0.00");
        EXPECT_EQ(f.Tabla->text("anulados", 0), "1");
        EXPECT_EQ(f.Tabla->text("anulado", 0), "4.50");
        EXPECT_EQ(f.xu->text(), "1");
        // A day with no ticket at all.
        range(f, QDate(2026, 12, 8), QDate(2026, 12, 8));
        f.bsSkinButton1->click();
        // An empty day clears the grid and the count label; the single "No existen Datos!!!" box
        // is checked after the form closes.
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.xn->text(), "");
    });
    EXPECT_EQ(boxes.texts(), QStringList({"No existen Datos!!!"}));
}

TEST_F(VentasGene, SearchBoxesAndWhatClearsTheGrid) {
    console(kHeadOffice);
    // Renaming A2 to "CABALLO SUR" gives the name box a match that no other agency shares.
    exec("UPDATE agencias_banca SET nombre_age = 'CABALLO SUR' WHERE codigo_age = 'A2'");
    open([&](TfrmVentasGene& f) {
        range(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        f.bsSkinButton1->click();
        // pp2 filters by agency name: "ab" hides every row except A2's. The rows stay in the grid
        // but are hidden, which is why ventasGeneShown is used here.
        f.pp2->setText("ab");
        EXPECT_EQ(ventasGeneShown(*f.Tabla, "age"), QStringList({"A2"}));
        f.pp2->clear();
        EXPECT_EQ(ventasGeneShown(*f.Tabla, "age").size(), 5);
        f.pp1->setText("A11");   // the box changed last decides
        EXPECT_EQ(ventasGeneShown(*f.Tabla, "age"), QStringList({"A11", "A111", "A1111"}));
        // pp filters by receiver code, leaving A2 under R2.
        f.pp->setText("R2");
        EXPECT_EQ(ventasGeneShown(*f.Tabla, "age"), QStringList({"A2"}));
        f.pp->clear();
        // A group or a date change keeps the grid; another sub-bank empties it.
        f.cGrupo->setCurrentIndex(1);
        // Changing the group or a date must not rerun or clear the grid; five rows and the totals
        // survive.
        f.fecha->setDate(QDate(2026, 12, 11));
        EXPECT_EQ(f.Tabla->RowCount(), 5);
        EXPECT_FALSE(f.xp->text().isEmpty());
        f.cLoteriar->setText("R2 SUR");
        // Setting the text does not notify the form, so the receiver's change hook is called
        // directly; it empties the grid and the total labels.
        f.receiver.changed();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.xp->text(), "");
    });
}

TEST_F(VentasGene, DrillDownsReceiveTheRowAndTheRange) {
    console(kHeadOffice);
    open([&](TfrmVentasGene& f) {
        range(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        // The receiver is given with its name so the test can tell which drill-downs get only the
        // code and which get the whole text.
        f.cLoteriar->setText("R1 NORTE");   // the picker's whole text
        f.bsSkinButton1->click();
        // Without a selected row the menu entries do nothing.
        f.Tabla->setSelectedRow(-1);
        FormDriver none;
        bool opened = false;
        none.next([&](TForm&) { opened = true; });
        f.listatodo->trigger();
        f.VentasxUsuario1->trigger();
        EXPECT_FALSE(opened);

        const int row = rowOf(*f.Tabla, "A1");
        ASSERT_GE(row, 0);
        f.Tabla->setSelectedRow(row);
        FormDriver drive;
        // The ticket and annulled drill-downs get the receiver as its bare code "R1". The user
        // drill-down gets "R1 NORTE" whole, plus compact dates such as 20261210.
        drive.when("TfrmVentasGene11T", [&](TForm& t) {
            auto& g = static_cast<TfrmVentasGene11T&>(t);
            EXPECT_EQ(g.merata2->text(), "A1");
            EXPECT_EQ(g.agenciaNombre->text(), "AGENCIA UNO");
            EXPECT_EQ(g.fechaTexto->text(), "10/12/2026");
            EXPECT_EQ(g.fecha2Texto->text(), "12/12/2026");
            EXPECT_EQ(g.reso->text(), "R1");
        });
        drive.when("TfrmVentasGene11A", [&](TForm& t) {
            auto& g = static_cast<TfrmVentasGene11A&>(t);
            EXPECT_EQ(g.merata2->text(), "A1");
            EXPECT_EQ(g.agenciaNombre->text(), "AGENCIA UNO");
            EXPECT_EQ(g.fecha2Texto->text(), "12/12/2026");
            EXPECT_EQ(g.reso->text(), "R1");
        });
        drive.when("TfrmVentasGene11U", [&](TForm& t) {
            auto& g = static_cast<TfrmVentasGene11U&>(t);
            const QStringList labels{g.agencia->text(), g.desdeCompacto->text(), g.hastaCompacto->text(), g.receptor->text(),
                                     g.desde->text(),   g.hasta->text(),         g.agenciaNombre->text()};
            EXPECT_EQ(labels, QStringList({"A1", "20261210", "20261212", "R1 NORTE", "10/12/2026", "12/12/2026",
                                           "AGENCIA UNO"}));
        });
        // The double click on the selected row and the two menu actions each open one drill-down;
        // the driver closes none of them explicitly, and each handler only checks its fields.
        Q_EMIT f.Tabla->CellDblClick(0, row);
        f.listatodo->trigger();
        f.VentasxUsuario1->trigger();
    });
}

TEST_F(VentasGene, PrintShowsTheCountsAsPlainNumbers) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    open([&](TfrmVentasGene& f) {
        range(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        // Printing without a prior search still fills the grid, which ends with the range's five
        // agencies.
        f.cmdReporte->click();
        EXPECT_EQ(f.Tabla->RowCount(), 5);
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    const auto& doc = printed.last().document;
    EXPECT_EQ(doc.title, "Consulta de Numeros Jugados");
    const QStringList lines = doc.lines();
    const QString all = lines.join("\n");
    for (const char* t : {"Resumen Gral de Ventas", "Consulta General", "Receptor: Todos", "Grupo: Todos", "Desde: 10/12/2026",
                          "Hasta: 12/12/2026", "Banca Cod_Agencia Agencia T. Vendidos Monto  T.Anulados Monto"})
        EXPECT_TRUE(all.contains(t)) << t << "\n" << all.toStdString();
    // The totals line must appear exactly once, as sold count, sold amount and annulled count in
    // that order; both counts ignore zero-amount tickets.
    const QStringList summary = lines.filter("Totales:");
    ASSERT_EQ(summary.size(), 1);
    const std::string sold = scalar("SELECT COUNT(*) FROM tickets WHERE anulado='N' AND monto_total > 0 AND fecha "
                                    "BETWEEN '2026-12-10' AND '2026-12-12'");
    const std::string annulled = scalar("SELECT COUNT(*) FROM tickets WHERE anulado='S' AND monto_total > 0 AND fecha "
                                        "BETWEEN '2026-12-10' AND '2026-12-12'");
    const std::string amount = scalar("SELECT FORMAT(SUM(monto_total), 2) FROM tickets WHERE anulado='N' AND fecha "
                                      "BETWEEN '2026-12-10' AND '2026-12-12'");
    // Only the prefix up to the annulled count is checked here; the trailing fields are covered by
    // the golden document.
    EXPECT_TRUE(summary[0].startsWith(QString::fromStdString("Totales: " + sold + " " + amount + " " + annulled + " ")))
        << summary[0].toStdString();
    GoldenFile golden("sales", "ventas_gene_print");
    golden.document(doc);
    EXPECT_TRUE(golden.matches());
}

// TfrmMVentas is made by the factory, not by the build list; after createByFactory, which is
// expected to return an empty list, the global frmMVentas must exist.
TEST_F(VentasGene, FactoryMakesTheEmptySalesSummary) {
    EXPECT_TRUE(gvb::forms::factoryForms().contains("TfrmMVentas"));
    EXPECT_FALSE(gvb::forms::toBeBuilt().contains("TfrmMVentas"));
    EXPECT_EQ(gvb::forms::createByFactory(), QStringList());
    ASSERT_NE(frmMVentas, nullptr);
    TfrmMVentas& f = *frmMVentas;
    EXPECT_EQ(f.Caption(), "Resumen de Ventas");
    FormDriver drive;
    bool shown = false;
    // The handler is given mrOk as its result; inside it, both grids must be empty, with the
    // six-column layout and headers already in place, before Close hides the form.
    drive.when("TfrmMVentas", [&](TForm&) {
        shown = true;
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.Tabla2->RowCount(), 0);
        EXPECT_EQ(f.Tabla->ColumnCount(), 6);
        EXPECT_EQ(f.Tabla->Columns(5).header(), "Vendedor");
        EXPECT_EQ(f.Tabla2->Columns(1).header(), "Monto");
        EXPECT_TRUE(f.Memo->toPlainText().isEmpty());
        f.cmdCerrar->click();
        EXPECT_FALSE(f.isVisible());
    }, gvb::ui::mrOk);
    f.ShowModal();
    EXPECT_TRUE(shown);
}

}  // namespace
