// The sub-bank charge entry and the day list of sub-bank charges: one charge from the sheet, several
// from the day list once a sub-bank below the console is picked (never its own code), the payment rights,
// the list each console sees, the delete by id after a confirmation with its audit (a charge of the bank
// above refused), and the date change.
#include "accounts/Cargosvar0_rece.h"
#include "accounts/Cargosvar_rece.h"
#include "accounts/cargapago2_rece.h"
#include "core/ListPicker.h"
#include "platform/Grid.h"
#include "tests/accounts/SheetFixture.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>

using namespace gvb::test;

namespace {

class CargosvarRece : public SubBankSheetDb {
protected:
    void seed() override {
        SubBankSheetDb::seed();
        // Today besides the fixture's credit of R11: charges of R111 and R2 by the head office.
        exec("INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) VALUES "
             "('R111', '2026-12-14', '2026-12-14 09:00:00', '0001', 'red', 10, 5.00, 'centro'), "
             "('R2', '2026-12-14', '2026-12-14 09:05:00', '0001', 'red', 10, -9.00, 'sur'), "
             "('R111', '2026-12-13', '2026-12-13 18:00:00', '0001', 'red', 10, 1.00, 'ayer')");
    }
    void runList(const std::function<void(TfrmCargosvar0_rece&, FormDriver&)>& script) {
        FormDriver drive;
        drive.when("TfrmCargosvar0_rece", [&](TForm& f) { script(static_cast<TfrmCargosvar0_rece&>(f), drive); });
        gvb::ui::single<TfrmCargosvar0_rece>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static QStringList concepts(TfrmCargosvar_rece& f) {
        QStringList ids;
        for (int i = 0; i < f.ajustes->count(); ++i) {
            f.ajustes->setCurrentIndex(i);
            ids << f.elid->text();
        }
        std::sort(ids.begin(), ids.end());
        f.ajustes->setCurrentIndex(0);
        return ids;
    }
    Rows charges(const std::string& where) {
        return rows("SELECT cod_agencia, monto, banca, usuario, tipo_car FROM cargos_varios_rec WHERE " + where + " ORDER BY id");
    }
};

}  // namespace

TEST_F(CargosvarRece, FromTheSheetOneChargeThenClosed) {
    console(kHeadOffice);
    data->dias_cargo = QDate(2026, 12, 1);
    auto& s = gvb::ui::single<Tfrmcargapago2_rece>();
    s.cod_trai->setText("");
    s.fecha->setDate(QDate(2026, 12, 5));
    FormDriver drive;
    drive.when("Tfrmcargapago2_rece", [&](TForm&) {
        const int r2 = rowOf(*s.Tabla, "R2");
        {
            // Charges off for the user (modipago 1): no amount, nothing sent.
            data->modipago = 1;
            boxes.clear();
            FormDriver inner;
            inner.when("TfrmCargosvar_rece", [&](TForm& t) {
                auto& e = static_cast<TfrmCargosvar_rece&>(t);
                EXPECT_FALSE(e.xmoto->isEnabled());
                e.cmdBuscar->click();
                EXPECT_TRUE(e.isVisible());
                e.cmdCerrar->click();
            });
            Q_EMIT s.Tabla->CellDblClick(s.Tabla->ColumnOf("ajustes"), r2);
            EXPECT_EQ(boxes.texts(), QStringList{"Monto Incorrecto para Procesar (Monto)"});
            EXPECT_EQ(s.senalEntrada->text(), "X");
        }
        {
            // R2's concepts: the head office's for all and its own; one save closes and the sheet
            // shows the server's adjustments.
            data->modipago = 3;
            FormDriver inner;
            inner.when("TfrmCargosvar_rece", [&](TForm& t) {
                auto& e = static_cast<TfrmCargosvar_rece&>(t);
                EXPECT_EQ(concepts(e), (QStringList{"10", "17"}));
                EXPECT_EQ(e.pendiente->text(), "-80.00");
                e.ajustes->setCurrentIndex(e.ajustes->findText("DE R2"));
                e.xmoto->setText("7.50");
                e.cmdBuscar->click();
                EXPECT_FALSE(e.isVisible());
            });
            Q_EMIT s.Tabla->CellDblClick(s.Tabla->ColumnOf("ajustes"), r2);
            EXPECT_EQ(s.Tabla->SelectedRow(), r2);
            EXPECT_EQ(s.Tabla->text("ajustes", r2).toStdString(),
                      scalar("SELECT ajustes FROM historico_pendiente_rec WHERE cod_agencia = 'R2' AND fecha = '2026-12-05'"));
        }
    });
    s.ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(charges("fecha = '2026-12-05'"), (Rows{{"R2", "7.50", "0001", "red", "17"}}));
}

TEST_F(CargosvarRece, DayListOfASubBankConsoleWithItsEntries) {
    console(kSubBank);
    data->modipago = 3;
    runList([&](TfrmCargosvar0_rece& f, FormDriver& drive) {
        // Its own sub-tree only, by code; it entered no charge yet, so no last entry.
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), (QStringList{"R11", "R111"}));
        EXPECT_EQ(f.xb->text(), "-15.00");
        EXPECT_EQ(f.Tabla->Cells("monto", rowOf(*f.Tabla, "R11")).color(), QColor(255, 0, 0));
        EXPECT_EQ(f.Tabla0->RowCount(), 0);

        drive.when("TfrmCargosvar_rece", [&](TForm& t) {
            auto& e = static_cast<TfrmCargosvar_rece&>(t);
            EXPECT_EQ(e.sema->text(), "0");
            EXPECT_TRUE(e.xbr->isEnabled());
            EXPECT_EQ(e.dia->text(), "14/12/2026");
            // No sub-bank chosen at first, not even the console's own: "Aceptar" asks for one and sends nothing.
            EXPECT_EQ(e.xbr->text(), "");
            e.xmoto->setText("4");
            e.description->setText("propio");
            boxes.clear();
            e.cmdBuscar->click();
            EXPECT_EQ(boxes.texts(), QStringList{"Seleccione el receptor del cargo"});
            EXPECT_TRUE(e.isVisible());
            // The picker offers the sub-banks below the console only; one chosen shows its concepts,
            // balances and charges at once.
            FormDriver picker;
            QStringList offered;
            picker.when("TfrmBuscoRece", [&](TForm& t2) {
                auto& p = dynamic_cast<gvb::ListPicker&>(t2);
                p.Tabla->flushPending();
                for (int r = 0; r < p.Tabla->RowCount(); ++r) offered << p.Tabla->text(0, r);
                p.Elegir(static_cast<int>(offered.indexOf("R111")));
            });
            e.xbr->click();
            EXPECT_FALSE(offered.contains("R11"));
            EXPECT_EQ(e.xbr->text(), "R111 CENTRO UNO");
            EXPECT_EQ(concepts(e), (QStringList{"10", "12", "14"}));
            EXPECT_EQ(column(*e.Tabla, "desc_pago"), QStringList{"centro"});
            EXPECT_EQ(
                e.saldo->text().toStdString(),
                scalar(
                    "SELECT FORMAT(saldo, 2) FROM historico_pendiente_rec WHERE cod_agencia = 'R111' AND fecha = '2026-12-14'"));
            // Saved: the dialog stays, newest on top.
            e.cmdBuscar->click();
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(e.Tabla->text("desc_pago", 0), "propio");
            EXPECT_EQ(e.xb->text(), "9.00");
            e.ajustes->setCurrentIndex(e.ajustes->findText("DE R111"));
            e.xmoto->setText("2");
            e.cmdBuscar->click();
            EXPECT_EQ(column(*e.Tabla, "monto"), (QStringList{"2.00", "4.00", "5.00"}));
        });
        f.cmdInsertar->click();
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), (QStringList{"R11", "R111", "R111", "R111"}));
        EXPECT_EQ(f.Tabla0->text("cod_agencia", 0), "R111");
        EXPECT_EQ(f.Tabla0->text("monto", 0), "2.00");

        // The head office's credit of R11 is not R11's to take back: it asks, the server refuses.
        boxes.clear();
        boxes.confirmAnswers = {true};
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "R11"));
        f.MenuItem1Click();
        EXPECT_EQ(boxes.last(), "Lo registro la banca 0001: solo ella o una banca superior puede cambiarlo o eliminarlo");
        EXPECT_EQ(f.Tabla->RowCount(), 4);

        // A date change empties the list until "Procesar".
        f.fecha->setDate(QDate(2026, 12, 13));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.xb->text(), "");
        f.cmdProcesar->click();
        EXPECT_EQ(column(*f.Tabla, "desc_pago"), QStringList{"ayer"});
    });
    EXPECT_EQ(charges("fecha = '2026-12-14' AND banca = 'R11'"),
              (Rows{{"R111", "4.00", "R11", "redr", "10"}, {"R111", "2.00", "R11", "redr", "14"}}));
    EXPECT_EQ(charges("cod_agencia = 'R11' AND fecha = '2026-12-14'"), (Rows{{"R11", "-20.00", "0001", "caja", "10"}}));
}

TEST_F(CargosvarRece, HeadOfficeListAndTheDeleteByIdWithItsAudit) {
    console(kHeadOffice);
    const std::string id = scalar("SELECT id FROM cargos_varios_rec WHERE desc_pago = 'centro'");
    runList([&](TfrmCargosvar0_rece& f, FormDriver&) {
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), (QStringList{"R11", "R111", "R2"}));
        EXPECT_EQ(f.Tabla0->text("desc_pago", 0), "ayer");   // the last this console entered
        // No row chosen: nothing happens, nothing is asked.
        boxes.clear();
        f.Tabla->setSelectedRow(-1);
        f.MenuItem1Click();
        EXPECT_EQ(f.Tabla->RowCount(), 3);
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Confirm), 0);
        // It asks which charge goes; "No" keeps it, "Si" deletes it.
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "R111"));
        boxes.confirmAnswers = {false, true};
        f.MenuItem1Click();
        EXPECT_EQ(boxes.last(), "Esta seguro de eliminar: \r-El Cargo:" + QString::fromStdString(id) +
                                    " de R111 CENTRO UNO\r-Monto: 5.00");
        EXPECT_EQ(f.Tabla->RowCount(), 3);
        f.MenuItem1Click();
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), (QStringList{"R11", "R2"}));
        // Another system's posting is refused with the server's text and nothing is audited.
        exec("UPDATE cargos_varios_rec SET tipo_car = 16 WHERE desc_pago = 'sur'");
        boxes.clear();
        boxes.confirmAnswers = {true};
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "R2"));
        f.MenuItem1Click();
        EXPECT_EQ(boxes.last(), "Es un cargo de otro sistema: se elimina con el cierre de ese sistema");
        EXPECT_EQ(f.Tabla->RowCount(), 2);
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios_rec WHERE id = " + id), "0");
    EXPECT_EQ(auditCount("Borro Cargo Receptor  '" + id + "'   'R111'   'CENTRO UNO'   '0001'"), 1);
    EXPECT_EQ(auditCount("Borro Cargo Receptor%"), 1);
}
