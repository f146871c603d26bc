// The day list of various charges: the head office's start, another bank code, the red negative
// amounts and the total, the last entry, the delete by the row's id with its audit, "Insertar" in
// day-list mode, and the export read back.
#include "accounts/Cargosvar.h"
#include "accounts/Cargosvar0.h"
#include "core/ListPicker.h"
#include "platform/Grid.h"
#include "platform/base/XlsxReader.h"
#include "tests/accounts/SheetFixture.h"
#include "tests/support/FormDriver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace gvb::test;

namespace {

class Cargosvar0 : public SheetDb {
protected:
    void seed() override {
        SheetDb::seed();
        // Two charges of the head office by the same user today, one of R11, one of yesterday.
        exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) VALUES "
             "('A1', '2026-12-14', '2026-12-14 09:00:00', '0001', 'red', 10, 10.00, 'uno'), "
             "('A2', '2026-12-14', '2026-12-14 09:05:00', '0001', 'red', 10, -5.00, 'dos'), "
             "('A11', '2026-12-14', '2026-12-14 09:10:00', 'R11', 'redr', 10, 7.00, 'tres'), "
             "('A1', '2026-12-13', '2026-12-13 18:00:00', '0001', 'red', 10, 1.00, 'ayer')");
    }
    void run(const std::function<void(TfrmCargosvar0&, FormDriver&)>& script) {
        FormDriver drive;
        drive.when("TfrmCargosvar0", [&](TForm& f) { script(static_cast<TfrmCargosvar0&>(f), drive); });
        gvb::ui::single<TfrmCargosvar0>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
};

}  // namespace

TEST_F(Cargosvar0, HeadOfficeListOtherBankCodeAndTheExport) {
    console(kHeadOffice);
    run([&](TfrmCargosvar0& f, FormDriver& drive) {
        EXPECT_EQ(f.xbr->text(), "0001 ");
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        QStringList codes = column(*f.Tabla, "cod_agencia");
        codes.sort();
        EXPECT_EQ(codes, (QStringList{"A1", "A2"}));
        EXPECT_EQ(f.xb->text(), "5.00");
        const int a2 = rowOf(*f.Tabla, "A2");
        EXPECT_EQ(f.Tabla->text("monto", a2), "-5.00");
        EXPECT_EQ(f.Tabla->Cells("monto", a2).color(), QColor(255, 0, 0));
        EXPECT_NE(f.Tabla->Cells("monto", rowOf(*f.Tabla, "A1")).color(), QColor(255, 0, 0));
        EXPECT_EQ(f.Tabla->text("nombre_age", a2), f.Tabla->text("nombre_age", a2).toUpper());
        // The last charge this console entered, whatever its day.
        ASSERT_EQ(f.Tabla0->RowCount(), 1);
        EXPECT_EQ(f.Tabla0->text("desc_pago", 0), "ayer");

        // Another bank code: the list empties until "Procesar"; the picker has no "all" row.
        QStringList listed;
        drive.when("TfrmBuscoRece", [&listed](TForm& t) {
            auto& p = dynamic_cast<gvb::ListPicker&>(t);
            p.Tabla->flushPending();
            int chosen = -1;
            for (int r = 0; r < p.Tabla->RowCount(); ++r) {
                listed << p.Tabla->text(0, r);
                if (p.Tabla->text(0, r) == "R11") chosen = r;
            }
            p.Elegir(chosen);
        });
        f.xbr->click();
        EXPECT_FALSE(listed.contains("Todos"));
        EXPECT_TRUE(listed.contains("0001"));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.xb->text(), "");
        f.cmdProcesar->click();
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), QStringList{"A11"});
        EXPECT_EQ(f.xb->text(), "7.00");

        boxes.fileAnswers.push_back(QDir::current().filePath("Cargos Varios Agencias 14-12-2026.xlsx"));
        f.BitBtn1->click();
    });
    const QString file = QDir::current().filePath("Cargos Varios Agencias 14-12-2026.xlsx");
    ASSERT_TRUE(QFile::exists(file));
    const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    EXPECT_EQ(sheet.used.rows(), 2u);
    ASSERT_TRUE(sheet.cell(2, 2) && sheet.cell(2, 6) && sheet.cell(1, 8));
    EXPECT_EQ(sheet.cell(2, 2)->display(), "A11");
    EXPECT_EQ(sheet.cell(2, 6)->display(), "7");
    EXPECT_EQ(sheet.cell(1, 8)->display(), "Fecha/Hora");
}

TEST_F(Cargosvar0, DeleteByTheRowsIdWithItsAudit) {
    console(kHeadOffice);
    const std::string a2 = scalar("SELECT id FROM cargos_varios WHERE cod_agencia = 'A2'");
    run([&](TfrmCargosvar0& f, FormDriver&) {
        // No row chosen: nothing happens.
        f.Tabla->setSelectedRow(-1);
        f.MenuItem1Click();
        EXPECT_EQ(f.Tabla->RowCount(), 2);
        // The chosen row goes once the user confirms it, though the other row has the same user.
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "A2"));
        boxes.confirmAnswers = {true, true};
        f.MenuItem1Click();
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), QStringList{"A1"});
        EXPECT_EQ(f.xb->text(), "10.00");
        // Another system's posting is refused with the server's text, and nothing is audited.
        exec("UPDATE cargos_varios SET tipo_car = 16 WHERE cod_agencia = 'A1' AND fecha = '2026-12-14'");
        boxes.clear();
        f.Tabla->setSelectedRow(0);
        f.MenuItem1Click();
        EXPECT_EQ(boxes.last(), "Es un cargo de otro sistema: se elimina con el cierre de ese sistema");
        EXPECT_EQ(f.Tabla->RowCount(), 1);
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE cod_agencia = 'A2'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE cod_agencia = 'A1' AND fecha = '2026-12-14'"), "1");
    const std::string name = scalar("SELECT UPPER(nombre_age) FROM agencias_banca WHERE codigo_age = 'A2'");
    EXPECT_EQ(auditCount("Borro Cargo Agencia  '" + a2 + "'   'A2'   '" + name + "'   '0001'"), 1);
    EXPECT_EQ(auditCount("Borro Cargo Agencia%"), 1);
}

TEST_F(Cargosvar0, InsertOpensTheEntryInDayListModeAndFindsTheRowAgain) {
    console(kHeadOffice);
    run([&](TfrmCargosvar0& f, FormDriver& drive) {
        const int selected = rowOf(*f.Tabla, "A2");
        f.Tabla->setSelectedRow(selected);
        drive.when("TfrmCargosvar", [&](TForm& t) {
            auto& e = static_cast<TfrmCargosvar&>(t);
            EXPECT_EQ(e.sema->text(), "0");
            EXPECT_EQ(e.cLoteriar->text(), "0001");
            EXPECT_EQ(e.receptorTexto->text(), "0001 ");
            EXPECT_EQ(e.dia->text(), "14/12/2026");
            EXPECT_EQ(e.xba->text(), "..Seleccione una Agencia..");
            // A charge entered meanwhile elsewhere shows after the dialog closes.
            exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
                 "VALUES ('A111', '2026-12-14', '2026-12-14 10:00:00', '0001', 'red', 10, 2.00, 'nuevo')");
        });
        f.cmdInsertar->click();
        EXPECT_EQ(f.Tabla->RowCount(), 3);
        EXPECT_EQ(f.Tabla->SelectedRow(), selected);
        EXPECT_EQ(f.Tabla0->text("desc_pago", 0), "nuevo");
    });
}

TEST_F(Cargosvar0, SubBankConsoleAndTheEarliestDate) {
    console(kSubBank);
    data->dias = QDate(2026, 12, 10);
    run([&](TfrmCargosvar0& f, FormDriver& drive) {
        EXPECT_EQ(f.xbr->text(), "R11 ");
        EXPECT_EQ(column(*f.Tabla, "cod_agencia"), QStringList{"A11"});
        // The console's own code is the picker's extra first row, its sub-tree the rest.
        QStringList listed;
        drive.when("TfrmBuscoRece", [&listed](TForm& t) {
            auto& p = dynamic_cast<gvb::ListPicker&>(t);
            p.Tabla->flushPending();
            for (int r = 0; r < p.Tabla->RowCount(); ++r) listed << p.Tabla->text(0, r);
        });
        f.xbr->click();
        ASSERT_FALSE(listed.isEmpty());
        EXPECT_EQ(listed.front(), "R11");
        EXPECT_FALSE(listed.contains("0001"));
        EXPECT_EQ(f.xbr->text(), "R11 ");
        // A day before the user's earliest: refused, back to the business date, the list emptied.
        f.fecha->setDate(QDate(2026, 12, 9));
        EXPECT_EQ(boxes.last(), "No puede Consultar Fechas menores a : 10/12/2026");
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.xb->text(), "");
    });
}
