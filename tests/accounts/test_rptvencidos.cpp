// The final tickets of agencies and sub-banks: the balance column and sign as a table of the agencies
// listed, each filter narrowing them, each console's collector list, the tickets' prints (golden
// files), and an empty day and a lost server told apart.
#include "accounts/RPTVencidos.h"
#include "accounts/RPTVencidos_rece.h"
#include "platform/Report.h"
#include "tests/accounts/DayRowsFixture.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace gvb::test;

namespace {


class RPTVencidos : public DayRowsDb {
protected:
    // The agencies of the tickets printed, in their order ("" when nothing was printed).
    static QStringList ticketAgencies(const gvb::report::PrintRecorder& printed, std::size_t before) {
        QStringList codes;
        if (printed.jobs.size() == before) return codes;
        for (const QString& l : printedLines(printed))
            if (l.startsWith("Agencia: ")) codes << l.section(' ', 1, 1);
        return codes;
    }
    static QStringList items(const QComboBox& c) {
        QStringList l;
        for (int i = 0; i < c.count(); ++i) l << c.itemText(i);
        return l;
    }
};

TEST_F(RPTVencidos, BalanceColumnSignAndFiltersChooseTheAgencies) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    struct Case {
        int column;       // 0 "Pendiente", 1 "Saldo"
        int sign;         // 1 "Todos", 2 "Solo Positivo", 3 "Solo Negativo"
        const char* receiver;
        const char* group;
        const char* collector;
        QStringList agencies;
    };
    const Case cases[] = {
        // An exact 0 is never listed: A1111's pendiente, A111's saldo.
        {0, 1, nullptr, nullptr, nullptr, {"A1", "A11", "A111", "A2"}},
        {0, 2, nullptr, nullptr, nullptr, {"A1", "A111", "A2"}},
        {0, 3, nullptr, nullptr, nullptr, {"A11"}},
        {1, 1, nullptr, nullptr, nullptr, {"A1", "A11", "A1111", "A2"}},
        {1, 2, nullptr, nullptr, nullptr, {"A1", "A2"}},
        {1, 3, nullptr, nullptr, nullptr, {"A11", "A1111"}},
        // Each filter narrows: R1's tree, group "01", the head office's collector C1.
        {1, 1, "R1", nullptr, nullptr, {"A1", "A11", "A1111"}},
        {0, 1, nullptr, "01", nullptr, {"A1", "A2"}},
        {0, 1, nullptr, nullptr, "C1", {"A1"}},
        {0, 1, "R1", "07", "C1", {"A1"}},
        {0, 3, "R2", nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "/" << c.sign << "/" << (c.receiver ? c.receiver : "") << "/"
                                        << (c.group ? c.group : "") << "/" << (c.collector ? c.collector : ""));
        boxes.clear();
        const std::size_t before = printed.jobs.size();
        show<TfrmRPTVencidos>([&](TfrmRPTVencidos& f) {
            f.fecha->setDate(kTicketDay);
            f.montode->setCurrentIndex(c.column);
            (c.sign == 1 ? f.rb1 : c.sign == 2 ? f.rb2 : f.rb3)->setChecked(true);
            if (c.receiver) {
                FormDriver drive;
                chooseReceiver(drive, c.receiver);
                f.xbr->click();
            }
            if (c.group) f.cGrupo->setCurrentIndex(f.cGrupo->findText(QString(c.group) + "  ", Qt::MatchStartsWith));
            if (c.collector) f.Muestra->setCurrentIndex(f.Muestra->findText(QString(c.collector) + " ", Qt::MatchStartsWith));
            f.cmdReporte->click();
        });
        EXPECT_EQ(ticketAgencies(printed, before), c.agencies);
        if (c.agencies.isEmpty()) {
            EXPECT_EQ(boxes.texts(), QStringList{"No existen registros!!!"});
        }
    }
}

TEST_F(RPTVencidos, CollectorListOfEachConsole) {
    gvb::report::PrintRecorder printed;
    console(kHeadOffice);
    show<TfrmRPTVencidos>([&](TfrmRPTVencidos& f) {
        EXPECT_EQ(items(*f.Muestra), (QStringList{"TODOS", "C1 PEDRO"}));
        EXPECT_EQ(items(*f.cGrupo), (QStringList{"TODOS", "01  COBRADO", "07  SIN COBRO", "11  DEL CENTRO"}));
        EXPECT_EQ(items(*f.montode), (QStringList{"Pendiente", "Saldo"}));
        EXPECT_FALSE(f.montode->isEditable());
    });
    console(kSubBank);
    show<TfrmRPTVencidos>([&](TfrmRPTVencidos& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        EXPECT_EQ(items(*f.Muestra), (QStringList{"TODOS", "C11 LUIS"}));
        EXPECT_EQ(items(*f.cGrupo), (QStringList{"TODOS", "11  DEL CENTRO"}));
        f.fecha->setDate(kTicketDay);
        f.cmdReporte->click();
        EXPECT_EQ(ticketAgencies(printed, 0), (QStringList{"A11", "A111"}));
        f.Muestra->setCurrentIndex(1);
        f.cmdReporte->click();
        EXPECT_EQ(ticketAgencies(printed, 1), QStringList{"A11"});
    });
}

TEST_F(RPTVencidos, AgencyTicketsPrint) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    GoldenFile golden("accounts", "rptvencidos");
    show<TfrmRPTVencidos>([&](TfrmRPTVencidos& f) {
        EXPECT_TRUE(f.rb1->isChecked());
        EXPECT_EQ(f.montode->currentText(), "Pendiente");
        f.fecha->setDate(kTicketDay);
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    EXPECT_EQ(printed.last().document.title, "Ticket Final (05/12/2026)");
    goldenPrint(golden, printed);
    EXPECT_TRUE(golden.matches());
}

TEST_F(RPTVencidos, SubBankTicketsPrintAndAnEmptyChoice) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    GoldenFile golden("accounts", "rptvencidos_rece");
    show<TfrmRPTVencidos_rece>([&](TfrmRPTVencidos_rece& f) {
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        f.fecha->setDate(kTicketDay);
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        goldenPrint(golden, printed);
        // R11's pending balance is 0: no ticket.
        FormDriver drive;
        chooseReceiver(drive, "R11");
        f.xbr->click();
        f.cmdReporte->click();
    });
    EXPECT_TRUE(golden.matches());
    EXPECT_EQ(printed.jobs.size(), 1u);
    EXPECT_EQ(boxes.texts(), QStringList{"No existen registros!!!"});
}

// A sub-bank set aside by a close (its figures would leave the day rows' range) keeps its ticket, its
// name marked; the other tickets read as before.
TEST_F(RPTVencidos, ASubBankOutOfRangeKeepsItsTicketMarked) {
    exec("INSERT INTO acc_fuera_rango (cod, desde, detectado, error) VALUES ('R2', '2026-12-05', NOW(), 'x')");
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    show<TfrmRPTVencidos_rece>([&](TfrmRPTVencidos_rece& f) {
        f.fecha->setDate(kTicketDay);
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    QStringList receivers;
    for (const QString& l : printedLines(printed))
        if (l.startsWith("Receptor:")) receivers << l;
    EXPECT_EQ(receivers, (QStringList{"Receptor:  R1     NORTE", "Receptor:  R2     SUR FUERA DE RANGO"}));
}

TEST_F(RPTVencidos, ALostServerIsNoEmptyDay) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    show<TfrmRPTVencidos>([&](TfrmRPTVencidos& f) {
        f.fecha->setDate(kTicketDay);
        FormDriver drive;
        loseServer();
        f.cmdReporte->click();
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmNo_conexion"});
    });
    EXPECT_FALSE(boxes.texts().contains("No existen registros!!!"));
    EXPECT_TRUE(printed.jobs.empty());
}

}  // namespace
