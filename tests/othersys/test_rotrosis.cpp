// The sales report of other systems: the top level at the head office and at a sub-bank console, the
// sub-level with its colours and difference, the drills to the days of a code, the print and the
// export.
#include "othersys/OtherSystemsForms.h"
#include "othersys/RotroSis.h"
#include "othersys/RotroSis2.h"
#include "othersys/Rotrosis21.h"
#include "othersys/Rotrosis3.h"
#include "platform/Controls.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/WorkbookXml.h"
#include "tests/support/AccountsFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace gvb::test {
namespace {

namespace sales = gvb::othersys::sales;

class RotroSis : public WithWorkbooks<FormsOn<AccountsDb, registerOtherSystemsForms>> {
protected:
    void seed() override {
        // System 16 of the head office over two days; 21 of R11. The amounts are the server's rows as
        // a closing leaves them.
        exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES "
             "(21, 'SISTEMA R11', 'R11', 1, 0, 0)");
        exec("INSERT INTO historico_sistemas_rec (id_sistema, fecha, cod_agencia, cod_padre, niv_ban, cod_2, ventas, "
             "comision, premios, utilidad, utilidad_total, origen, id_cargo) VALUES "
             "(16, '2026-12-12', 'R1', '', 1, 'Y-R1', 1000, 300, 200, 500, 200.55, 'R', 7), "
             "(16, '2026-12-13', 'R1', '', 1, 'Y-R1', 100, 0, 0, 100, 40, 'R', 8), "
             "(16, '2026-12-12', 'R2', '', 1, '', 100, 10, 200, -110, -110, 'R', NULL), "
             "(16, '2026-12-12', 'R11', 'R1', 2, '', 600, 200.25, 100, 299.75, 100, 'R', NULL), "
             "(21, '2026-12-12', 'R11', 'R1', 2, '', 50, 5, 5, 40, 10, 'R', NULL), "
             "(21, '2026-12-12', 'R111', 'R11', 3, 'Z-R111', 70, 7, 7, 56, 14, 'I', NULL)");
        exec("INSERT INTO historico_sistemas_age (id_sistema, fecha, cod_agencia, cod_banca, cod_2, ventas, comision, "
             "premios, utilidad, utilidad_total, id_cargo) VALUES "
             "(16, '2026-12-12', 'A1', 'R1', 'X-A1', 400, 50, 100, 250, 125, 9), "
             "(16, '2026-12-13', 'A1', 'R1', 'X-A1', 10, 1, 0, 9, 3, 10), "
             "(21, '2026-12-13', 'A1', 'R1', 'Z-A1', 5, 0, 0, 5, 1, 11)");
    }
    TfrmRotroSis& top() { return ui::single<TfrmRotroSis>(); }
    static QStringList totals(const sales::Totals& t) {
        QStringList out;
        for (QLabel* l : t.labels) out << l->text();
        return out;
    }
    static QStringList column(ui::Grid& g, const char* name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(QString::fromLatin1(name), r);
        return out;
    }
    void withTop(const QString& system, const std::function<void(TfrmRotroSis&)>& script) {
        FormDriver drive;
        drive.when("TfrmRotroSis", [&](TForm&) {
            TfrmRotroSis& f = top();
            EXPECT_EQ(f.systems.ajustes->currentIndex(), -1);
            f.fecha->setDate(QDate(2026, 12, 12));
            f.fecha2->setDate(QDate(2026, 12, 13));
            f.systems.ajustes->setCurrentIndex(f.systems.ajustes->findText(system));
            script(f);
        });
        top().ShowModal();
    }
};

TEST_F(RotroSis, TheTopLevelOfEachConsole) {
    console(kHeadOffice);
    GoldenFile golden("othersys", "rotrosis");
    withTop("SISTEMA X", [&](TfrmRotroSis& f) {
        f.cmdProcesar->click();
        golden.line("head office, system 16");
        golden.grid(*f.Tabla);
        golden.line("totals | " + totals(f.sums).join(" | "));
        // Without a system the report asks for one, the grid and the print alike.
        f.systems.ajustes->setCurrentIndex(-1);
        f.cmdProcesar->click();
        f.cmdImprimir->click();
        EXPECT_EQ(boxes.texts(), QStringList(2, "Debe seleccionar un Sistema Alterno..."));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        boxes.clear();
        f.systems.ajustes->setCurrentIndex(f.systems.ajustes->findText("SISTEMA X"));
        f.fecha->setDate(QDate(2026, 11, 30));
        f.cmdProcesar->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No puede Consultar Fechas menores a : 01/12/2026"});
    });
    EXPECT_EQ(column(*top().Tabla, "codigo"), QStringList{}) << "a refused range leaves nothing";
    console(kSubBank);
    for (const char* system : {"SISTEMA X", "SISTEMA R11"}) {
        withTop(system, [&](TfrmRotroSis& f) {
            f.cmdProcesar->click();
            golden.line(QStringLiteral("sub-bank R11, ") + system);
            golden.grid(*f.Tabla);
        });
    }
    EXPECT_TRUE(golden.matches());
}

TEST_F(RotroSis, TheSubLevelItsColoursDifferenceAndDrills) {
    console(kHeadOffice);
    withTop("SISTEMA X", [&](TfrmRotroSis& f) {
        f.fecha2->setDate(QDate(2026, 12, 12));
        f.cmdProcesar->click();
        ASSERT_EQ(column(*f.Tabla, "codigo"), (QStringList{"R1", "R2"}));
        FormDriver drive;
        drive.when("TfrmRotroSis2", [&](TForm& form) {
            auto& s = static_cast<TfrmRotroSis2&>(form);
            ui::Grid& t = *s.w.Tabla;
            EXPECT_EQ(s.w.merata2->text(), "R1");
            EXPECT_EQ(column(t, "codigo"), (QStringList{"R11", "A1"}));
            EXPECT_EQ(column(t, "tipo"), (QStringList{"1", "2"}));
            EXPECT_EQ(t.Cells(QStringLiteral("codigo"), 0).color(), QColor(192, 220, 192));
            EXPECT_EQ(t.Cells(QStringLiteral("codigo"), 1).color(), QColor(Qt::white));
            EXPECT_EQ(s.comige->text(), "300.00");
            EXPECT_EQ(s.difere->text(), "49.75") << "300 less 200.25 and 50";
            EXPECT_FALSE(s.w.cmdImprimir->isEnabled());

            // A sub-bank opens its own sub-level, an agency its days over every system.
            FormDriver inner;
            inner.when("TfrmRotroSis2", [&](TForm& deeper) {
                EXPECT_EQ(column(*static_cast<TfrmRotroSis2&>(deeper).w.Tabla, "codigo"), QStringList{});
            });
            s.TablaDblClick(0);
            inner.when("TfrmRotrosis21", [&](TForm&) {
                auto& d = ui::single<TfrmRotrosis21>();
                EXPECT_EQ(column(*d.w.Tabla, "fecha"), QStringList{"12/12/2026"});
                EXPECT_EQ(column(*d.w.Tabla, "brutas"), QStringList{"400.00"});
            });
            s.TablaDblClick(1);
            // The agency's day rows, from the agencies' table.
            inner.when("TfrmRotrosis3", [&](TForm&) {
                auto& d = ui::single<TfrmRotrosis3>();
                EXPECT_EQ(d.w.merata2->text(), "A1 AGENCIA UNO");
                EXPECT_EQ(column(*d.w.Tabla, "codo2"), QStringList{"X-A1"});
                EXPECT_EQ(column(*d.w.Tabla, "idcargo"), QStringList{"9"});
            });
            t.setSelectedRow(1);
            s.ReportexFecha();
            EXPECT_EQ(inner.openedNames(), (QStringList{"TfrmRotroSis2", "TfrmRotrosis21", "TfrmRotrosis3"}));
        });
        f.TablaDblClick(0);
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmRotroSis2"});

        // The days of a sub-bank; none for a code without rows.
        FormDriver days;
        days.when("TfrmRotrosis3", [&](TForm&) {
            auto& d = ui::single<TfrmRotrosis3>();
            EXPECT_EQ(column(*d.w.Tabla, "fecha"), (QStringList{"12/12/2026"}));
            EXPECT_EQ(column(*d.w.Tabla, "grec"), (QStringList{"299.45"}));
            EXPECT_EQ(totals(d.w.totals).value(5), "299.45");
        });
        f.Tabla->setSelectedRow(0);
        f.ReportexFecha();
        exec("DELETE FROM historico_sistemas_rec WHERE cod_agencia = 'R2'");
        days.when("TfrmRotrosis3", [&](TForm&) {});
        f.Tabla->setSelectedRow(1);
        f.ReportexFecha();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
    });
}

TEST_F(RotroSis, ThePrintLeavesTheGridEmptyAndTheExportReadsBack) {
    console(kHeadOffice);
    report::PrintRecorder printed;
    const QString out = QDir::current().filePath("Ventas Global Sistemas Consolidados 14-12-2026.xlsx");
    withTop("SISTEMA X", [&](TfrmRotroSis& f) {
        f.cmdImprimir->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(totals(f.sums), QStringList(6, QString()));
        f.cmdProcesar->click();
        boxes.fileAnswers.push_back(out);
        f.BitBtn1->click();
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    const auto& doc = printed.last().document;
    GoldenFile golden("othersys", "rotrosis_print");
    golden.document(doc);
    EXPECT_TRUE(golden.matches());
    const report::Item* loss = doc.pages.at(0).find("-110.00");
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(loss->color, report::kRed);
    const report::Item* gain = doc.pages.at(0).find("600.00");
    ASSERT_NE(gain, nullptr);
    EXPECT_NE(gain->color, report::kRed);

    const Rows cells = sheetRows(out, 10);
    EXPECT_EQ(cells, (Rows{{"Codigo", "Banca", "Brutas", "Comision", "Premios", "Utilidad", "G.Banca", "G.Recepto", "Id_Cargo",
                            "Codigo 2"},
                           {"R1", "NORTE", "1100", "300", "200", "600", "240.55", "359.45", "7", "Y-R1"},
                           {"R2", "SUR", "100", "10", "200", "-110", "-110", "0", "", ""}}));
}

}  // namespace
}  // namespace gvb::test
