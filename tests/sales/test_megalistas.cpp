// Lists by time window: the lotteries whose draw today falls after the window's start and up to its
// end, for every sub-bank or one, the audit row of a run that found plays, and the print.
#include "platform/Report.h"
#include "sales/megalistas.h"
#include "tests/sales/ListasFixture.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QPushButton>

#include <functional>

using namespace gvb::test;

namespace {

class Megalistas : public ListasDb {
protected:
    void SetUp() override {
        ListasDb::SetUp();
        if (HasFatalFailure()) return;
        // Monday's closing hours decide (the fixture's clock); Tuesday's would put LOTTO 12 inside 11:00-11:59.
        exec("UPDATE loterias_banca2 SET hora_lot2 = '11:30:00' WHERE codigo_lot = 'LOTTO 12'");
        exec("INSERT INTO b_mlista (nombre, h1, h2) VALUES ('MEDIODIA', '11:00:00', '12:00:00'), "
             "('TARDE', '12:00:00', '12:30:00'), ('NOCHE', '20:00:00', '23:00:00')");
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES "
             "(9101, 'A11', '2026-12-14', 'LOTTO 12', '05', '', 2.00, 'N'), "
             "(9102, 'A1', '2026-12-14', 'LOTTO 12', '05', '', 3.00, 'N'), "
             "(9102, 'A1', '2026-12-14', 'LOTTO 12', '07', '', 1.00, 'N'), "
             "(9102, 'A1', '2026-12-14', 'LOTTO 12', '09', '', 4.00, 'S'), "
             "(9103, 'A1', '2026-12-14', 'LOTTO 11', '10', '', 5.00, 'N')");
    }
    Tfrmmegalistas& form() { return gvb::ui::single<Tfrmmegalistas>(); }
    void run(const QString& receiver, const QString& window) {
        FormDriver drive;
        drive.when("Tfrmmegalistas", [&](TForm&) {
            Tfrmmegalistas& f = form();
            const int r = f.cLoteriar->findText(receiver);
            ASSERT_GE(r, 0) << receiver.toStdString();
            f.cLoteriar->setCurrentIndex(r);
            const int w = f.cLoteria->findText(window, Qt::MatchStartsWith);
            ASSERT_GE(w, 0) << window.toStdString();
            f.cLoteria->setCurrentIndex(w);
            f.cmdReporte->click();
        });
        form().ShowModal();
    }
    gvb::report::PrintRecorder printed;
};

TEST_F(Megalistas, TheWindowTakesItsEndAndLeavesItsStart) {
    console(kHeadOffice);
    run("TODOS", "MEDIODIA");
    ASSERT_EQ(printed.jobs.size(), 1u) << boxes.texts().join("\n").toStdString();
    const QStringList lines = printed.last().document.lines();
    // LOTTO 12 closes at 12:00 (the end): in; LOTTO 11 at 11:00 (the start): out.
    EXPECT_TRUE(lines.contains("LOTTO 12 05 5.00")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("LOTTO 12 07 1.00"));
    EXPECT_FALSE(lines.join("\n").contains("LOTTO 11"));
    EXPECT_TRUE(lines.join("\n").contains("Horario: MEDIODIA:  *11:00:00 ->  +12:00:00"));
    EXPECT_EQ(printed.last().document.title, "Consulta de Numeros Jugados");
    EXPECT_TRUE(lines.contains("Codigo Loteria Numero Signo Monto"));
    EXPECT_EQ(auditCount("Ejecucion de Megalistas para: TODOS  En el horario: MEDIODIA:  *11:00:00 ->  +12:00:00"), 1);

    // 12:00 to 12:30: TRIPLE A and TERMINAL (12:30) in, LOTTO 12 (12:00) out.
    run("TODOS", "TARDE");
    ASSERT_EQ(printed.jobs.size(), 2u);
    const QString tarde = printed.last().document.lines().join("\n");
    EXPECT_TRUE(tarde.contains("TRIPLE A")) << tarde.toStdString();
    EXPECT_TRUE(tarde.contains("TERMINAL"));
    EXPECT_FALSE(tarde.contains("LOTTO 12"));
}

TEST_F(Megalistas, ASubBankAddsItsAgencyCondition) {
    console(kHeadOffice);
    EXPECT_FALSE(Tfrmmegalistas::statement(*data, "11:00:00", "12:00:00", true, "TODOS").contains("esmiag"));
    EXPECT_TRUE(Tfrmmegalistas::statement(*data, "11:00:00", "12:00:00", false, "R11")
                    .endsWith(" and anulado='N' and esmiag(ren_tickets.cod_agencia,'R11')='SI' group by "
                              "cod_loteria,numero,signo"));
    run("R11 NORTE CENTRO", "MEDIODIA");
    ASSERT_EQ(printed.jobs.size(), 1u) << boxes.texts().join("\n").toStdString();
    const QStringList lines = printed.last().document.lines();
    EXPECT_TRUE(lines.contains("LOTTO 12 05 2.00")) << lines.join("\n").toStdString();
    EXPECT_FALSE(lines.join("\n").contains(" 07 "));
}

TEST_F(Megalistas, ASubBankConsoleListsItsOwnTreeFirst) {
    console(kSubBank);
    FormDriver drive;
    QStringList items;
    drive.when("Tfrmmegalistas", [&](TForm&) {
        for (int i = 0; i < form().cLoteriar->count(); ++i) items << form().cLoteriar->itemText(i);
    });
    form().ShowModal();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first(), "R11 ");
    for (const QString& i : items.mid(1)) EXPECT_TRUE(i.startsWith("R111")) << i.toStdString();
    run("R11 ", "MEDIODIA");
    ASSERT_EQ(printed.jobs.size(), 1u);
    EXPECT_TRUE(printed.last().document.lines().contains("LOTTO 12 05 2.00"));
}

TEST_F(Megalistas, ARunWithoutPlaysNeitherAuditsNorPrints) {
    console(kHeadOffice);
    run("TODOS", "NOCHE");
    EXPECT_EQ(boxes.texts(), QStringList({"No existen registros!!!"}));
    EXPECT_TRUE(printed.jobs.empty());
    EXPECT_EQ(auditCount("Ejecucion de Megalistas%"), 0);
}

}  // namespace
