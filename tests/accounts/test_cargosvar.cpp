// The charge entry from both openers: the concepts the receiver may use, a charge from the sheet
// (closing, refreshing, refused), the day-list mode with its agency picker and several charges, the
// amount's keys, and hostile texts.
#include "accounts/Cargosvar.h"
#include "accounts/cargapago2.h"
#include "core/ListPicker.h"
#include "platform/Grid.h"
#include "tests/accounts/SheetFixture.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace gvb::test;

namespace {

class Cargosvar : public SheetDb {
protected:
    // The dialog as the day list opens it, for a receiver (R111 unless told) on the business date.
    void openFromList(const std::function<void(TfrmCargosvar&, FormDriver&)>& script, const QString& receiver = "R111 CENTRO") {
        auto& f = gvb::ui::single<TfrmCargosvar>();
        f.sema->setText("0");
        f.receptorTexto->setText(receiver);
        f.cLoteriar->setText(receiver);
        f.dia->setText("14/12/2026");
        for (QLabel* l : {f.pendiente, f.segundoMonto, f.saldo}) l->clear();
        FormDriver drive;
        drive.when("TfrmCargosvar", [&](TForm& t) { script(static_cast<TfrmCargosvar&>(t), drive); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static void pickAgency(FormDriver& drive, const QString& code) {
        drive.when("TfrmBuscoAge", [code](TForm& t) {
            auto& p = dynamic_cast<gvb::ListPicker&>(t);
            p.Tabla->flushPending();
            EXPECT_NE(p.Tabla->text(0, 0), "TODAS");
            for (int r = 0; r < p.Tabla->RowCount(); ++r)
                if (p.Tabla->text(0, r) == code) p.Elegir(r);
        });
    }
    static QStringList concepts(TfrmCargosvar& f) {
        QStringList ids;
        for (int i = 0; i < f.ajustes->count(); ++i) {
            f.ajustes->setCurrentIndex(i);
            ids << f.elid->text();
        }
        std::sort(ids.begin(), ids.end());
        f.ajustes->setCurrentIndex(0);
        return ids;
    }
    std::string adjustments(const std::string& agency, const std::string& day) {
        return scalar("SELECT ajustes FROM historico_pendiente WHERE cod_agencia = '" + agency + "' AND fecha = '" + day + "'");
    }
};

}  // namespace

TEST_F(Cargosvar, FromTheSheetOneChargeCloseOrRefusal) {
    console(kHeadOffice);
    data->modipago = 3;
    data->dias_cargo = QDate(2026, 12, 1);
    exec("UPDATE usuarios_banca SET dia_cargo = 30 WHERE usuario_ban = 'red'");
    QStringList fromSheet;
    FormDriver drive;
    drive.when("Tfrmcargapago2", [&](TForm& t) {
        auto& f = static_cast<Tfrmcargapago2&>(t);
        f.fecha->setDate(QDate(2026, 12, 5));
        f.cmdProcesar->click();
        const int a111 = rowOf(*f.Tabla, "A111");
        ASSERT_GE(a111, 0);
        const QString before = f.Tabla->text("ajustes", a111);
        {
            // "Cerrar": nothing recorded, the sheet as it was.
            exec("UPDATE historico_pendiente SET saldo = 3.00 WHERE fecha = '2026-12-05' AND cod_agencia = 'A111'");
            FormDriver inner;
            inner.when("TfrmCargosvar", [&](TForm& d) {
                auto& e = static_cast<TfrmCargosvar&>(d);
                EXPECT_EQ(e.cLoteriar->text(), "R111");
                EXPECT_FALSE(e.xba->isEnabled());
                EXPECT_EQ(e.xba->text(), "A111 AGENCIA CENTRO");
                fromSheet = concepts(e);
                e.cmdCerrar->click();
            });
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("ajustes"), a111);
            EXPECT_EQ(f.Tabla->text("saldo", a111), "12.50");
        }
        {
            // One charge: the dialog closes and the sheet shows the server's new adjustment.
            FormDriver inner;
            inner.when("TfrmCargosvar", [&](TForm& d) {
                auto& e = static_cast<TfrmCargosvar&>(d);
                e.xmoto->setText("7.50");
                e.cmdBuscar->click();
                EXPECT_FALSE(e.isVisible());
            });
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("ajustes"), a111);
            const int again = f.Tabla->SelectedRow();
            ASSERT_GE(again, 0);
            EXPECT_EQ(f.Tabla->text("cod_agencia", again), "A111");
            EXPECT_NE(f.Tabla->text("ajustes", again), before);
            EXPECT_EQ(f.Tabla->text("ajustes", again).remove(',').toStdString(), adjustments("A111", "2026-12-05"));
        }
        {
            // Refused by the server (a day before the user's earliest charge day): its text, the
            // dialog open with its entries, no balance changed.
            exec("UPDATE usuarios_banca SET dia_cargo = 2 WHERE usuario_ban = 'red'");
            const std::string adjusted = adjustments("A111", "2026-12-05");
            const int charges = std::stoi(scalar("SELECT COUNT(*) FROM cargos_varios"));
            boxes.clear();
            FormDriver inner;
            inner.when("TfrmCargosvar", [&](TForm& d) {
                auto& e = static_cast<TfrmCargosvar&>(d);
                e.xmoto->setText("5");
                e.description->setText("otro");
                e.cmdBuscar->click();
                EXPECT_TRUE(e.isVisible());
                EXPECT_EQ(e.xmoto->text(), "5");
                EXPECT_EQ(e.description->text(), "otro");
                e.cmdCerrar->click();
            });
            Q_EMIT f.Tabla->CellDblClick(f.Tabla->ColumnOf("ajustes"), f.Tabla->SelectedRow());
            EXPECT_EQ(boxes.texts(), QStringList{"La fecha es anterior a la permitida para cargos"});
            EXPECT_EQ(adjustments("A111", "2026-12-05"), adjusted);
            EXPECT_EQ(std::stoi(scalar("SELECT COUNT(*) FROM cargos_varios")), charges);
            EXPECT_EQ(f.senalEntrada->text(), "X");
        }
    });
    gvb::ui::single<Tfrmcargapago2>().ShowModal();
    EXPECT_FALSE(drive.pending());
    // Head office's available concepts, an ancestor's available one and the receiver's own; never
    // the sub-banks' level, another system's or an unrelated receiver's.
    EXPECT_EQ(fromSheet, (QStringList{"10", "12", "14"}));
    openFromList([&](TfrmCargosvar& f, FormDriver&) {
        EXPECT_EQ(concepts(f), fromSheet);
        f.cmdCerrar->click();
    });
}

TEST_F(Cargosvar, FromTheDayListSeveralChargesOfAPickedAgency) {
    console(kHeadOffice);
    data->modipago = 2;
    const QString hostile = "O'Hara \\ \"; drop table x";
    openFromList([&](TfrmCargosvar& f, FormDriver& drive) {
        EXPECT_TRUE(f.xba->isEnabled());
        EXPECT_EQ(f.xba->text(), "..Seleccione una Agencia..");
        for (QLabel* l : {f.pendiente, f.segundoMonto, f.saldo}) EXPECT_EQ(l->text(), "");
        f.xmoto->setText("4");
        f.cmdBuscar->click();
        EXPECT_EQ(boxes.last(), "Debe Seleccionar una Agencia..");

        // Only the amount's characters are taken.
        boxes.clear();
        f.xmoto->clear();
        f.xmoto->setFocus();
        QTest::keyClicks(f.xmoto, "-1x2.5");
        EXPECT_EQ(f.xmoto->text(), "-12.5");
        EXPECT_TRUE(boxes.texts().isEmpty());   // a key that is no part of an amount is not taken

        pickAgency(drive, "A111");
        f.xba->click();
        EXPECT_EQ(f.cCodAgencia->text().section(' ', 0, 0), "A111");
        EXPECT_EQ(
            f.saldo->text().toStdString(),
            scalar("SELECT FORMAT(saldo, 2) FROM historico_pendiente WHERE cod_agencia = 'A111' AND fecha = '2026-12-14'"));
        EXPECT_TRUE(f.elid->isHidden()) << "the concept's id is for the call, not shown after the list";
        const int listed = f.Tabla->RowCount();

        // Each charge joins the list; a negative one is taken as typed.
        for (const char* amount : {"-12.5", "3"}) {
            f.xmoto->setText(amount);
            f.description->setText(hostile);
            f.cmdBuscar->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.xmoto->text(), "");
        }
        EXPECT_EQ(f.Tabla->RowCount(), listed + 2);
        EXPECT_EQ(f.Tabla->text("monto", 0), "3.00");
        EXPECT_EQ(f.Tabla->text("monto", 1), "-12.50");
        EXPECT_EQ(f.Tabla->text("tipoca", 0), f.ajustes->itemText(0));
        f.cmdCerrar->click();
    });
    EXPECT_EQ(rows("SELECT monto, desc_pago, usuario, banca FROM cargos_varios WHERE cod_agencia = 'A111' "
                   "AND fecha = '2026-12-14' ORDER BY id"),
              (Rows{{"-12.50", hostile.toStdString(), "red", "0001"}, {"3.00", hostile.toStdString(), "red", "0001"}}));
}

TEST_F(Cargosvar, PaymentRightsZeroOrOneForbidCharges) {
    console(kHeadOffice);
    for (int modipago : {0, 1}) {
        data->modipago = modipago;
        boxes.clear();
        openFromList([&](TfrmCargosvar& f, FormDriver&) {
            EXPECT_FALSE(f.xmoto->isEnabled());
            f.cmdBuscar->click();
            EXPECT_EQ(boxes.last(), "Monto Incorrecto para Procesar (Monto)");
            f.cmdCerrar->click();
        });
    }
}

// The head office's own code reaches every agency of its tree (it owns none directly); a bank without
// agencies says so instead of opening an empty picker.
TEST_F(Cargosvar, TheHeadOfficeReachesEveryAgencyAndAnEmptyPickerIsNamed) {
    console(kHeadOffice);
    data->modipago = 3;
    openFromList(
        [&](TfrmCargosvar& f, FormDriver& drive) {
            drive.when("TfrmBuscoAge", [](TForm& t) {
                auto& p = dynamic_cast<gvb::ListPicker&>(t);
                p.Tabla->flushPending();
                QStringList listed;
                for (int r = 0; r < p.Tabla->RowCount(); ++r) listed << p.Tabla->text(0, r);
                EXPECT_EQ(listed, (QStringList{"A1", "A11", "A111", "A1111", "A2", "A3"}));
                p.Elegir(listed.indexOf("A1111"));
            });
            f.xba->click();
            EXPECT_EQ(f.cCodAgencia->text().section(' ', 0, 0), "A1111");
            f.xmoto->setText("2");
            f.cmdBuscar->click();
            f.cmdCerrar->click();
        },
        "0001 BANCA CENTRAL");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE cod_agencia = 'A1111' AND monto = 2"), "1");

    boxes.clear();
    openFromList(
        [&](TfrmCargosvar& f, FormDriver&) {
            f.xba->click();   // no picker opens
            EXPECT_EQ(boxes.texts(), QStringList{"No existen agencias para seleccionar"});
            EXPECT_EQ(f.cCodAgencia->text(), "");
            f.cmdCerrar->click();
        },
        "R12 SIN AGENCIAS");
}
