// The sub-bank payment entry: its checks and the row each mode records, the payment rights, the day
// list, a save from the sheet (refill, row selected again), "Cerrar", and a refusal by the server.
#include "accounts/Cargopago3_rece.h"
#include "accounts/cargapago2_rece.h"
#include "platform/Grid.h"
#include "tests/accounts/SheetFixture.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace gvb::test;

namespace {

class Cargopago3Rece : public SubBankSheetDb {
protected:
    // The dialog as the sheet opens it, for R1 on the given day.
    void open(const QString& day, const std::function<void(Tfrmcargopago3_rece&)>& script) {
        auto& f = gvb::ui::single<Tfrmcargopago3_rece>();
        f.cLoteriar->setText("R1 NORTE");
        f.dia->setText(day);
        FormDriver drive;
        drive.when("Tfrmcargopago3_rece", [&](TForm& t) { script(static_cast<Tfrmcargopago3_rece&>(t)); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    int payments() { return std::stoi(scalar("SELECT COUNT(*) FROM pagos_envios_rec WHERE cod_agencia = 'R1'")); }
    void showSheet(const std::function<void(Tfrmcargapago2_rece&)>& script) {
        auto& s = gvb::ui::single<Tfrmcargapago2_rece>();
        s.cod_trai->setText("");
        s.fecha->setDate(QDate(2026, 12, 5));
        FormDriver drive;
        drive.when("Tfrmcargapago2_rece", [&](TForm& t) { script(static_cast<Tfrmcargapago2_rece&>(t)); });
        s.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
};

}  // namespace

TEST_F(Cargopago3Rece, ChecksRightsAndTheRowOfEachMode) {
    console(kHeadOffice);
    struct Case {
        int mode;
        QString doc, amount;
        int modipago;
        QString message;   // the box shown; empty when the payment was recorded
    };
    const Case cases[] = {
        {0, "", "25.00", 3, ""},
        {0, "", "-10.50", 1, ""},   // a send keeps its sign
        {1, "", "25.00", 3, "El Nro de Documento es Obligatorio..."},
        {1, "TR-7", "30", 3, ""},
        {0, "", "0", 3, "Monto Incorrecto para Procesar (Monto)"},
        {0, "", "", 3, "Ingrese Monto"},
        {0, "", "12", 0, "Monto Incorrecto para Procesar (Monto)"},   // payments off: no amount can be typed
        {0, "", "12", 2, "Monto Incorrecto para Procesar (Monto)"},
        {0, "", "1,5000", 3, "Monto: \"1,5000\" no es un número válido (decimales con punto, miles con coma)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3 %4").arg(c.mode).arg(c.doc, c.amount).arg(c.modipago).toStdString());
        data->modipago = c.modipago;
        const int before = payments();
        boxes.clear();
        bool stillOpen = false;
        open("14/12/2026", [&](Tfrmcargopago3_rece& f) {
            EXPECT_EQ(f.sema->text(), "0");
            EXPECT_FALSE(f.nro_docu->isEnabled());
            EXPECT_EQ(f.xmoto->isEnabled(), c.modipago == 1 || c.modipago == 3);
            f.combo_ban->setCurrentIndex(c.mode);
            EXPECT_EQ(f.nro_docu->isEnabled(), c.mode > 0);
            f.nro_docu->setText(c.doc);
            if (f.xmoto->isEnabled()) f.xmoto->setText(c.amount);
            f.cmdBuscar->click();
            stillOpen = f.isVisible();
        });
        const bool recorded = c.message.isEmpty();
        if (recorded) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
        } else {
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_EQ(boxes.texts().front().toStdString(), c.message.toStdString());
        }
        EXPECT_EQ(stillOpen, !recorded);
        EXPECT_EQ(payments(), before + (recorded ? 1 : 0));
    }
    // Cash goes with account 0 and no document, the transfer with the bank's account and its document.
    EXPECT_EQ(rows("SELECT monto, tipo, cuenta, nro_documento, banca, usuario FROM pagos_envios_rec "
                   "WHERE cod_agencia = 'R1' AND fecha = '2026-12-14' ORDER BY id"),
              (Rows{{"25.00", "0", "0", "", "0001", "red"},
                    {"-10.50", "0", "0", "", "0001", "red"},
                    {"30.00", "1", "5", "TR-7", "0001", "red"}}));
}

TEST_F(Cargopago3Rece, DayListKeysAndTheAccountList) {
    console(kHeadOffice);
    data->modipago = 3;
    exec("INSERT INTO pagos_envios_rec (cod_agencia, fecha, fecha_car, banca, usuario, monto, desc_pago, tipo, cuenta, "
         "nro_documento) VALUES ('R1', '2026-12-05', '2026-12-05 09:00:00', '0001', 'red', 40.00, 'uno', '0', 0, ''), "
         "('R1', '2026-12-05', '2026-12-05 10:00:00', 'R1', 'x', -15.25, 'dos', '1', 5, 'T-2'), "
         "('R2', '2026-12-05', '2026-12-05 11:00:00', '0001', 'red', 99.00, 'otro', '0', 0, ''), "
         "('R1', '2026-12-06', '2026-12-06 11:00:00', '0001', 'red', 1.00, 'otro dia', '0', 0, '')");
    open("05/12/2026", [&](Tfrmcargopago3_rece& f) {
        // The sub-bank's rows of the day, newest first, and their sum.
        EXPECT_EQ(column(*f.Tabla, "desc_pago"), (QStringList{"dos", "uno"}));
        EXPECT_EQ(f.xb->text(), "24.75");
        EXPECT_EQ(f.Tabla->text("cue", 0).isEmpty(), false);
        // The amount takes only what can be part of an amount.
        boxes.clear();
        f.xmoto->setFocus();
        QTest::keyClicks(f.xmoto, "-1a2.5");
        EXPECT_EQ(f.xmoto->text(), "-12.5");
        EXPECT_TRUE(boxes.texts().isEmpty());   // a key that is no part of an amount is not taken
        // The head office's accounts for a non-cash mode; back to cash, the single "Efectivo".
        f.combo_ban->setCurrentIndex(3);
        ASSERT_EQ(f.ajustes->count(), 1);
        EXPECT_EQ(f.ajustes->itemText(0), "BANCO UNO **** 0102");
        EXPECT_EQ(f.elid->text(), "5");
        f.combo_ban->setCurrentIndex(0);
        EXPECT_EQ(f.ajustes->count(), 1);
        EXPECT_EQ(f.ajustes->itemText(0), "Efectivo");
        f.cmdCerrar->click();
    });
}

TEST_F(Cargopago3Rece, FromTheSheetSaveCloseAndRefusal) {
    console(kHeadOffice);
    data->modipago = 3;
    data->dias_cargo = QDate(2026, 12, 1);
    showSheet([&](Tfrmcargapago2_rece& s) {
        const int r1 = rowOf(*s.Tabla, "R1");
        ASSERT_GE(r1, 0);
        {
            // "Cerrar" without saving: the sheet as it was, though the server's row changed.
            exec("UPDATE historico_pendiente_rec SET saldo = 3.00 WHERE fecha = '2026-12-05' AND cod_agencia = 'R1'");
            FormDriver drive;
            drive.when("Tfrmcargopago3_rece", [&](TForm& t) { static_cast<Tfrmcargopago3_rece&>(t).cmdCerrar->click(); });
            Q_EMIT s.Tabla->CellDblClick(s.Tabla->ColumnOf("pagos"), r1);
            EXPECT_EQ(s.Tabla->text("saldo", r1), "570.50");
        }
        {
            // A save closes the dialog; the sheet shows the server's new figures on the same row.
            s.Tabla->setSelectedRow(rowOf(*s.Tabla, "R2"));
            FormDriver drive;
            drive.when("Tfrmcargopago3_rece", [&](TForm& t) {
                auto& e = static_cast<Tfrmcargopago3_rece&>(t);
                e.xmoto->setText("100");
                e.description->setText("abono");
                e.cmdBuscar->click();
                EXPECT_FALSE(e.isVisible());
            });
            Q_EMIT s.Tabla->CellDblClick(s.Tabla->ColumnOf("pagos"), r1);
            EXPECT_EQ(s.Tabla->SelectedRow(), r1);
            EXPECT_EQ(s.Tabla->text("pagos", r1).remove(',').toStdString(),
                      scalar("SELECT pagos FROM historico_pendiente_rec WHERE cod_agencia = 'R1' AND fecha = '2026-12-05'"));
            EXPECT_EQ(s.Tabla0->text("desc_pago", 0), "abono");
        }
        {
            // Refused by the server (a day before the user's earliest charge day): its text, the dialog
            // open with its entries, nothing written, the sheet not refilled.
            exec("UPDATE usuarios_banca SET dia_cargo = 2 WHERE usuario_ban = 'red'");
            exec("UPDATE historico_pendiente_rec SET saldo = 4.00 WHERE fecha = '2026-12-05' AND cod_agencia = 'R1'");
            const int before = payments();
            const QString shown = s.Tabla->text("saldo", r1);
            boxes.clear();
            FormDriver drive;
            drive.when("Tfrmcargopago3_rece", [&](TForm& t) {
                auto& e = static_cast<Tfrmcargopago3_rece&>(t);
                e.xmoto->setText("5");
                e.cmdBuscar->click();
                EXPECT_TRUE(e.isVisible());
                EXPECT_EQ(e.xmoto->text(), "5");
                e.cmdCerrar->click();
            });
            Q_EMIT s.Tabla->CellDblClick(s.Tabla->ColumnOf("pagos"), r1);
            EXPECT_EQ(boxes.texts(), QStringList{"La fecha es anterior a la permitida para cargos"});
            EXPECT_EQ(payments(), before);
            EXPECT_EQ(s.Tabla->text("saldo", r1), shown);
        }
    });
}
