// The consolidated sales forms over the reports fixture's closed days with two other systems closed:
// the request each form sends (golden texts), the rows, totals and prints, the earliest-date refusal,
// the level's commission difference, its colours and drills, the months and days, the systems, the
// exports read back, and a user name that would break a hand-written request.
#include "core/Data.h"
#include "core/base/JsonText.h"
#include "othersys/ApordiasG.h"
#include "othersys/ApormesesG.h"
#include "othersys/OtherSystemsForms.h"
#include "othersys/RPRecG2.h"
#include "othersys/RPRecG21.h"
#include "othersys/RPRecG22.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "reports/DrillInputs.h"
#include "reports/ExcelExport.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/SistemasFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

const QDate kFrom(2026, 12, 10);
const QDate kTo(2026, 12, 12);

class Consolidada : public FormsOn<SistemasCerradosDb, registerOtherSystemsForms> {
protected:
    TfrmRPRecG2& top() { return gvb::ui::single<TfrmRPRecG2>(); }
    QString sent() const { return data->Query->param("p_json"); }

    // Shows the top level and runs `script` inside it.
    void withTop(const std::function<void(TfrmRPRecG2&)>& script) {
        FormDriver drive;
        drive.when("TfrmRPRecG2", [&](TForm&) { script(top()); });
        top().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // The fixture's three days on the top level, "Procesar".
    void withFilledTop(const std::function<void(TfrmRPRecG2&)>& script) {
        withTop([&](TfrmRPRecG2& f) {
            f.fecha->setDate(kFrom);
            f.fecha2->setDate(kTo);
            f.bsSkinButton1->click();
            script(f);
        });
    }
    // A level opened as the top level opens it; `drive` may queue the nested openings.
    void withLevel(FormDriver& drive, const gvb::cons::LevelInput& in, const std::function<void(TfrmRPRecG21&)>& script) {
        drive.when("TfrmRPRecG21", [&](TForm& f) { script(static_cast<TfrmRPRecG21&>(f)); });
        EXPECT_GE(gvb::rep::openLevel<TfrmRPRecG21>(nullptr, [&](TfrmRPRecG21& f) { f.setInput(in); }), 0);
    }
    static int rowOf(gvb::ui::Grid& g, const QString& code) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text("codigo", r) == code) return r;
        return -1;
    }
    // The grid written to a workbook and read back.
    gvb::xlsx::SheetData exported(QPushButton* button) {
        QTemporaryDir dir;
        const QString file = dir.filePath("libro.xlsx");
        gvb::xl::setOpenHook([](const QString&) {});
        auto restore = qScopeGuard([] { gvb::xl::setOpenHook({}); });
        boxes.fileAnswers.push_back(file);
        button->click();
        boxes.clear();
        return gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    }
    static void record(GoldenFile& golden, const QString& title, const gvb::ui::Grid& grid,
                       std::initializer_list<QLabel*> labels) {
        golden.line(title);
        golden.grid(grid);
        for (QLabel* x : labels) golden.label(x->objectName(), x->text());
    }
};

TEST_F(Consolidada, TopLevelOfBothConsoles) {
    GoldenFile golden("othersys", "consolidada_top");
    gvb::report::PrintRecorder prints;
    console(kHeadOffice);
    withFilledTop([&](TfrmRPRecG2& f) {
        EXPECT_EQ(f.cLoteriar->text(), "Todos ");
        golden.line("request | " + sent());
        record(golden, "head bank, Todos", *f.Tabla, {f.xb, f.xn, f.xp, f.xu, f.xg, f.xgr});
        EXPECT_EQ(f.Tabla->text("tipo", rowOf(*f.Tabla, "R1")), "0");
        f.cmdReporte->click();
        golden.document(prints.last().document);
        EXPECT_EQ(prints.jobs.size(), 1u);

        // The workbook: the hidden tipo column too.
        const auto sheet = exported(f.BitBtn1);
        ASSERT_NE(sheet.cell(1, 9), nullptr);
        EXPECT_EQ(sheet.cell(1, 9)->text, "xtipo");
        ASSERT_NE(sheet.cell(2, 9), nullptr);
        EXPECT_EQ(sheet.cell(2, 9)->text, "0");
        EXPECT_EQ(sheet.cell(2, 1)->text, f.Tabla->text("codigo", 0).toStdString());

        // A first day before the user's earliest date: refused, nothing sent; the date change emptied the grid.
        const QString before = sent();
        f.fecha->setDate(QDate(2026, 11, 30));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.bsSkinButton1->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No puede Consultar Fechas menores a : 01/12/2026"});
        EXPECT_EQ(sent(), before);
        boxes.clear();
        // F4 without a row.
        f.TablaKeyDown(Qt::Key_F4);
        EXPECT_EQ(boxes.texts(), QStringList{"Debe selecionar un Codigo..."});
        boxes.clear();
    });
    // A sub-bank console sends its own code.
    console(kSubBank);
    withFilledTop([&](TfrmRPRecG2& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        golden.line("request | " + sent());
        record(golden, "sub-bank R11", *f.Tabla, {f.xb, f.xn, f.xp, f.xu, f.xg, f.xgr});
    });
    // A range without rows: the message, an empty grid.
    withTop([&](TfrmRPRecG2& f) {
        f.fecha->setDate(QDate(2026, 12, 1));
        f.fecha2->setDate(QDate(2026, 12, 1));
        f.bsSkinButton1->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        boxes.clear();
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(golden.matches());
}

// The commission one level up against the rounded commissions of the level: its home system's
// commission and another system's on one quiet day.
TEST_F(Consolidada, LevelShowsTheCommissionDifferenceBeforeAndAfterPrinting) {
    exec("INSERT INTO historico_pendiente (fecha, cod_agencia, cod_banca, vb, por, premios, util_dia) VALUES "
         "('2026-11-20', 'A2', 'R2', 5000.00, 1200.40, 100.00, 50.00)");
    exec("INSERT INTO historico_sistemas_age (id_sistema, fecha, cod_agencia, cod_banca, ventas, comision, premios, "
         "utilidad, utilidad_total) VALUES (16, '2026-11-20', 'A2', 'R2', 3000.00, 799.60, 0.00, 2200.40, 1000.00)");
    console(kHeadOffice);
    gvb::report::PrintRecorder prints;
    FormDriver drive;
    withLevel(drive, {"R2", "SUR", QDate(2026, 11, 20), QDate(2026, 11, 20), *gvb::Decimal::parse("2500.75")},
              [&](TfrmRPRecG21& f) {
                  EXPECT_EQ(f.xn->text(), "2,000.00");
                  for (int pass = 0; pass < 2; ++pass) {
                      EXPECT_EQ(f.comige->text(), "2,500.75") << pass;
                      EXPECT_EQ(f.difere->text(), "500.75") << pass;
                      if (pass == 0) f.cmdReporte->click();
                  }
                  EXPECT_EQ(prints.jobs.size(), 1u);
                  EXPECT_EQ(f.Tabla->RowCount(), 1);
              });
    EXPECT_FALSE(drive.pending());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

TEST_F(Consolidada, LevelColoursAndDrillsSubBanksOnly) {
    GoldenFile golden("othersys", "consolidada_nivel");
    gvb::report::PrintRecorder prints;
    console(kHeadOffice);
    FormDriver drive;
    withLevel(drive, {"R1", "NORTE", kFrom, kTo, *gvb::Decimal::parse("1000")}, [&](TfrmRPRecG21& f) {
        golden.line("request | " + sent());
        record(golden, "level R1", *f.Tabla, {f.xb, f.xn, f.xp, f.xu, f.xg, f.xgr, f.comige, f.difere});
        f.cmdReporte->click();
        golden.document(prints.last().document);
        const int r11 = rowOf(*f.Tabla, "R11"), a1 = rowOf(*f.Tabla, "A1");
        ASSERT_GE(r11, 0);
        ASSERT_GE(a1, 0);
        EXPECT_EQ(f.Tabla->Cells("codigo", r11).color(), QColor(192, 220, 192));
        EXPECT_EQ(f.Tabla->Cells("codigo", a1).color(), QColor(Qt::white));

        const auto sheet = exported(f.BitBtn1);
        ASSERT_NE(sheet.cell(1, 9), nullptr);
        EXPECT_EQ(sheet.cell(1, 9)->text, "xtipo");
        ASSERT_NE(sheet.cell(a1 + 2, 9), nullptr);
        EXPECT_EQ(sheet.cell(a1 + 2, 9)->text, "1");

        const std::size_t before = drive.openings.size();
        f.TablaCellDblClick(a1);   // an agency opens nothing
        EXPECT_EQ(drive.openings.size(), before);
        f.TablaCellDblClick(r11);  // a sub-bank opens its own level (recorded, not shown)
        ASSERT_EQ(drive.openings.size(), before + 1);
        EXPECT_EQ(drive.openings.back().className, "TfrmRPRecG21");
        EXPECT_EQ(drive.openings.back().controls.value("merata2"), "R11");
        EXPECT_EQ(drive.openings.back().controls.value("fecha"), "10/12/2026");
    });
    EXPECT_FALSE(drive.pending());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(golden.matches());
}

TEST_F(Consolidada, MonthsDaysAndSystemsOfARow) {
    GoldenFile golden("othersys", "consolidada_periodos");
    console(kHeadOffice);
    FormDriver drive;
    drive.when("TfrmApormesesG", [&](TForm&) {
        auto& m = gvb::ui::single<TfrmApormesesG>();
        golden.line("request | " + sent());
        record(golden, "months of " + m.codigoNombre->text(), *m.Tabla, {m.xb, m.xn, m.xp, m.xu, m.xg, m.xgr});
        EXPECT_EQ(m.xtipo->text(), "0");
        // The spin stays between 2021 and the business year; a change only clears.
        EXPECT_EQ(m.ano->minimum(), 2021);
        EXPECT_EQ(m.ano->maximum(), 2026);
        const QString asked = sent();
        m.ano->setValue(2030);
        EXPECT_EQ(m.ano->value(), 2026);
        m.ano->setValue(2000);
        EXPECT_EQ(m.ano->value(), 2021);
        EXPECT_EQ(m.Tabla->RowCount(), 0);
        EXPECT_EQ(sent(), asked);
        m.cmdAgregar->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        boxes.clear();
        m.TablaCellDblClick(0);
        EXPECT_EQ(boxes.texts(), QStringList{"Debe selecionar un Codigo..."});
        boxes.clear();
        m.ano->setValue(2026);
        m.cmdAgregar->click();
        ASSERT_EQ(m.Tabla->RowCount(), 1);
        m.TablaCellDblClick(0);
        const auto sheet = exported(m.BitBtn1);
        ASSERT_NE(sheet.cell(2, 2), nullptr);
        EXPECT_EQ(sheet.cell(2, 2)->text, m.Tabla->text("brutas", 0).toStdString());   // as shown
    });
    drive.when("TfrmApordiasG", [&](TForm&) {
        auto& days = gvb::ui::single<TfrmApordiasG>();
        golden.line("request | " + sent());
        EXPECT_EQ(days.xmes->text(), "Diciembre");
        EXPECT_EQ(days.ano->text(), "2026");
        record(golden, "days of " + days.codigoNombre->text(), *days.Tabla,
               {days.xb, days.xn, days.xp, days.xu, days.xg, days.xgr});
    });
    drive.when("TfrmRPRecG22", [&](TForm&) {
        auto& s = gvb::ui::single<TfrmRPRecG22>();
        golden.line("request | " + QString(data->Query1->param("p_json")));
        record(golden, "systems of " + s.merata2->text(), *s.Tabla1, {s.xb, s.xn, s.xp, s.xu, s.xg, s.xgr});
    });
    drive.when("TfrmRPRecG2", [&](TForm&) {
        auto& f = top();
        f.fecha->setDate(kFrom);
        f.fecha2->setDate(kTo);
        f.bsSkinButton1->click();
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "R1"));
        f.TablaKeyDown(Qt::Key_F4);
        f.repoClick();
    });
    top().ShowModal();
    EXPECT_FALSE(drive.pending());

    // An agency by system over a range without rows: an empty grid and no message.
    auto& s = gvb::ui::single<TfrmRPRecG22>();
    s.setInput({"A2", "AGENCIA SUR", QDate(2026, 11, 1), QDate(2026, 11, 2), "1"});
    FormDriver empty;
    empty.when("TfrmRPRecG22", [&](TForm&) {
        EXPECT_EQ(s.Tabla1->RowCount(), 0);
        EXPECT_EQ(s.xb->text(), "");
    });
    s.ShowModal();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(golden.matches());
}

// A user name with a quote and a backslash: the request still parses, keeps it as typed, and the
// server answers for that user.
TEST_F(Consolidada, AUserNameThatWouldBreakTheRequestIsSentEscaped) {
    addUser("0001", "o\"k\\", "clave-ok", allRights(false));
    console({"0001", "o\"k\\"});
    withFilledTop([&](TfrmRPRecG2& f) {
        const gvb::json::Reader r(sent());
        ASSERT_TRUE(r.valid()) << sent().toStdString();
        EXPECT_EQ(r.text("usu"), "o\"k\\");
        EXPECT_TRUE(sent().contains("\"usu\" :\"o\\\"k\\\\\""));
        EXPECT_GT(f.Tabla->RowCount(), 0);
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

}  // namespace
