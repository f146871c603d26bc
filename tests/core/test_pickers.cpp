// The sub-bank and agency pickers: the caller's statement fills the list, the extra first row, the
// two filter boxes, the answer of a double click, an empty answer when closed, and the button
// pattern of the picker helper.
#include "core/BuscoAge.h"
#include "core/BuscoRece.h"
#include "core/CoreForms.h"
#include "core/Pickers.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "tests/core/FormsDb.h"
#include "tests/support/FormDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using gvb::test::FormDriver;
using gvb::test::FormsDb;
namespace ui = gvb::ui;

namespace {

const QString kAllBanks = "SELECT codigo_ban,nombre_ban FROM datos_banca ORDER BY codigo_ban";
const QString kAllAgencies = "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca ORDER BY codigo_age";

class Pickers : public FormsDb {
protected:
    void SetUp() override {
        FormsDb::SetUp();
        installDataNotices();   // failures reach the dialogs and the lost-connection notice
        exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES "
             "('0001','BANCA CENTRAL',''), ('R1','NORTE',''), ('R11','NORTE CENTRO','R1'), "
             "('R111','CENTRO UNO','R11'), ('R12','Norte Doce','R1'), ('R2','SUR','0001'), ('S12','SUR DOCE','R2')");
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES "
             "('A1','R1','AGENCIA UNO'), ('A12','R12','AGENCIA DOCE'), ('B2','R2','BODEGA SUR')");
    }

    // The picker's rows as "code|name" ("code|name|bank" for agencies), visible rows only.
    static QStringList shown(gvb::ListPicker& p) {
        QStringList l;
        p.Tabla->flushPending();
        for (int r = 0; r < p.Tabla->RowCount(); ++r) {
            if (p.Tabla->isRowHidden(r)) continue;
            QStringList cells;
            for (int c = 0; c < p.Tabla->ColumnCount(); ++c)
                if (!p.Tabla->isColumnHidden(c)) cells << p.Tabla->text(c, r);
            l << cells.join('|');
        }
        return l;
    }
    static int rowOf(gvb::ListPicker& p, const QString& code) {
        for (int r = 0; r < p.Tabla->RowCount(); ++r)
            if (p.Tabla->text(0, r) == code) return r;
        return -1;
    }
    // A real double click on the row's code cell (where the view shows that row of the grid).
    static void doubleClick(gvb::ListPicker& p, int row) {
        p.Tabla->flushPending();
        const QRect cell = p.Tabla->visualRect(p.Tabla->model()->index(p.Tabla->viewRow(row), 0));
        QTest::mouseClick(p.Tabla->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(p.Tabla->viewport(), Qt::LeftButton, {}, cell.center());
    }

    ui::DialogRecorder rec;
    FormDriver drive;
};

TEST_F(Pickers, ReceiverListExtraRowPositionAndAnswer) {
    TfrmBuscoRece p;
    EXPECT_EQ(p.Caption(), ".:: Busco Receptor ::.");
    p.el_sql->setText(kAllBanks);
    p.xleft->setText("130");
    p.xtop->setText("245");
    p.xtodo->setText("Todos");
    drive.next([&](TForm& f) {
        EXPECT_EQ(f.pos(), QPoint(130, 245));
        EXPECT_EQ(shown(p), (QStringList{"Todos|", "0001|BANCA CENTRAL", "R1|NORTE", "R11|NORTE CENTRO",
                                         "R111|CENTRO UNO", "R12|Norte Doce", "R2|SUR", "S12|SUR DOCE"}));
        EXPECT_EQ(p.Tabla->text(2, 1), "");   // the hidden "Padre" column stays empty
        doubleClick(p, 0);
    });
    EXPECT_EQ(p.ShowModal(), ui::mrOk);
    EXPECT_EQ(p.agencia->text(), "Todos ");
    EXPECT_EQ(TfrmData::mino(p.agencia->text()), "Todos");

    drive.next([&](TForm&) { doubleClick(p, rowOf(p, "R111")); });
    p.ShowModal();
    EXPECT_EQ(p.agencia->text(), "R111 CENTRO UNO");
}

TEST_F(Pickers, FilterBoxesEachDecideFromTheirOwnColumn) {
    TfrmBuscoRece p;
    p.el_sql->setText(kAllBanks);
    p.xtodo->setText("Todos");
    drive.next([&](TForm&) {
        p.pp1->setText("12");
        EXPECT_EQ(shown(p), (QStringList{"R12|Norte Doce", "S12|SUR DOCE"}));
        // The name box now decides alone, showing again rows the code box had hidden; upper and
        // lower case alike. The extra row has no name, so any name text hides it.
        p.pp->setText("norte");
        EXPECT_EQ(shown(p), (QStringList{"R1|NORTE", "R11|NORTE CENTRO", "R12|Norte Doce"}));
        p.pp->setText("");
        EXPECT_EQ(shown(p).size(), 8);
        p.pp1->setText("r1");
        EXPECT_EQ(shown(p), (QStringList{"R1|NORTE", "R11|NORTE CENTRO", "R111|CENTRO UNO", "R12|Norte Doce"}));
        doubleClick(p, rowOf(p, "R12"));
    });
    p.ShowModal();
    EXPECT_EQ(p.agencia->text(), "R12 Norte Doce");

    // The next showing starts afresh: boxes empty, every row of the new statement shown, nothing
    // of the previous list or answer left.
    p.el_sql->setText("SELECT codigo_ban,nombre_ban FROM datos_banca WHERE codigo_ban LIKE 'S%'");
    p.xtodo->setText("");
    drive.next([&](TForm&) {
        EXPECT_EQ(p.pp1->text(), "");
        EXPECT_EQ(p.pp->text(), "");
        EXPECT_EQ(p.agencia->text(), "");
        EXPECT_EQ(shown(p), QStringList{"S12|SUR DOCE"});
    });
    p.ShowModal();
}

TEST_F(Pickers, ClosingAnswersNothingEvenWithARowSelected) {
    TfrmBuscoAge p;
    p.el_sql->setText(kAllAgencies);
    drive.next([&](TForm&) { doubleClick(p, rowOf(p, "A1")); });
    p.ShowModal();
    ASSERT_EQ(p.agencia->text(), "A1 AGENCIA UNO");
    drive.next([&](TForm& f) {
        p.Tabla->setSelectedRow(rowOf(p, "B2"));
        f.Close();
    });
    EXPECT_EQ(p.ShowModal(), ui::mrCancel);
    EXPECT_EQ(p.agencia->text(), "");
    EXPECT_EQ(p.rece->text(), "");
}

TEST_F(Pickers, AgencyAnswerCarriesItsBank) {
    TfrmBuscoAge p;
    EXPECT_EQ(p.Caption(), ".:: Buscar Agencia ::.");
    p.el_sql->setText(kAllAgencies);
    p.xtodo->setText("TODAS ");
    drive.next([&](TForm&) {
        EXPECT_EQ(shown(p), (QStringList{"TODAS ||", "A1|AGENCIA UNO|R1", "A12|AGENCIA DOCE|R12", "B2|BODEGA SUR|R2"}));
        p.pp1->setText("a1");
        EXPECT_EQ(shown(p).size(), 2);
        doubleClick(p, rowOf(p, "A12"));
    });
    p.ShowModal();
    EXPECT_EQ(p.agencia->text(), "A12 AGENCIA DOCE");
    EXPECT_EQ(p.rece->text(), "R12");

    drive.next([&](TForm&) { doubleClick(p, 0); });
    p.ShowModal();
    EXPECT_EQ(p.agencia->text(), "TODAS  ");
    EXPECT_EQ(p.rece->text(), "");
}

TEST_F(Pickers, SubBankConsoleListsItsOwnSubTree) {
    // The caller's statement with the console's bank quoted: a sub-bank console sees itself and
    // what lies below it, and a bank code that tries to widen the statement finds nothing.
    auto subTree = [&](const QString& bank) {
        return "SELECT codigo_ban,nombre_ban FROM datos_banca where codigo_ban=" + data->Q(bank) +
               " or esmirec(codigo_ban," + data->Q(bank) + ")=" + data->Q("SI") + " ORDER BY codigo_ban";
    };
    TfrmBuscoRece p;
    p.xtodo->setText("R1");
    p.el_sql->setText(subTree("R1"));
    drive.next([&](TForm&) {
        EXPECT_EQ(shown(p), (QStringList{"R1|", "R1|NORTE", "R11|NORTE CENTRO", "R111|CENTRO UNO", "R12|Norte Doce"}));
    });
    p.ShowModal();

    p.el_sql->setText(subTree("R1' OR '1'='1"));
    p.xtodo->setText("");
    drive.next([&](TForm&) { EXPECT_EQ(shown(p), QStringList{}); });
    p.ShowModal();
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(Pickers, FailedStatementLeavesOnlyTheExtraRowAndSaysSo) {
    int lost = 0;
    QObject::connect(data.get(), &TfrmData::lostConnection, [&] { ++lost; });
    TfrmBuscoRece p;
    // The server fails the statement: an error with the server's text, not a lost connection.
    p.el_sql->setText("SELECT codigo_ban,nombre_ban FROM receptores_que_no_existen");
    p.xtodo->setText("Todos");
    drive.next([&](TForm&) { EXPECT_EQ(shown(p), QStringList{"Todos|"}); });
    p.ShowModal();
    EXPECT_EQ(lost, 0);
    ASSERT_EQ(rec.count(ui::DialogEvent::Error), 1);
    EXPECT_TRUE(rec.last().contains("receptores_que_no_existen")) << rec.last().toStdString();
    EXPECT_EQ(p.agencia->text(), "");

    // The connection is gone and stays gone: the lost-connection notice.
    auto params = db().consoleParams();
    params.port = 1;
    data->setConnectParams(params);
    data->Loteria.close();
    p.el_sql->setText(kAllBanks);
    drive.next([&](TForm&) { EXPECT_EQ(shown(p), QStringList{"Todos|"}); });
    p.ShowModal();
    EXPECT_EQ(lost, 1);
}

TEST_F(Pickers, HelperShowsWaitingCaptionAndKeepsTheChoiceInTheCodeBox) {
    registerCoreForms();
    QWidget caller;
    caller.move(40, 50);
    QPushButton xbr("Todos ");
    QLineEdit cLotia("Todos ");

    drive.when("TfrmBuscoRece", [&](TForm& f) {
        auto& p = static_cast<TfrmBuscoRece&>(f);
        EXPECT_EQ(xbr.text(), "..Espere un Momento...");
        EXPECT_EQ(f.pos(), caller.pos() + QPoint(8, 120));
        EXPECT_EQ(p.xtodo->text(), "Todos");
        doubleClick(p, rowOf(p, "R11"));
    });
    auto a = gvb::pickReceiver(&xbr, &cLotia, {kAllBanks, &caller, 8, 120, "Todos"});
    EXPECT_TRUE(a.chosen());
    EXPECT_EQ(a.code, "R11");
    EXPECT_EQ(xbr.text(), "R11 NORTE CENTRO");
    EXPECT_EQ(cLotia.text(), "R11 NORTE CENTRO");

    // Closed without a choice: the previous choice comes back to the button.
    drive.when("TfrmBuscoRece", [&](TForm& f) {
        EXPECT_EQ(xbr.text(), "..Espere un Momento...");
        f.Close();
    });
    a = gvb::pickReceiver(&xbr, &cLotia, {kAllBanks, &caller, 8, 120, "Todos"});
    EXPECT_FALSE(a.chosen());
    EXPECT_EQ(xbr.text(), "R11 NORTE CENTRO");
    EXPECT_EQ(cLotia.text(), "R11 NORTE CENTRO");

    // The agency helper also gives the agency's bank.
    QPushButton xba("TODAS ");
    QLineEdit cCodAgencia("TODAS ");
    drive.when("TfrmBuscoAge", [&](TForm& f) {
        auto& p = static_cast<TfrmBuscoAge&>(f);
        doubleClick(p, rowOf(p, "B2"));
    });
    a = gvb::pickAgency(&xba, &cCodAgencia, {kAllAgencies, &caller, 8, 200, ""});
    EXPECT_EQ(a.text, "B2 BODEGA SUR");
    EXPECT_EQ(a.code, "B2");
    EXPECT_EQ(a.bank, "R2");
    EXPECT_EQ(xba.text(), "B2 BODEGA SUR");
    EXPECT_EQ(cCodAgencia.text(), "B2 BODEGA SUR");
}

}  // namespace
