// The closings of the other systems: all systems or one over a range of days, the days between a
// closed day and its closing, what a sub-bank console sees, the deletion with its typed
// confirmation and a refused one, and the export.
#include "othersys/OtherSystemsForms.h"
#include "othersys/Rcierres.h"
#include "platform/Controls.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/SistemasFixture.h"
#include "tests/support/WorkbookXml.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace gvb::test {
namespace {

class Rcierres : public WithWorkbooks<FormsOn<SistemasDb, registerOtherSystemsForms>> {
protected:
    void seed() override {
        // The head office closes system 16 on Saturday (closed on Monday: two days later); R11 closes
        // R1's system 20 on Sunday, that same day.
        ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
        signInAs("R11", "redr");
        ASSERT_EQ(importa("20", "2026-12-13", "Y-A11", {"300", "100", "30"}, "redr", "R11"), "");
        ASSERT_EQ(fin("2026-12-13", "20", "A", "redr", "R11"), "1");
        signInAs("0001", "red");
        exec("UPDATE cierres_sistemas SET fecha_eje = '2026-12-14 09:30:00' WHERE ide_sistema = 16");
        exec("UPDATE cierres_sistemas SET fecha_eje = '2026-12-13 18:00:00' WHERE ide_sistema = 20");
    }
    TfrmRcierres& form() { return ui::single<TfrmRcierres>(); }
    static Rows grid(ui::Grid& g) {
        Rows out;
        for (int r = 0; r < g.RowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < g.ColumnCount(); ++c) row.push_back(g.text(c, r).toStdString());
            out.push_back(row);
        }
        return out;
    }
    void withForm(const std::function<void(TfrmRcierres&)>& script) {
        FormDriver drive;
        drive.when("TfrmRcierres", [&](TForm&) {
            TfrmRcierres& f = form();
            f.fecha->setDate(QDate(2026, 12, 12));
            script(f);
        });
        form().ShowModal();
    }
    void answer(FormDriver& drive, const QString& word, QStringList* asked = nullptr) {
        drive.when("TfrmRcierres1", [word, asked](TForm&) {
            auto& c = ui::single<TfrmRcierres1>();
            if (asked) *asked = {c.xsis->text(), c.xfecha->text()};
            c.Edit1->setText(word);
            c.cmdAceptar->click();
        });
    }
    const std::vector<std::string> kClosing16 = {"12/12/2026", "16", "SISTEMA X", "14/12/2026 09:30:00", "2", "red", "0001"};
    const std::vector<std::string> kClosing20 = {"13/12/2026", "20", "SISTEMA R1", "13/12/2026 18:00:00", "0", "redr", "R11"};
};

TEST_F(Rcierres, AllSystemsOrOneOverARange) {
    console(kHeadOffice);
    withForm([&](TfrmRcierres& f) {
        EXPECT_EQ(f.systems.ajustes->itemText(0), "Todos");
        EXPECT_EQ(f.systems.id(), "Todos");
        f.busco->click();
        EXPECT_EQ(grid(*f.Lista), (Rows{kClosing16, kClosing20}));
        f.systems.ajustes->setCurrentIndex(f.systems.ajustes->findText("SISTEMA X"));
        EXPECT_EQ(f.Lista->RowCount(), 0) << "a choice clears the list";
        f.busco->click();
        EXPECT_EQ(grid(*f.Lista), (Rows{kClosing16}));

        f.fecha->setDate(QDate(2026, 12, 14));
        f.fecha2->setDate(QDate(2026, 12, 13));
        f.busco->click();
        EXPECT_EQ(f.Lista->RowCount(), 0);
        EXPECT_EQ(boxes.texts(), QStringList{"No existe Informacion..."});
        boxes.clear();
        f.fecha->setDate(QDate(2026, 11, 30));
        f.busco->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No puede Consultar Fechas menores a : 01/12/2026"});
    });
}

TEST_F(Rcierres, ASubBankConsoleSeesItsOwnTreesClosingsOnly) {
    console(kSubBank);
    withForm([&](TfrmRcierres& f) {
        f.busco->click();
        EXPECT_EQ(grid(*f.Lista), (Rows{kClosing20}));
    });
}

// The list's statement without the form: the closings of the system (or all) and days that the
// console may see, as "system bank".
TEST_F(Rcierres, StatementGivesTheClosingsOfItsChoice) {
    const QDate from(2026, 12, 12), to(2026, 12, 14);
    auto closings = [&](const std::optional<QString>& system, const QDate& a, const QDate& b) {
        QStringList out;
        for (const auto& row : rows(TfrmRcierres::statement(*data, system, a, b).toStdString()))
            out << QString::fromStdString(row[1] + " " + row[6]);
        return out;
    };
    console(kHeadOffice);
    EXPECT_EQ(closings(std::nullopt, from, to), (QStringList{"16 0001", "20 R11"}));
    EXPECT_EQ(closings(QStringLiteral("20"), from, to), QStringList{"20 R11"});
    EXPECT_EQ(closings(std::nullopt, QDate(2026, 12, 13), to), QStringList{"20 R11"});
    EXPECT_TRUE(closings(QStringLiteral("16"), to, QDate(2026, 12, 13)).isEmpty());
    console(kSubBank);
    EXPECT_EQ(closings(std::nullopt, from, to), QStringList{"20 R11"});
}

TEST_F(Rcierres, ADeletionConfirmedRemovesTheClosingAndARefusedOneKeepsIt) {
    console(kHeadOffice);
    withForm([&](TfrmRcierres& f) {
        f.busco->click();
        ASSERT_EQ(f.Lista->RowCount(), 2);

        // Declined: nothing sent, the selection goes.
        f.Lista->setSelectedRow(1);
        {
            FormDriver drive;
            answer(drive, "no");
            f.cmdEliminar->click();
        }
        EXPECT_EQ(f.Lista->SelectedRow(), -1);
        EXPECT_EQ(f.Lista->RowCount(), 2);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas"), "2");

        // Refused: the closing went in the meantime.
        exec("DELETE FROM cierres_sistemas WHERE ide_sistema = 16");
        f.Lista->setSelectedRow(0);
        {
            FormDriver drive;
            answer(drive, "si");
            f.cmdEliminar->click();
        }
        EXPECT_EQ(boxes.texts(), QStringList{"No se Realizo la eliminacion...\r\nNo existe el cierre"});
        EXPECT_EQ(f.Lista->RowCount(), 2);

        boxes.clear();
        f.Lista->setSelectedRow(1);
        QStringList asked;
        {
            FormDriver drive;
            answer(drive, "si", &asked);
            f.cmdEliminar->click();
        }
        EXPECT_EQ(asked, (QStringList{"SISTEMA R1", "13/12/2026"}));
        EXPECT_EQ(boxes.texts(), QStringList{"Se Ejecuto Correctamente la eliminacion..."});
        EXPECT_EQ(grid(*f.Lista), (Rows{kClosing16}));
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = 20"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cargos_varios WHERE tipo_car = 20"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM auditoria WHERE operacion LIKE 'his_sistemas_fin E 20 2026-12-13 "
                     "Eliminado Cierre del Sistema : SISTEMA R1 Para la fecha: 13/12/2026'"),
              "1");
}

// A deletion whose removal would carry an account out of its rows' range is refused, naming the code in
// words; the closing stays and no code is set aside.
TEST_F(Rcierres, ADeletionThatWouldCarryACodeOutOfRangeIsRefusedInWords) {
    // A11's balance at the bottom of the range from the closed day on: without the closing's posting
    // it would leave the range.
    exec(
        "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
        "SELECT 'A11', '2026-12-13', NOW(), '0001', 'red', 0, -999999999999.99 - MIN(saldo), 'x' "
        "FROM historico_pendiente WHERE cod_agencia = 'A11' AND fecha >= '2026-12-13'");
    exec("CALL acc_recalc('A11', '2026-12-13')");
    console(kHeadOffice);
    withForm([&](TfrmRcierres& f) {
        f.busco->click();
        ASSERT_EQ(grid(*f.Lista), (Rows{kClosing16, kClosing20}));
        f.Lista->setSelectedRow(1);
        FormDriver drive;
        answer(drive, "si");
        f.cmdEliminar->click();
    });
    EXPECT_EQ(boxes.texts(), QStringList{"No se Realizo la eliminacion...\r\nNo se puede eliminar el cierre: El monto "
                                         "deja el saldo de A11 fuera del rango admitido"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM acc_fuera_rango"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = 16"), "1");
}

TEST_F(Rcierres, TheExportHoldsEveryColumn) {
    console(kHeadOffice);
    const QString out = QDir::current().filePath("Ventas Global Sistemas Consolidados 14-12-2026.xlsx");
    withForm([&](TfrmRcierres& f) {
        f.busco->click();
        boxes.fileAnswers.push_back(out);
        f.BitBtn2->click();
    });
    const Rows cells = sheetRows(out, 7);
    EXPECT_EQ(cells, (Rows{{"Fecha", "Id.", "Sistema ", "Fecha Ejecucion", "Dias Df.", "Quien", "Banca"},
                           kClosing16, kClosing20}));
}

}  // namespace
}  // namespace gvb::test
