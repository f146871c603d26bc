// The prize and hour chart (TfrmGrafico1): the points of the winning tickets as a table, the two
// choices alone and together, a first choice without rows, the double click into the ticket with the
// grid's own date, a key into the tree of the selected row's agency, and a sub-bank console's tickets.
#include "platform/Chart.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "sales/Grafico1.h"
#include "tests/sales/VentasFixture.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class Grafico1 : public VentasDb {
protected:
    void SetUp() override {
        VentasDb::SetUp();
        if (HasFatalFailure()) return;
        lottery = scalar("SELECT codigo_lot FROM loterias_banca2 WHERE estado_lot = 'A' ORDER BY posicion LIMIT 1");
        // Winning tickets of 05/12 (A1 and A11 share the number 703) and one of 04/12; a ticket whose
        // prize is 0 is no winner.
        exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, monto_total) VALUES "
             "('A1', 701, '2026-12-05', '08:00:00', 10), ('A1', 702, '2026-12-05', '09:00:00', 10), "
             "('A1', 703, '2026-12-05', '11:00:00', 10), ('A11', 703, '2026-12-05', '14:30:00', 10), "
             "('A2', 704, '2026-12-05', '16:05:00', 10), ('A2', 705, '2026-12-05', '10:00:00', 10), "
             "('A2', 800, '2026-12-04', '12:00:00', 10)");
        const std::string L = q(lottery);
        exec("INSERT INTO premios_agencia (id_ren, fecha, codigo_age, codigo_ban, nro_ticket, cod_loteria, numero, valor_pre, tipo) VALUES "
             "(990001, '2026-12-05', 'A1', 'R1', 701, " + L + ", '123', 5000, 1), "
             "(990002, '2026-12-05', 'A1', 'R1', 702, " + L + ", '124', 1000, 1), "
             "(990003, '2026-12-05', 'A1', 'R1', 703, " + L + ", '125', 1500, 1), "
             "(990004, '2026-12-05', 'A11', 'R11', 703, " + L + ", '126', 2500, 1), "
             "(990005, '2026-12-05', 'A2', 'R2', 704, " + L + ", '127', 45000, 1), "
             "(990006, '2026-12-05', 'A2', 'R2', 705, " + L + ", '128', 0, 1), "
             "(990007, '2026-12-04', 'A2', 'R2', 800, " + L + ", '129', 2000, 1)");
    }
    static QStringList tickets(gvb::ui::Grid& g) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r)
            out << g.text(QStringLiteral("codo"), r) + QLatin1Char('/') + g.text(QStringLiteral("nro_ticket"), r);
        return out;
    }
    static std::vector<std::pair<double, double>> points(const gvb::ui::ChartSeries& s) {
        std::vector<std::pair<double, double>> out;
        for (const auto& p : s.points()) out.emplace_back(p.x, p.y);
        return out;
    }
    void choose(TfrmGrafico1& f, const QDate& d1, const QString& l1, const QDate& d2, const QString& l2) {
        f.fecha1->setDate(d1);
        f.fecha2->setDate(d2);
        f.cLoteriaa1->setCurrentText(l1);
        f.cLoteriaa2->setCurrentText(l2);
        f.bsSkinButton1->click();
    }
    void show(const std::function<void(TfrmGrafico1&)>& script) {
        auto& f = gvb::ui::single<TfrmGrafico1>();
        drive.when(QStringLiteral("TfrmGrafico1"), [&](TForm&) { script(f); });
        f.ShowModal();
    }
    QString L() const { return QString::fromStdString(lottery).toUpper(); }

    std::string lottery;
    FormDriver drive;
    const QDate d5{2026, 12, 5}, d4{2026, 12, 4}, d6{2026, 12, 6};
};

TEST_F(Grafico1, PointsOfTheWinningTickets) {
    console(kHeadOffice);
    show([&](TfrmGrafico1& f) {
        EXPECT_EQ(f.cLoteriaa1->itemText(0), QStringLiteral("Ninguna"));
        EXPECT_EQ(f.cLoteriaa1->currentText(), QStringLiteral("Ninguna"));
        EXPECT_EQ(f.fecha1->Date(), QDate(2026, 12, 14));

        choose(f, d5, L(), d5, QStringLiteral("Ninguna"));
        // Every winning ticket listed by hour; the two tickets 703 stay apart.
        EXPECT_EQ(tickets(*f.tabla1), (QStringList{"A1/701", "A1/702", "A1/703", "A11/703", "A2/704"}));
        EXPECT_EQ(f.tabla1->text(QStringLiteral("hora"), 0), QStringLiteral("08:00:00"));
        // 08:00:00 exactly gives no point; every prize after it is drawn at its amount (14:30 with
        // 2,500 is (14.30, 2500)), small or large, on an axis that follows the data.
        const auto p = points(f.Series1());
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0], (std::pair<double, double>{9.0, 1000}));
        EXPECT_EQ(p[1], (std::pair<double, double>{11.0, 1500}));
        EXPECT_DOUBLE_EQ(p[2].first, 14.30);
        EXPECT_DOUBLE_EQ(p[2].second, 2500);
        EXPECT_DOUBLE_EQ(p[3].first, 16.05);
        EXPECT_DOUBLE_EQ(p[3].second, 45000);
        EXPECT_EQ(f.tabla2->RowCount(), 0);
        EXPECT_EQ(f.Series2().Count(), 0);
        EXPECT_TRUE(f.grafico1->leftAxis().automatic);
        EXPECT_EQ(f.grafico1->bottomAxis().minimum, 7);
        EXPECT_EQ(f.grafico1->bottomAxis().maximum, 21);

        // Only the second lottery: only the second list and series.
        choose(f, d5, QStringLiteral("Ninguna"), d5, L());
        EXPECT_EQ(f.tabla1->RowCount(), 0);
        EXPECT_EQ(f.Series1().Count(), 0);
        EXPECT_EQ(f.tabla2->RowCount(), 5);
        EXPECT_EQ(f.Series2().Count(), 4);

        // The same choice twice: two equal lists.
        choose(f, d5, L(), d5, L());
        EXPECT_EQ(tickets(*f.tabla1), tickets(*f.tabla2));
        EXPECT_EQ(points(f.Series1()), points(f.Series2()));

        // A first choice without rows ends the processing.
        choose(f, d6, L(), d5, L());
        EXPECT_EQ(boxes.last(), QStringLiteral("No existen Datos!!!"));
        EXPECT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(f.tabla2->RowCount(), 0);

        choose(f, d5, QStringLiteral("Ninguna"), d5, QStringLiteral("Ninguna"));
        EXPECT_EQ(boxes.last(), QStringLiteral("Debe Seleciona al menos una(1) Loteria.."));
    });
}

TEST_F(Grafico1, TicketAndTreeFromTheLists) {
    console(kHeadOffice);
    show([&](TfrmGrafico1& f) {
        choose(f, d5, L(), d4, L());
        ASSERT_EQ(tickets(*f.tabla2), (QStringList{"A2/800"}));
        f.tabla2CellDblClick(0);
        ASSERT_FALSE(drive.openings.empty());
        const Opening& t = drive.openings.back();
        EXPECT_EQ(t.objectName, QStringLiteral("frmRPRece2111"));
        EXPECT_EQ(t.controls.value(QStringLiteral("codigo")), QStringLiteral("A2"));
        EXPECT_EQ(t.controls.value(QStringLiteral("ticket")), QStringLiteral("800"));
        EXPECT_EQ(t.controls.value(QStringLiteral("fecha")), QStringLiteral("04/12/2026"));
        EXPECT_FALSE(t.controls.value(QStringLiteral("agencia")).isEmpty());

        // An arrow key in a list opens the tree of the selected row's agency.
        f.tabla1->setFocus();
        f.tabla1->setSelectedRow(3);
        QTest::keyClick(f.tabla1, Qt::Key_Down);
        ASSERT_EQ(drive.openedNames().last(), QStringLiteral("TfrmArbol"));
        const QString code = drive.openings.back().controls.value(QStringLiteral("traigo"));
        EXPECT_TRUE(code == QStringLiteral("A11") || code == QStringLiteral("A2")) << code.toStdString();

        // Without rows a key or a double click does nothing.
        const auto before = drive.openings.size();
        choose(f, d5, QStringLiteral("Ninguna"), d4, L());
        f.tabla1CellDblClick(0);
        QTest::keyClick(f.tabla1, Qt::Key_F2);
        EXPECT_EQ(drive.openings.size(), before);
    });
}

TEST_F(Grafico1, SubBankConsoleSeesItsSubTreeOnly) {
    console(kSubBank);
    show([&](TfrmGrafico1& f) {
        choose(f, d5, L(), d5, QStringLiteral("Ninguna"));
        EXPECT_EQ(tickets(*f.tabla1), (QStringList{"A11/703"}));
    });
}

}  // namespace
