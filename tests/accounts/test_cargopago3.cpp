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

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace gvb::test;

namespace {

class Cargopago3 : public SheetDb {
protected:
    // The dialog opened as the sheet opens it, for agency A1 on the day given.
    void open(const QString& day, const std::function<void(TfrmCargopago3&)>& script) {
        auto& f = gvb::ui::single<TfrmCargopago3>();
        f.cLoteriar->setText("Todos ");
        f.cCodagencia->setText("A1 AGENCIA UNO");
        f.Label4->setText(day);
        f.sema->setText("1");
        FormDriver drive;
        drive.when("TfrmCargopago3", [&](TForm& t) { script(static_cast<TfrmCargopago3&>(t)); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static void chooseToPrint(FormDriver& drive, QRadioButton* TfrmCajaSele::*which) {
        drive.when("TfrmCajaSele", [which](TForm& t) {
            auto& s = static_cast<TfrmCajaSele&>(t);
            EXPECT_TRUE(s.RadioButton1->isChecked());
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
        {0, "", "25.00", 3, "", call(a1 + ",'25.00','','red','0001','0','','0'")},
        {3, "", "25.00", 3, "El Nro de Documento es Obligatorio...", ""},
        {3, "CH-9", "25.00", 3, "", call(a1 + ",'25.00','','red','0001','5','CH-9','3'")},
        {0, "", "0", 3, "Monto Incorrecto para Procesar ", ""},
        {0, "", "", 1, "Monto Incorrecto para Procesar ", ""},
        {0, "", "0.00", 3, "Hubo un error y la insercion del pago no fue posible ...revise sus datos..",
         call(a1 + ",'0.00','','red','0001','0','','0'")},
        {0, "", "12", 1, "", call(a1 + ",'12','','red','0001','0','','0'"), 2},
        {0, "", "12", 2, "Monto Incorrecto para Procesar ", ""},
        {0, "", "12", 0, "Monto Incorrecto para Procesar ", ""},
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
            if (c.backToCash >= 0) EXPECT_EQ(f.ajustes->count(), 1);
            f.nro_docu->setText(c.doc);
            if (f.xmoto->isEnabled()) f.xmoto->setText(c.amount);
            f.cmdBuscar->click();
            stillOpen = f.isVisible();
            if (stillOpen) EXPECT_EQ(f.xmoto->text(), f.xmoto->isEnabled() ? c.amount : "");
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
              (Rows{{"25.00", "0", "0", ""}, {"25.00", "3", "5", "CH-9"}, {"12.00", "0", "0", ""}}));
}
