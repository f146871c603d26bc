// The payment entry: its checks and the exact call for each mode, the payment from the sheet with
// its receipt and final ticket, a connection lost while the payment runs, and hostile texts.
#include "accounts/CajaSele.h"
#include "accounts/Cargopago3.h"
#include "accounts/cargapago2.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "tests/accounts/SheetFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/LostWhileWaiting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <functional>

using namespace gvb::test;

namespace {

class Cargopago3 : public SheetDb {
protected:
    // The dialog opened as the sheet opens it, for agency A1 on the day given.
    void open(const QString& day, const std::function<void(TfrmCargopago3&)>& script,
              const std::function<void(FormDriver&)>& more = {}) {
        auto& f = gvb::ui::single<TfrmCargopago3>();
        f.cLoteriar->setText("Todos ");
        f.cCodagencia->setText("A1 AGENCIA UNO");
        f.dia->setText(day);
        f.sema->setText("1");
        FormDriver drive;
        drive.when("TfrmCargopago3", [&](TForm& t) { script(static_cast<TfrmCargopago3&>(t)); });
        if (more) more(drive);
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static void chooseToPrint(FormDriver& drive, QRadioButton* TfrmCajaSele::*which) {
        drive.when("TfrmCajaSele", [which](TForm& t) {
            auto& s = static_cast<TfrmCajaSele&>(t);
            EXPECT_TRUE(s.reciboPago->isChecked());
            (s.*which)->setChecked(true);
            s.cmdAceptar->click();
        });
    }
    int payments(const std::string& agency) {
        return std::stoi(scalar("SELECT COUNT(*) FROM pagos_envios WHERE cod_agencia = '" + agency + "'"));
    }
    QString call(const QString& args) const {
        return "SELECT b_pago_envio_age(" + args + ",'" + data->BDID + "') AS b_pago_en";
    }
};

}  // namespace

TEST_F(Cargopago3, ChecksAndTheCallOfEachMode) {
    console(kHeadOffice);
    struct Case {
        int mode;
        QString doc, amount;
        int modipago;
        QString message;     // the box shown; empty when the payment was recorded
        QString statement;   // the call sent; empty when nothing was sent
        int backToCash = -1; // a mode chosen first, then "Efectivo" again
    };
    const QString a1 = "'A1','20261214'";
    const Case cases[] = {
        {0, "", "25.00", 3, "", call(a1 + ",'25','','red','0001','0','','0'")},
        {0, "", "1,500.25", 3, "", call(a1 + ",'1500.25','','red','0001','0','','0'")},
        {3, "", "25.00", 3, "El Nro de Documento es Obligatorio...", ""},
        {3, "CH-9", "25.00", 3, "", call(a1 + ",'25','','red','0001','5','CH-9','3'")},
        {0, "", "0", 3, "Monto Incorrecto para Procesar (Monto)", ""},
        {0, "", "", 1, "Ingrese Monto", ""},
        {0, "", "0.00", 3, "Monto Incorrecto para Procesar (Monto)", ""},
        {0, "", "1.500,25", 3, "Monto: \"1.500,25\" no es un número válido (decimales con punto, miles con coma)", ""},
        {0, "", "12", 1, "", call(a1 + ",'12','','red','0001','0','','0'"), 2},
        {0, "", "12", 2, "Monto Incorrecto para Procesar (Monto)", ""},
        {0, "", "12", 0, "Monto Incorrecto para Procesar (Monto)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3 %4").arg(c.mode).arg(c.doc, c.amount).arg(c.modipago).toStdString());
        data->modipago = c.modipago;
        const int before = payments("A1");
        boxes.clear();
        boxes.confirmAnswers = {false};
        data->Query1->SQL.Clear();
        bool stillOpen = false;
        open("14/12/2026", [&](TfrmCargopago3& f) {
            EXPECT_EQ(f.cLoteriar->text(), "R1");
            EXPECT_EQ(f.xmoto->isEnabled(), c.modipago == 1 || c.modipago == 3);
            if (c.backToCash >= 0) {
                f.combo_ban->setCurrentIndex(c.backToCash);
                EXPECT_TRUE(f.ajustes->isEnabled());
            }
            f.combo_ban->setCurrentIndex(c.mode);
            if (c.backToCash >= 0) {
                EXPECT_EQ(f.ajustes->count(), 1);
            }
            f.nro_docu->setText(c.doc);
            if (f.xmoto->isEnabled()) f.xmoto->setText(c.amount);
            f.cmdBuscar->click();
            stillOpen = f.isVisible();
            if (stillOpen) {
                EXPECT_EQ(f.xmoto->text(), f.xmoto->isEnabled() ? c.amount : "");
            }
        });
        const QString sent = data->Query1->SQL.Text();
        EXPECT_EQ((sent.contains("b_pago_envio_age") ? sent : QString()).toStdString(), c.statement.toStdString());
        const bool recorded = c.message.isEmpty();
        EXPECT_EQ(boxes.texts().join("|").toStdString(), (recorded ? QString("Desea Imprimir Recibo de Pago ..") : c.message).toStdString());
        EXPECT_EQ(stillOpen, !recorded);
        EXPECT_EQ(payments("A1"), before + (recorded ? 1 : 0));
    }
    // The recorded rows as the dialog sent them: mode, account and document.
    EXPECT_EQ(rows("SELECT monto, tipo, cuenta, nro_documento FROM pagos_envios WHERE cod_agencia = 'A1' "
                   "AND fecha = '2026-12-14' ORDER BY id"),
              (Rows{{"25.00", "0", "0", ""}, {"1500.25", "0", "0", ""}, {"25.00", "3", "5", "CH-9"}, {"12.00", "0", "0", ""}}));
}

TEST_F(Cargopago3, PaymentFromTheSheetWithItsReceiptAndFinalTicket) {
    console(kHeadOffice);
    data->modipago = 3;
    data->dias_cargo = QDate(2026, 12, 1);
    struct Case {
        QString day, amount;
        QRadioButton* TfrmCajaSele::*choice;   // nullptr: No to the print question
        QStringList printed;                   // the titles of the documents printed, in order
        QString wording;
        QString recorded, receipt;             // the amount stored, and as the receipt prints it
    };
    const Case cases[] = {
        {"2026-12-05",
         "150.75",
         &TfrmCajaSele::ambos,
         {"Recibo de Pago", "Ticket Final"},
         "Recibimos de la Agencia.",
         "150.75",
         "150.75"},
        {"2026-12-05", "-80", &TfrmCajaSele::reciboPago, {"Recibo de Pago"}, "Enviamos a la Agencia.", "-80.00", "-80.00"},
        // The receipt vouches for what was recorded, whatever the text typed looked like, in the money
        // format of every other print.
        {"2026-12-05",
         "1,500",
         &TfrmCajaSele::reciboPago,
         {"Recibo de Pago"},
         "Recibimos de la Agencia.",
         "1500.00",
         "1,500.00"},
        {"2026-12-05",
         "2500,50",
         &TfrmCajaSele::reciboPago,
         {"Recibo de Pago"},
         "Recibimos de la Agencia.",
         "2500.50",
         "2,500.50"},
        {"2026-12-05", "10", nullptr, {}, "", "10.00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.day + " " + c.amount).toStdString());
        gvb::report::PrintRecorder printed;
        boxes.clear();
        boxes.confirmAnswers = {c.choice != nullptr};
        FormDriver drive;
        drive.when("Tfrmcargapago2", [&](TForm& t) {
            auto& f = static_cast<Tfrmcargapago2&>(t);
            f.fecha->setDate(QDate::fromString(c.day, Qt::ISODate));
            f.cmdProcesar->click();
            const int a1 = rowOf(*f.Tabla, "A1");
            ASSERT_GE(a1, 0);
            {
                drive.when("TfrmCargopago3", [&](TForm& p) {
                    auto& e = static_cast<TfrmCargopago3&>(p);
                    e.xmoto->setText(c.amount);
                    e.description->setText("caja del dia");
                    e.cmdBuscar->click();
                });
                if (c.choice) chooseToPrint(drive, c.choice);
                Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("pagos"), a1);
                // The sheet shows the server's new figures and the agency's row again.
                const auto saldo = scalar("SELECT saldo FROM historico_pendiente WHERE cod_agencia = 'A1' AND fecha = '" +
                                          c.day.toStdString() + "'");
                const int again = f.Tabla->SelectedRow();
                ASSERT_GE(again, 0);
                EXPECT_EQ(f.Tabla->text("cod_agencia", again), "A1");
                EXPECT_EQ(f.Tabla->text("saldo", again).remove(',').toStdString(), saldo);
            }
        });
        gvb::ui::single<Tfrmcargapago2>().ShowModal();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM pagos_envios WHERE cod_agencia = 'A1' AND monto = " + c.recorded.toStdString() +
                         " AND fecha = '" + c.day.toStdString() + "'"),
                  "1");
        QStringList titles;
        for (const auto& j : printed.jobs) titles << j.document.title;
        EXPECT_EQ(titles, c.printed);
        if (printed.jobs.empty()) continue;
        const QStringList receipt = printed.jobs[0].document.lines();
        EXPECT_TRUE(receipt.contains(c.wording)) << receipt.join("\n").toStdString();
        EXPECT_TRUE(receipt.contains("Monto Bsf. : " + c.receipt)) << receipt.join("\n").toStdString();
        EXPECT_TRUE(receipt.contains("HE RECIBIDO LA CANTIDAD DE Bsf : " + c.receipt));
        if (printed.jobs.size() == 2) {
            GoldenFile golden("accounts", "cargopago3_ticket");
            // The hour is the server's clock at the print.
            for (QString l : printed.jobs[1].document.lines())
                golden.line("print | " + l.replace(QRegularExpression("^Hora de Emisión: \\d\\d:\\d\\d:\\d\\d$"),
                                                   "Hora de Emisión: hh:mm:ss"));
            EXPECT_TRUE(golden.matches());
        }
    }
}

TEST_F(Cargopago3, NoFinalTicketForADayWithoutItsRow) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    auto& f = gvb::ui::single<TfrmCargopago3>();
    f.cCodagencia->setText("A1 AGENCIA UNO");
    f.dia->setText("02/12/2026");
    f.printTicket("10:00:00");
    EXPECT_TRUE(printed.jobs.empty());
    f.dia->setText("05/12/2026");
    f.printTicket("10:00:00");
    EXPECT_EQ(printed.jobs.size(), 1u);
}

TEST_F(Cargopago3, ConnectionLostWhileThePaymentRunsRecordsItAtMostOnce) {
    console(kHeadOffice);
    data->modipago = 3;
    const int before = payments("A1");
    open("14/12/2026", [&](TfrmCargopago3& f) {
        // Another session holds the agency's lock, so the payment waits on the server until its
        // connection is killed (the only statement of the console that lasts a second).
        exec("INSERT IGNORE INTO bloqueos (clave) VALUES ('acc:A1')");
        LostWhileWaiting lost(db().adminParams(), data->Loteria.threadId(),
                              {"SELECT clave FROM bloqueos WHERE clave = 'acc:A1' FOR UPDATE"});
        f.xmoto->setText("33.00");
        f.cmdBuscar->click();
        EXPECT_TRUE(lost.killed());
        // The dialog stays open with the amount, and the list read again after the reconnect shows
        // whether the payment was recorded.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.xmoto->text(), "33.00");
        const int recorded = payments("A1") - before;
        EXPECT_LE(recorded, 1);
        int listed = 0;
        for (int r = 0; r < f.Tabla->RowCount(); ++r) listed += f.Tabla->text("monto", r) == "33.00";
        EXPECT_EQ(listed, recorded);
    });
    EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Confirm), 0);
}

TEST_F(Cargopago3, HostileTextsReachTheRowAsTyped) {
    console(kHeadOffice);
    data->modipago = 3;
    boxes.confirmAnswers = {false};
    const QString hostile = "O'Hara \\ \"; drop table x";
    open("14/12/2026", [&](TfrmCargopago3& f) {
        f.combo_ban->setCurrentIndex(1);
        f.nro_docu->setText(hostile);
        f.description->setText(hostile);
        f.xmoto->setText("5");
        f.cmdBuscar->click();
    });
    EXPECT_EQ(rows("SELECT desc_pago, nro_documento FROM pagos_envios WHERE cod_agencia = 'A1' AND monto = 5"),
              (Rows{{hostile.toStdString(), hostile.toStdString()}}));
}
