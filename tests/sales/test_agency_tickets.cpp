// The lists of one agency's tickets over a range: every ticket with its state and summed prize
// (TfrmVentasGene11T, TfrmRPRece211T), the annulled tickets (TfrmVentasGene11A) and the sales per
// seller (TfrmVentasGene11U): their rows and totals against golden files, the empty results, the
// prints and the drill into the ticket detail.
#include "platform/Grid.h"
#include "platform/Report.h"
#include "sales/RPRece211T.h"
#include "sales/VentasGene11A.h"
#include "sales/VentasGene11T.h"
#include "sales/VentasGene11U.h"
#include "tests/sales/AgencyTicketsFixture.h"
#include "core/FormFields.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

gvb::rep::AgencyRangeInput agencyTicketsRange(const QString& agency, const QString& name, const QString& reso) {
    gvb::rep::AgencyRangeInput in;
    in.agency = agency;
    in.agencyName = name;
    in.fecha = QDate(2026, 12, 12);
    in.fecha2 = QDate(2026, 12, 14);
    in.subBank = reso;
    return in;
}

QStringList agencyTicketsColumn(gvb::ui::Grid& g, const QString& column) {
    QStringList out;
    for (int r = 0; r < g.RowCount(); ++r) out << g.text(column, r);
    return out;
}

int agencyTicketsRow(gvb::ui::Grid& g, const QString& ticket) {
    for (int r = 0; r < g.RowCount(); ++r)
        if (g.text(QStringLiteral("nro_ticket"), r) == ticket) return r;
    return -1;
}

class AgencyTickets : public AgencyTicketsDb {
protected:
    // Shows the form with `setup` done first; `script` runs inside it (never when it closed itself).
    template <typename T>
    bool show(const std::function<void(T&)>& setup, const std::function<void(T&)>& script) {
        T& f = gvb::ui::single<T>();
        setup(f);
        FormDriver drive;
        bool ran = false;
        drive.next([&](TForm&) {
            ran = true;
            script(f);
        });
        f.ShowModal();
        return ran;
    }
};

TEST_F(AgencyTickets, EveryTicketWithItsStateAndSummedPrize) {
    gvb::report::PrintRecorder printed;
    const bool shown = show<TfrmVentasGene11T>(
        [](TfrmVentasGene11T& f) { f.setInput(agencyTicketsRange("A1", "AGENCIA UNO", "R1")); },
        [&](TfrmVentasGene11T& f) {
            EXPECT_EQ(f.Caption(), ".:: Ventas x Agencia ::.");
            gvb::ui::Grid& g = *f.Tabla;
            // The range only (970 is of the 11th), each ticket once.
            EXPECT_EQ(agencyTicketsColumn(g, "nro_ticket"),
                      (QStringList{"980", "981", "982", "990", "991", "1001", "1002", "1003", "1004"}));
            // Two winning lines summed; a ticket without prize shows 0, although A2 has a prize on
            // a ticket of the same number.
            EXPECT_EQ(g.text("valor_pre", agencyTicketsRow(g, "1002")), "1,860.50");
            EXPECT_EQ(g.text("valor_pre", agencyTicketsRow(g, "1003")), "0.00");
            EXPECT_EQ(g.text("estado", agencyTicketsRow(g, "980")), "Anulado");
            EXPECT_EQ(g.text("estado", agencyTicketsRow(g, "1001")), "Jugando");
            EXPECT_EQ(g.text("fecha", agencyTicketsRow(g, "990")), "13/12/2026");
            EXPECT_EQ(f.xb->text(), "63.00");
            EXPECT_EQ(f.xn->text(), "1,920.50");

            GoldenFile golden("sales", "ventas_gene_11t");
            golden.grid(g);
            golden.label("xb", f.xb->text());
            golden.label("xn", f.xn->text());

            // Printed twice: the same summary both times (the sums start again at each print).
            f.cmdReporte->click();
            f.cmdReporte->click();
            ASSERT_EQ(printed.jobs.size(), 2u);
            const QStringList first = printed.jobs[0].document.lines(), second = printed.jobs[1].document.lines();
            EXPECT_EQ(first, second);
            EXPECT_TRUE(first.filter("Totales:").join("|").contains("63.00")) << first.join("\n").toStdString();
            EXPECT_TRUE(first.filter("Totales:").join("|").contains("1,920.50"));
            golden.document(printed.jobs[0].document);
            EXPECT_TRUE(golden.matches());
        });
    EXPECT_TRUE(shown);
}

TEST_F(AgencyTickets, GeneralListShowsTheStoredFlagAndDoesNotPrint) {
    const bool shown = show<TfrmRPRece211T>(
        [](TfrmRPRece211T& f) {
            auto in = agencyTicketsRange("A1", "AGENCIA UNO", "R1");
            in.kind = gvb::rep::SalesKind::Figures;   // handed on, lists every ticket all the same
            f.setInput(in);
        },
        [&](TfrmRPRece211T& f) {
            EXPECT_EQ(f.Caption(), ".:: Reporte General de Tickets ::.");
            EXPECT_FALSE(f.cmdReporte->isVisible());
            gvb::ui::Grid& g = *f.Tabla;
            EXPECT_EQ(g.RowCount(), 9);
            EXPECT_EQ(g.text("anulado", agencyTicketsRow(g, "980")), "S");
            EXPECT_EQ(g.text("anulado", agencyTicketsRow(g, "1001")), "N");
            EXPECT_EQ(g.text("monto_total", agencyTicketsRow(g, "1001")), "15.50");
            GoldenFile golden("sales", "rprece_211t");
            golden.grid(g);
            golden.label("xb", f.xb->text());
            golden.label("xn", f.xn->text());
            EXPECT_TRUE(golden.matches());
        });
    EXPECT_TRUE(shown);
}

TEST_F(AgencyTickets, NoTicketsClosesTheTicketLists) {
    // A3 sold nothing: both lists say so and close themselves.
    auto closesItself = [](TForm& f) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 2000));
    };
    show<TfrmVentasGene11T>([](TfrmVentasGene11T& f) { f.setInput(agencyTicketsRange("A3", "AGENCIA OESTE", "R3")); },
                            [&](TfrmVentasGene11T& f) {
                                EXPECT_EQ(f.Tabla->RowCount(), 0);
                                closesItself(f);
                            });
    show<TfrmRPRece211T>([](TfrmRPRece211T& f) { f.setInput(agencyTicketsRange("A3", "AGENCIA OESTE", "R3")); },
                         [&](TfrmRPRece211T& f) { closesItself(f); });
    EXPECT_EQ(boxes.texts(), (QStringList{"No existen Tickets!!!", "No existen Tickets!!!"}));
}

TEST_F(AgencyTickets, AnnulledTicketsOfSomeAmountThenAnAgencyWithoutAny) {
    gvb::report::PrintRecorder printed;
    bool shown = show<TfrmVentasGene11A>(
        [](TfrmVentasGene11A& f) { f.setInput(agencyTicketsRange("A1", "AGENCIA UNO", "R1")); },
        [&](TfrmVentasGene11A& f) {
            EXPECT_EQ(f.Caption(), ".:: Ventas x Taquillas Anuladas ::.");
            // 981 was annulled for nothing: not listed, not summed.
            EXPECT_EQ(agencyTicketsColumn(*f.Tabla, "nro_ticket"), (QStringList{"980", "982", "1004"}));
            EXPECT_EQ(f.xb->text(), "14.50");
            GoldenFile golden("sales", "ventas_gene_11a");
            golden.grid(*f.Tabla);
            golden.label("xb", f.xb->text());
            f.cmdReporte->click();
            ASSERT_EQ(printed.jobs.size(), 1u);
            EXPECT_EQ(printed.last().document.title, "Consulta de Numeros Jugados");
            golden.document(printed.last().document);
            EXPECT_TRUE(golden.matches());
        });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A2 annulled nothing (3002 is only in process): the message, an empty list and a zero total,
    // and the form stays open.
    shown = show<TfrmVentasGene11A>([](TfrmVentasGene11A& f) { f.setInput(agencyTicketsRange("A2", "AGENCIA SUR", "R2")); },
                                    [&](TfrmVentasGene11A& f) {
                                        EXPECT_EQ(f.Tabla->RowCount(), 0);
                                        EXPECT_EQ(f.xb->text(), "0.00");
                                        EXPECT_TRUE(f.isVisible());
                                    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(boxes.texts(), QStringList{"No existen Tickets!!!"});
}

TEST_F(AgencyTickets, SalesPerSeller) {
    gvb::report::PrintRecorder printed;
    const gvb::sales::UserSalesInput in{"A1", "AGENCIA UNO", QDate(2026, 12, 12), QDate(2026, 12, 14), "R1 NORTE"};
    const bool shown = show<TfrmVentasGene11U>([&](TfrmVentasGene11U& f) { f.setInput(in); }, [&](TfrmVentasGene11U& f) {
        EXPECT_EQ(f.Caption(), ".:: Ventas x Usuario ::.");
        EXPECT_EQ(f.desdeCompacto->text(), "20261212");
        EXPECT_EQ(f.hasta->text(), "14/12/2026");
        gvb::ui::Grid& g = *f.Lista;
        // taq9 annulled every ticket he sold: absent. taq3's annulled count leaves out 981 (0.00);
        // taq1 annulled nothing: 0.
        EXPECT_EQ(agencyTicketsColumn(g, "usu"), (QStringList{"taq1", "taq3"}));
        EXPECT_EQ(agencyTicketsColumn(g, "anulados"), (QStringList{"0", "2"}));
        EXPECT_EQ(agencyTicketsColumn(g, "Vanulados"), (QStringList{"0.00", "10.50"}));
        EXPECT_EQ(f.xn->text(), "5");
        EXPECT_EQ(f.xu->text(), "2");
        GoldenFile golden("sales", "ventas_gene_11u");
        golden.grid(g);
        for (QLabel* l : {f.xn, f.xp, f.xu, f.xg}) golden.label(l->objectName(), l->text());
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        golden.document(printed.last().document);
        EXPECT_TRUE(golden.matches());
    });
    EXPECT_TRUE(shown);

    // An agency without sales: an empty list, no message, and the print previews it all the same.
    const gvb::sales::UserSalesInput none{"A3", "AGENCIA OESTE", QDate(2026, 12, 12), QDate(2026, 12, 14), "Todos "};
    show<TfrmVentasGene11U>([&](TfrmVentasGene11U& f) { f.setInput(none); }, [&](TfrmVentasGene11U& f) {
        EXPECT_EQ(f.Lista->RowCount(), 0);
        f.cmdReporte->click();
    });
    EXPECT_TRUE(boxes.texts().isEmpty());
    ASSERT_EQ(printed.jobs.size(), 2u);
    EXPECT_FALSE(printed.last().document.empty());
    EXPECT_FALSE(printed.last().document.lines().filter("Totales:").isEmpty());
}

// The statements of the annulled tickets and of the sales per seller give their rows without the
// forms: A1's annulled tickets of some amount; its sellers, the one who annulled everything left out.
TEST_F(AgencyTickets, StatementsGiveTheRowsOfTheAgencyAndRange) {
    const QString from = data->Q(QStringLiteral("2026-12-12")), to = data->Q(QStringLiteral("2026-12-14"));
    QStringList numbers;
    for (const auto& row :
         rows("SELECT nro_ticket FROM (" + TfrmVentasGene11A::statement(*data, "A1", from, to).toStdString() +
              ") t ORDER BY nro_ticket+0"))
        numbers << QString::fromStdString(row[0]);
    EXPECT_EQ(numbers, (QStringList{"980", "982", "1004"}));   // 981 was annulled for nothing
    EXPECT_TRUE(rows("SELECT 1 FROM (" + TfrmVentasGene11A::statement(*data, "A2", from, to).toStdString() + ") t").empty());

    // usu, T, Monto, anulados, Vanulados: taq1 annulled nothing (no annulled amount), taq3 two tickets.
    Rows sellers = rows(TfrmVentasGene11U::statement(*data, "A1", "20261212", "20261214").toStdString());
    std::sort(sellers.begin(), sellers.end());
    ASSERT_EQ(sellers.size(), 2u);
    EXPECT_EQ(sellers[0][0], "taq1");
    EXPECT_EQ(sellers[0][3], "0");
    EXPECT_EQ(sellers[0][4], "NULL");
    EXPECT_EQ(sellers[1][0], "taq3");
    EXPECT_EQ(sellers[1][3], "2");
    EXPECT_EQ(sellers[1][4], "10.50");
    EXPECT_EQ(std::stoi(sellers[0][1]) + std::stoi(sellers[1][1]), 5);
}

TEST_F(AgencyTickets, DoubleClickOpensTheTicketDetail) {
    struct Case {
        const char* form;
        QString bandera;   // what the detail holds: "S" is its own resting value, "X" marks untouched
    } cases[] = {{"TfrmVentasGene11T", "S"}, {"TfrmVentasGene11A", "X"}, {"TfrmRPRece211T", "X"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        auto& detail = static_cast<TicketDetailStandIn&>(gvb::forms::form("TfrmRPRece2111"));
        detail.field("bandera")->setText("X");
        auto& f = static_cast<gvb::sales::AgencyTicketsForm&>(gvb::forms::form(c.form));
        f.setInput(agencyTicketsRange("A1", "AGENCIA UNO", "R1"));
        FormDriver drive;
        drive.when(c.form, [&](TForm&) {
            const int row = agencyTicketsRow(*f.Tabla, "980");
            ASSERT_GE(row, 0);
            f.Tabla->CellDblClick(2, row);
        });
        f.ShowModal();
        ASSERT_EQ(drive.openings.size(), 2u);
        const Opening& o = drive.openings[1];
        EXPECT_EQ(o.objectName, "frmRPRece2111");
        EXPECT_EQ(o.controls.value("codigo"), "A1");
        EXPECT_EQ(o.controls.value("agencia"), "AGENCIA UNO");
        EXPECT_EQ(o.controls.value("fecha"), "12/12/2026");
        EXPECT_EQ(o.controls.value("ticket"), "980");
        EXPECT_EQ(o.controls.value("bandera"), c.bandera);
    }
}

}  // namespace
