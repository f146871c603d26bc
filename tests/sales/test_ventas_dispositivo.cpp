// Sales by device type (TfrmcuaMaqui2 with its detail TfrmCuaMaqui21), by computer (TfrmCuapc) and by
// sales device (Tfrmcuamaqui) over the report fixture's closed days: rows and totals, the sub-bank
// choice of both consoles, the detail's call, the prints in each order and the exports.
#include "platform/Controls.h"
#include "core/BuscoRece.h"
#include "core/CoreForms.h"
#include "core/Data.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "platform/base/XlsxReader.h"
#include "reports/ExcelExport.h"
#include "sales/CuaMaqui2.h"
#include "sales/CuaMaqui21.h"
#include "sales/CuaPc.h"
#include "sales/Cuamaqui.h"
#include "sales/SalesForms.h"
#include "sales/VentasGene11T.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ReportsFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class VentasDispositivo : public WithWorkbooks<FormsOn<ReportDataDb, registerSalesForms>> {
protected:
    void seed() override {
        // A11 sold on its small device over the closed days; the rest stays on computers.
        exec("UPDATE tickets SET tipo_equipo = 'Maquinita', equipo = 'MAQ-11' "
             "WHERE cod_agencia = 'A11' AND nro_ticket BETWEEN 7000 AND 7299");
    }
    // Shows the single instance of T and runs `script` inside it.
    template <typename T>
    void show(const std::function<void(T&)>& script) {
        T& f = gvb::ui::single<T>();
        FormDriver drive;
        drive.next([&](TForm&) { script(f); });
        f.ShowModal();
    }
    gvb::xlsx::SheetData exported(QPushButton* button, const char* name) {
        const QString file = folder.filePath(QString::fromLatin1(name));
        boxes.fileAnswers.push_back(file);
        button->click();
        return gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    }
    static QStringList column(gvb::ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
    // The agency codes of a print's lines, in print order.
    static QStringList printedAgencies(const gvb::report::Document& doc) {
        QStringList out;
        static const QRegularExpression code(QStringLiteral("^A\\d+$"));
        for (const QString& line : doc.lines())
            for (const QString& word : line.split(QLatin1Char(' ')))
                if (code.match(word).hasMatch()) {
                    out << word;
                    break;
                }
        return out;
    }
    QStringList codesOf(const std::string& sql) {
        QStringList out;
        for (const auto& r : rows(sql)) out << QString::fromStdString(r.at(0));
        return out;
    }
    void setDates(gvb::rep::ReportForm& f, const QDate& from, const QDate& to) {
        f.fecha->setDate(from);
        f.fecha2->setDate(to);
    }
};

TEST_F(VentasDispositivo, SummaryTotalsDetailCallAndExports) {
    console(kHeadOffice);
    // A day of fractional amounts: rows of 2.50 and 3.50 (and 0.50) add 2, 4 and 0.
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, monto_total, anulado, equipo, tipo_equipo) VALUES "
         "('A1', 6001, '2026-12-05', '10:00:00', 2.50, 'N', 'PC-A1', 'Taquilla'), "
         "('A1', 6002, '2026-12-05', '10:05:00', 3.50, 'N', 'MAQ-1', 'Maquinita'), "
         "('A111', 6003, '2026-12-05', '10:10:00', 0.50, 'N', 'CEL-111', 'Celular')");
    show<TfrmcuaMaqui2>([&](TfrmcuaMaqui2& f) {
        EXPECT_EQ(f.Caption(), ".:: Reporte de Vtas por Dispositivo ::.");
        EXPECT_EQ(f.xbr->text(), "Todos ");
        EXPECT_EQ(f.cGrupo->currentText(), "Todos");
        EXPECT_EQ(f.cGrupo->count(), 4);   // "Todos" and every group of the bank
        setDates(f, QDate(2026, 12, 5), QDate(2026, 12, 5));
        f.busco->click();
        EXPECT_EQ(column(*f.Lista, "ven"), (QStringList{"3.50", "2.50", "0.50"}));
        EXPECT_EQ(f.xtotalventa->text(), "6.00");
        EXPECT_EQ(f.xtotaltick->text(), "3.00");

        // Nothing sold: the message, an empty grid, and the totals as they were.
        setDates(f, QDate(2026, 12, 1), QDate(2026, 12, 1));
        f.busco->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existe Informacion..."});
        EXPECT_EQ(f.Lista->RowCount(), 0);
        EXPECT_EQ(f.xtotalventa->text(), "6.00");

        setDates(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        f.busco->click();
        ASSERT_EQ(column(*f.Lista, "disp"), (QStringList{"Taquilla", "Maquinita"}));
        GoldenFile golden("sales", "cua_maqui2");
        golden.grid(*f.Lista);
        golden.label("xtotaltick", f.xtotaltick->text());
        golden.label("xtotalventa", f.xtotalventa->text());

        // Every column's values in the workbook, the shares included.
        const auto sheet = exported(f.BitBtn1, "dispositivos.xlsx");
        ASSERT_NE(sheet.cell(2, 6), nullptr);
        ASSERT_NE(sheet.cell(1, 6), nullptr);

        // The pickers change after the run: the detail still runs and shows the run's dates.
        setDates(f, QDate(2026, 12, 14), QDate(2026, 12, 14));
        auto& detail = gvb::ui::single<TfrmCuaMaqui21>();
        FormDriver drive;
        drive.when("TfrmCuaMaqui21", [&](TForm&) {
            EXPECT_EQ(detail.input().fec1, "2026-12-10");
            EXPECT_EQ(detail.input().fec2, "2026-12-12");
            EXPECT_EQ(detail.input().equipo, "Maquinita");
            EXPECT_EQ(detail.xdesde->text(), "10/12/2026");
            EXPECT_EQ(detail.xhasta->text(), "12/12/2026");
            EXPECT_EQ(column(*detail.Lista, "iden"), QStringList{"MAQ-11"});
            EXPECT_EQ(column(*detail.Lista, "ag"), QStringList{"A11"});
            EXPECT_EQ(column(*detail.Lista, "por"), QStringList{"100.00"});
            golden.grid(*detail.Lista);
            golden.label("detalle xtotaltick", detail.xtotaltick->text());
            golden.label("detalle xtotalventa", detail.xtotalventa->text());
            const auto rows = exported(detail.BitBtn1, "detalle.xlsx");
            ASSERT_NE(rows.cell(2, 8), nullptr);
            EXPECT_EQ(rows.cell(2, 8)->text, "MAQ-11");
            detail.Close();
        });
        f.Lista->CellDblClick(0, 1);
        EXPECT_EQ(drive.openings.size(), 1u);
        EXPECT_TRUE(golden.matches());
    });
}

TEST_F(VentasDispositivo, SubBankConsoleChoosesTodos) {
    console(kSubBank);
    show<TfrmcuaMaqui2>([&](TfrmcuaMaqui2& f) {
        EXPECT_EQ(f.xbr->text(), "R11 ");
        EXPECT_EQ(f.cGrupo->count(), 2);   // "Todos" and R11's group "11"
        FormDriver drive;
        drive.when("TfrmBuscoRece", [&](TForm& p) {
            auto& picker = static_cast<TfrmBuscoRece&>(p);
            ASSERT_GT(picker.Tabla->RowCount(), 0);
            EXPECT_EQ(picker.Tabla->text(0, 0), "Todos");
            picker.Tabla->CellDblClick(0, 0);
        });
        f.xbr->click();
        EXPECT_EQ(f.cLotia->text(), "Todos ");
        // Leaving the button loads the groups of a sub-bank coded "Todos": none.
        f.Grupos();
        EXPECT_EQ(f.cGrupo->count(), 1);
        setDates(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        f.busco->click();
        // The console's own sub-tree only: A11, A111 and A1111.
        const std::string n = scalar("SELECT COUNT(*) FROM tickets WHERE anulado = 'N' AND fecha BETWEEN '2026-12-10' AND "
                                     "'2026-12-12' AND cod_agencia IN ('A11','A111','A1111')");
        EXPECT_EQ(f.xtotaltick->text(), QString::fromStdString(n) + ".00");
    });
}

class VentasPc : public VentasDispositivo {
protected:
    void SetUp() override {
        VentasDispositivo::SetUp();
        if (HasFatalFailure()) return;
        // A1 has two computers (listed once), A2 one; A3 is inactive and A1111 has none, both with sales.
        exec("INSERT INTO seriales_age (codigo, cod_agencia) VALUES ('PC-A1B', 'A1'), ('PC-A2', 'A2'), ('PC-A3', 'A3')");
        exec("INSERT INTO historico_ganancias (fecha, cod_agencia, cod_banca, cod_loteria, brutas, netas, premios) VALUES "
             "('2026-12-11', 'A3', 'R3', 'TERMINAL', 40.00, 30.00, 0), "
             "('2026-12-05', 'A1', 'R1', 'TERMINAL', 10.50, 9.00, 0), ('2026-12-05', 'A2', 'R2', 'TERMINAL', 11.50, 9.00, 0)");
    }
};

TEST_F(VentasPc, RowsTotalsAndTheReceiverColumn) {
    console(kHeadOffice);
    show<TfrmCuapc>([&](TfrmCuapc& f) {
        EXPECT_EQ(f.Caption(), ".:: Reporte de Ventas x Pc ::.");
        EXPECT_TRUE(f.R1->isChecked());
        setDates(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        f.busco->click();
        QStringList codes = column(*f.Lista, "c");
        codes.sort();
        EXPECT_EQ(codes, (QStringList{"A1", "A2"}));
        for (int r = 0; r < f.Lista->RowCount(); ++r)
            EXPECT_EQ(f.Lista->text("b", r), f.Lista->text("c", r) == "A1" ? "R1" : "R2");
        EXPECT_EQ(f.filas->text(), "2");
        GoldenFile golden("sales", "cua_pc");
        golden.grid(*f.Lista);
        golden.label("filas", f.filas->text());
        golden.label("totalVentas", f.totalVentas->text());
        EXPECT_TRUE(golden.matches());

        setDates(f, QDate(2026, 12, 5), QDate(2026, 12, 5));
        f.busco->click();
        EXPECT_EQ(column(*f.Lista, "ve"), (QStringList{"10.50", "11.50"}));
        EXPECT_EQ(f.totalVentas->text(), "22");

        // One sub-bank: its own agencies, the receiver column the selection's whole text; an agency
        // without sales in the days stays with 0.
        f.cLotia->setText("R1 NORTE");
        setDates(f, QDate(2026, 12, 1), QDate(2026, 12, 1));
        f.busco->click();
        EXPECT_EQ(column(*f.Lista, "c"), QStringList{"A1"});
        EXPECT_EQ(column(*f.Lista, "b"), QStringList{"R1 NORTE"});
        EXPECT_EQ(column(*f.Lista, "ve"), QStringList{"0.00"});

        // R3's only agency is inactive: nothing, however it sold.
        f.cLotia->setText("R3 OESTE");
        f.busco->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existe Informacion..."});
        EXPECT_EQ(f.filas->text(), "0");
    });
}

TEST_F(VentasPc, EachPrintOrderAndTheFormCloses) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    const std::string head =
        "SELECT c FROM (SELECT cualbanca(cod_agencia)as b,cod_agencia as c,cualnombre(cod_agencia) as n from seriales_age "
        "where est_age(cod_agencia)='A' group by cod_agencia) as A LEFT JOIN (SELECT cod_agencia,sum(brutas) as v from "
        "historico_ganancias WHERE fecha>='2026-12-10' and fecha<='2026-12-12' GROUP by cod_agencia) as B ON "
        "(A.c=B.cod_agencia) order by ";
    struct Case {
        const char* radio;
        const char* order;
    } cases[] = {{"R1", "b,c"}, {"R2", "n,c"}, {"R3", "IFNULL(v,0),c"}, {"R4", "c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        bool stillOpen = true;
        show<TfrmCuapc>([&](TfrmCuapc& f) {
            setDates(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
            f.busco->click();
            f.findChild<QRadioButton*>(c.radio)->setChecked(true);
            f.cmdReporte->click();
            stillOpen = f.isVisible();
        });
        EXPECT_FALSE(stillOpen);
        ASSERT_FALSE(printed.jobs.empty());
        const auto& doc = printed.last().document;
        EXPECT_EQ(printedAgencies(doc), codesOf(head + c.order));
        EXPECT_FALSE(doc.lines().filter("Totales:").isEmpty());
    }
    // A print before any run says 0 as its total.
    auto& f = gvb::ui::single<TfrmCuapc>();
    f.totalVentas->clear();
    show<TfrmCuapc>([&](TfrmCuapc& g) { g.cmdReporte->click(); });
    EXPECT_TRUE(printed.last().document.lines().filter("Totales:").join("|").contains("0.00"));
}

TEST_F(VentasDispositivo, SalesDevicesRepeatTheirAgencysSales) {
    console(kHeadOffice);
    exec("INSERT INTO seriales_maq (serial, cod_agencia, estado) VALUES ('MAQ-11B', 'A11', 'D'), ('MAQ-3', 'A3', 'A')");
    gvb::report::PrintRecorder printed;
    show<Tfrmcuamaqui>([&](Tfrmcuamaqui& f) {
        EXPECT_EQ(f.Caption(), ".:: Reporte de Ventas x Maquinitas ::.");
        setDates(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        f.busco->click();
        // A3 sold nothing: 0. A11's two devices repeat its sales.
        EXPECT_EQ(column(*f.Lista, "s"), (QStringList{"MAQ-3", "MAQ-11", "MAQ-11B"}));
        EXPECT_EQ(column(*f.Lista, "ve").at(0), "0.00");
        EXPECT_EQ(column(*f.Lista, "ve").at(1), column(*f.Lista, "ve").at(2));
        EXPECT_EQ(column(*f.Lista, "t"), (QStringList{"A", "A", "D"}));
        EXPECT_EQ(f.filas->text(), "3");

        // The double click opens the agency's tickets with the row's fields.
        FormDriver drive;
        drive.when("TfrmVentasGene11T", [&](TForm& t) { t.Close(); });
        f.Lista->CellDblClick(0, 1);
        ASSERT_EQ(drive.openings.size(), 1u);
        const Opening& o = drive.openings[0];
        EXPECT_EQ(o.controls.value("merata2"), "A11");
        EXPECT_EQ(o.controls.value("agenciaNombre"), "AGENCIA NORTE CENTRO");
        EXPECT_EQ(o.controls.value("fecha"), "10/12/2026");
        EXPECT_EQ(o.controls.value("fecha2"), "12/12/2026");
        EXPECT_EQ(o.controls.value("reso"), "R11");

        const auto sheet = exported(f.BitBtn1, "maquinitas.xlsx");
        ASSERT_NE(sheet.cell(1, 6), nullptr);   // "Status" has its title
        EXPECT_EQ(sheet.cell(2, 6), nullptr);   // and no values
    });

    // One sub-bank printed in the order "Receptor": by agency code.
    show<Tfrmcuamaqui>([&](Tfrmcuamaqui& f) {
        // Another agency of R11 itself, first by name and by amount; and a device of R1's agency.
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES ('A19', 'R11', 'AAA PRIMERA')");
        exec("INSERT INTO seriales_maq (serial, cod_agencia, estado) VALUES ('MAQ-1', 'A1', 'A'), ('MAQ-19', 'A19', 'A')");
        f.cLotia->setText("R11 NORTE CENTRO");
        setDates(f, QDate(2026, 12, 10), QDate(2026, 12, 12));
        EXPECT_TRUE(f.R1->isChecked());
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    EXPECT_EQ(printedAgencies(printed.last().document), (QStringList{"A11", "A11", "A19"}));
    // No failure and no empty result on the way; the export was saved.
    EXPECT_TRUE(boxes.texts().filter("No existe").isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(boxes.texts().last().contains("fue grabado correctamente"));
}

}  // namespace
