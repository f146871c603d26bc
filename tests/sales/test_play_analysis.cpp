// The play analyses over the reports fixture's closed days: the months and days of a row
// (TfrmApormeses, TfrmApordias), the sub-bank analysis and its lower levels (TfrmAnaRec, TfrmAnaRec2)
// and the agency analysis (TfrmAnaAge, TfrmAnaAge2): their statements as tables of exact texts, their
// figures against golden files, the guarded shares, the drills and keys, the prints and workbooks.
#include "core/Data.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "sales/AnaAge.h"
#include "sales/AnaRec.h"
#include "sales/Apormeses.h"
#include "sales/Arbol.h"
#include "sales/PlayAnalysis.h"
#include "tests/sales/VentasFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>

#include "tests/support/Printers.h"

using namespace gvb::test;
using gvb::rep::LotteryClass;
using gvb::rep::MonthsInput;
namespace play = gvb::sales::play;

namespace {

const QDate kPlayFrom(2026, 12, 10);
const QDate kPlayTo(2026, 12, 13);

class PlayAnalysis : public VentasDb {
protected:
    void SetUp() override {
        VentasDb::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
    }
    // The statement runs on the server.
    void runs(const QString& sql) {
        const gvb::Outcome r = data->select(gvb::Retry::Read, data->Query, sql);
        EXPECT_TRUE(bool(r)) << sql.toStdString() << "\n" << r.text().toStdString();
        data->Query->Close();
    }
    static QStringList column(gvb::ui::Grid& g, const QString& name) {
        QStringList l;
        for (int r = 0; r < g.RowCount(); ++r) l << g.text(name, r);
        return l;
    }
    static int rowOf(gvb::ui::Grid& g, const QString& column, const QString& text) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text(column, r) == text) return r;
        return -1;
    }
    static MonthsInput months(const QString& kind, const QString& mode, const QString& selector, const QString& code) {
        MonthsInput m;
        m.kind = kind;
        m.mode = mode;
        m.selector = selector;
        m.code = code;
        return m;
    }
    // The fixture's days on an analysis just opened.
    template <typename F>
    static void prepare(F& f) {
        f.fecha->setDate(kPlayFrom);
        f.fecha2->setDate(kPlayTo);
    }
};

// ---- months and days --------------------------------------------------------------------------------

TEST_F(PlayAnalysis, MonthsStatementsByKindModeAndSelector) {
    const QString rec =
        "select month(fecha) as mes,sum(brutas) as bru,sum(brutas_ter) as brut,sum(premios) as pre,sum(utilidad) as util,"
        "b_sum_pre_ana_rec";
    const QString age =
        "select month(fecha) as mes,sum(brutas) as bru,sum(brutas_ter) as brut,sum(premios) as pre,sum(utilidad) as util,"
        "b_sum_pre_ana_age";
    const QString mid = ",date(concat(EXTRACT(YEAR_MONTH from fecha),'01')),last_day(fecha),'C','') as pre_ter from ";
    const QString range = " where fecha between '2026-01-01' and '2026-12-31'";
    struct Case {
        const char* kind;
        const char* mode;
        const char* selector;
        const char* code;
        QString text;
    } cases[] = {
        {"B", "R", "TT", "R11", rec + "(cod_agencia,'TT'" + mid + "historico_ganancias_rec" + range + " and cod_agencia='R11' group by mes"},
        {"B", "R", "TN", "R1", rec + "(cod_agencia,'TN'" + mid + "historico_ganancias_rec" + range + " and cod_agencia='R1' group by mes"},
        // Only the months of a lottery over every sub-bank keep to the first level.
        {"B", "L", "TT", "TRIPLE A", rec + "('TT',cod_Loteria" + mid + "historico_ganancias_rec" + range +
                                         " and cod_loteria='TRIPLE A' and cod_padre='' group by mes"},
        {"B", "L", "R1", "TRIPLE A", rec + "('R1',cod_Loteria" + mid + "historico_ganancias_rec" + range +
                                         " and cod_loteria='TRIPLE A' group by mes"},
        {"A", "R", "TT", "A1", age + "(cod_agencia,'TT'" + mid + "historico_ganancias" + range + " and cod_agencia='A1' group by mes"},
        {"A", "L", "TT", "LOTTO 1", age + "('TT',cod_Loteria" + mid + "historico_ganancias" + range +
                                        " and cod_loteria='LOTTO 1' group by mes"},
        {"B", "", "TT", "R1", QString()},
    };
    for (const Case& c : cases) {
        const QString sql = play::monthsStatement(*data, months(c.kind, c.mode, c.selector, c.code), 2026);
        EXPECT_EQ(sql, c.text) << c.kind << c.mode << c.selector;
        if (!sql.isEmpty()) runs(sql);
    }
    // The conditions the opener hands over, and the days of a month with the row's own date.
    MonthsInput m = months("B", "R", "TT", "R1");
    m.lotteryClass = LotteryClass::Figures;
    m.lottery = "zamorano";
    m.onlyCode = "R1";
    EXPECT_EQ(play::daysStatement(*data, m, 2024, 2),
              "select day(fecha) as dia,sum(brutas) as bru,sum(brutas_ter) as brut,sum(premios) as pre,sum(utilidad) as util,"
              "b_sum_pre_ana_rec(cod_agencia,'TT',fecha,fecha,'C','') as pre_ter from historico_ganancias_rec where fecha "
              "between '2024-02-01' and '2024-02-29' and cod_agencia='R1' and sig_lot(cod_loteria)='S' and "
              "cod_loteria='zamorano' and cod_agencia='R1' group by dia");
    runs(play::daysStatement(*data, m, 2024, 2));
}

TEST_F(PlayAnalysis, MonthsAndDaysGolden) {
    GoldenFile golden("sales", "apormeses");
    auto& mf = gvb::ui::single<TfrmApormeses>();
    EXPECT_EQ(mf.ano->minimum(), 2021);
    EXPECT_EQ(mf.ano->maximum(), 2026);
    struct Case {
        MonthsInput in;
        const char* title;
    } cases[] = {
        {months("B", "R", "TT", "R11"), "sub-bank R11, mode R"},
        {months("B", "L", "TT", "TRIPLE A"), "TRIPLE A, mode L, TT (first level)"},
        {months("A", "R", "TT", "A1"), "agency A1, mode R"},
    };
    for (const Case& c : cases) {
        mf.setInput(c.in);
        FormDriver drive;
        drive.when("TfrmApormeses", [&](TForm&) {
            golden.line(c.title);
            golden.grid(*mf.Tabla);
            for (QLabel* x : {mf.x1, mf.x2, mf.x3, mf.x4, mf.x5}) golden.label(x->objectName(), x->text());
        });
        mf.ShowModal();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
        ASSERT_EQ(mf.Tabla->RowCount(), 1) << c.title;
        EXPECT_EQ(mf.Tabla->text("mes", 0), "12");
    }
    // Agencies in olive, sub-banks in the other colour.
    mf.setInput(months("B", "R", "TT", "R1"));
    EXPECT_NE(mf.franjaArriba->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x00));
    mf.setInput(months("A", "R", "TT", "A1"));
    EXPECT_EQ(mf.franjaArriba->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x00));
    // The days of December, by a double click on the month.
    FormDriver drive;
    drive.when("TfrmApormeses", [&](TForm&) {
        FormDriver inner;
        inner.when("TfrmApordias", [&](TForm&) {
            auto& days = gvb::ui::single<TfrmApordias>();
            EXPECT_EQ(days.anoTexto->text(), "2026");
            EXPECT_EQ(days.mesTexto->text(), "12");
            golden.line("days of 2026-12, agency A1");
            golden.grid(*days.Tabla);
            for (QLabel* x : {days.x1, days.x2, days.x3, days.x4, days.x5}) golden.label(x->objectName(), x->text());
            EXPECT_EQ(column(*days.Tabla, "dia"), (QStringList{"10", "11", "12", "13"}));
        });
        mf.TablaCellDblClick(0);
        EXPECT_FALSE(inner.pending());
    });
    mf.ShowModal();
    // A year without sales; changing the year only clears.
    drive.when("TfrmApormeses", [&](TForm&) {
        EXPECT_EQ(mf.Tabla->RowCount(), 1);
        mf.ano->setValue(2025);
        EXPECT_EQ(mf.Tabla->RowCount(), 0);
        mf.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), gvb::rep::kNoExistenDatos);
    });
    mf.ShowModal();
    EXPECT_TRUE(golden.matches());
}

TEST_F(PlayAnalysis, FebruaryListsItsDays) {
    exec("INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_padre, niv_ban, cod_loteria, brutas, brutas_ter, "
         "netas, premios, utilidad, modo) VALUES ('2024-02-28', 'R1', '', 1, 'TRIPLE A', 10, 2, 9, 1, 8, '0'), "
         "('2024-02-29', 'R1', '', 1, 'TRIPLE A', 20, 4, 18, 2, 16, '0')");
    auto& days = gvb::ui::single<TfrmApordias>();
    days.setInput(months("B", "R", "TT", "R1"), 2024, 2);
    FormDriver drive;
    drive.when("TfrmApordias", [&](TForm&) { EXPECT_EQ(column(*days.Tabla, "dia"), (QStringList{"28", "29"})); });
    days.ShowModal();
    EXPECT_FALSE(drive.pending());
}

// ---- the sub-bank analysis ----------------------------------------------------------------------------

TEST_F(PlayAnalysis, SubBankStatements) {
    const QString sums = "sum(brutas) as bru,sum(brutas_ter) as brut,sum(premios) as pre,";
    const QString args = ",'2026-12-10','2026-12-13','C','')";
    const QString from = " as pre_ter,sum(utilidad) as util from historico_ganancias_rec where fecha between '2026-12-10' and '2026-12-13'";
    struct Case {
        int view;
        LotteryClass cls;
        const char* lottery;
        const char* receiver;
        QString text;
    } cases[] = {
        {1, LotteryClass::All, "Todas", "", "select cod_agencia as age,cualnombre_rec(cod_agencia) as nom," + sums +
                                                  "b_sum_pre_ana_rec(cod_agencia,'TT'" + args + from +
                                                  " and cod_padre='' group by cod_agencia order by util"},
        {1, LotteryClass::Lotteries, "TRIPLE A", "R1", "select cod_agencia as age,cualnombre_rec(cod_agencia) as nom," + sums +
                                                           "b_sum_pre_ana_rec(cod_agencia,'TRIPLE A'" + args + from +
                                                           " and cod_padre='R1' and lote_config(cod_loteria,3)=1 and "
                                                           "cod_loteria='TRIPLE A' group by cod_agencia order by util"},
        {2, LotteryClass::All, "Todas", "R1", "select '' as age,cod_loteria as nom," + sums + "b_sum_pre_ana_rec('R1',cod_Loteria" +
                                                  args + from + " and cod_agencia='R1' and cod_agencia='R1' group by cod_Loteria order by util"},
        {2, LotteryClass::Figures, "Todas", "", "select '' as age,cod_loteria as nom," + sums + "b_sum_pre_ana_rec('TT',cod_Loteria" +
                                                    args + from + " and cod_padre='' and lote_config(cod_loteria,3)=0 group by cod_loteria order by util"},
        {3, LotteryClass::All, "Todas", "", "select lote_operadora(cod_loteria) as age,'' as nom," + sums +
                                                "b_sum_pre_ana_rec('TT',cod_Loteria" + args + from +
                                                " and niv_ban='1' group by age order by util; "},
        {3, LotteryClass::Lotteries, "Todas", "R11", "select lote_operadora(cod_loteria) as age,'' as nom," + sums +
                                                         "b_sum_pre_ana_rec('R11',cod_Loteria" + args + from +
                                                         " and cod_agencia='R11' and lote_config(cod_loteria,3)=1 group by age order by util"},
        {4, LotteryClass::Figures, "Todas", "R1", "select lote_operadora(cod_loteria) as age,lote_producto(cod_loteria) as nom," + sums +
                                                      "b_sum_pre_ana_rec('R1',cod_Loteria" + args + from +
                                                      " and cod_agencia='R1' and lote_config(cod_loteria,3)=0 group by nom order by util"},
    };
    for (const Case& c : cases) {
        const QString sql = play::subBankStatement(*data, {c.view, c.cls, c.lottery, c.receiver, kPlayFrom, kPlayTo});
        EXPECT_EQ(sql, c.text) << c.view << " " << c.lottery << " " << c.receiver;
        runs(sql);
    }
}

TEST_F(PlayAnalysis, SubBankViewsGolden) {
    auto& f = gvb::ui::single<TfrmAnaRec>();
    GoldenFile golden("sales", "anarec");
    gvb::report::PrintRecorder printed;
    FormDriver drive;
    drive.when("TfrmAnaRec", [&](TForm&) {
        prepare(f);
        for (QRadioButton* view : {f.rrb1, f.rrb2, f.rrb3, f.rrb4}) {
            view->click();
            if (view != f.rrb1) {
                // Views 2 to 4 want a sub-bank chosen first.
                f.bsSkinButton1->click();
                EXPECT_EQ(boxes.last(), play::kDebeSeleccionarReceptor);
                EXPECT_EQ(f.Tabla->RowCount(), 0);
                f.xbr->setText(f.cLoteriar->text());
            }
            f.bsSkinButton1->click();
            golden.line(view->text());
            golden.grid(*f.Tabla);
            for (QLabel* x : {f.x1, f.x2, f.x3, f.x4, f.x5}) golden.label(x->objectName(), x->text());
            golden.label("La_b2", f.La_b2->text());
        }
        // The print of view 1 and its page texts.
        f.rrb1->click();
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        golden.document(printed.last().document);
        const QStringList lines = printed.last().document.lines();
        EXPECT_TRUE(lines.join("\n").contains("Analisis de Jugada x Receptores"))
            << printed.last().document.pageCount() << " " << lines.size();
        // The workbook: every column, the headers in row 1.
        const QString file = folder.filePath("anarec.xlsx");
        boxes.fileAnswers.push_back(file);
        f.BitBtn1->click();
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        ASSERT_NE(sheet.cell(1, 12), nullptr);
        EXPECT_EQ(sheet.cell(1, 1)->text, "Codigo");
        EXPECT_EQ(sheet.cell(1, 12)->text, "% Utilida.");
        EXPECT_EQ(QString::fromStdString(sheet.cell(2, 1)->text), f.Tabla->text("codigo", 0));
    });
    f.ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_TRUE(golden.matches());
}

TEST_F(PlayAnalysis, RowWithoutSalesShowsZeroShares) {
    // R2 on a day of its own: prizes but no sales at all.
    exec("INSERT INTO historico_ganancias_rec (fecha, cod_agencia, cod_padre, niv_ban, cod_loteria, brutas, brutas_ter, "
         "netas, premios, utilidad, modo) VALUES ('2026-12-01', 'R2', '', 1, 'TRIPLE A', 0, 0, 0, 5, -5, '0')");
    auto& f = gvb::ui::single<TfrmAnaRec>();
    gvb::report::PrintRecorder printed;
    FormDriver drive;
    drive.when("TfrmAnaRec", [&](TForm&) {
        prepare(f);
        f.fecha->setDate(QDate(2026, 12, 1));
        f.fecha2->setDate(QDate(2026, 12, 1));
        f.cmdReporte->click();
        ASSERT_EQ(f.Tabla->RowCount(), 1);
        for (const char* share : {"por_tri", "por_vtater", "NxNumberColumn1", "NxNumberColumn2", "por_util"})
            EXPECT_EQ(f.Tabla->text(share, 0), "0") << share;
        ASSERT_EQ(printed.jobs.size(), 1u);
        const QStringList lines = printed.last().document.lines();
        const auto it = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("R2"); });
        ASSERT_NE(it, lines.end()) << lines.join("\n").toStdString();
        EXPECT_FALSE(it->contains("nan", Qt::CaseInsensitive)) << it->toStdString();
        EXPECT_FALSE(it->contains("inf", Qt::CaseInsensitive)) << it->toStdString();
        EXPECT_TRUE(it->endsWith(" 0")) << it->toStdString();
    });
    f.ShowModal();
    EXPECT_FALSE(drive.pending());
}

TEST_F(PlayAnalysis, SubBankKeysSearchAndMonths) {
    auto& f = gvb::ui::single<TfrmAnaRec>();
    FormDriver drive;
    drive.when("TfrmAnaRec", [&](TForm&) {
        prepare(f);
        f.bsSkinButton1->click();
        ASSERT_EQ(column(*f.Tabla, "codigo").size(), 2);
        // The search boxes: pp1 on the code, pp on the name.
        f.pp1->setText("r2");
        EXPECT_EQ(f.Tabla->ShownRowCount(), 1);
        f.pp1->clear();
        EXPECT_EQ(f.Tabla->ShownRowCount(), 2);
        // F4 on R1: its months by lottery selector "TT".
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "codigo", "R1"));
        FormDriver months;
        months.when("TfrmApormeses", [&](TForm& m) {
            auto& mf = static_cast<TfrmApormeses&>(m);
            EXPECT_EQ(mf.Caption(), play::kMesesReceptor);
            EXPECT_EQ(mf.codigo->text(), "R1");
            EXPECT_EQ(mf.validar->text(), "R");
            EXPECT_EQ(mf.selector->text(), "TT");
            EXPECT_EQ(mf.Tabla->RowCount(), 1);
        });
        f.TablaKeyDown(Qt::Key_F4);
        EXPECT_FALSE(months.pending());
        // The earliest date the user may ask for decides whether months are allowed at all.
        const QDate before = data->dias;
        data->dias = QDate();
        f.TablaKeyDown(Qt::Key_F4);
        EXPECT_EQ(boxes.last(), play::kLimiteDias);
        data->dias = before;
        // F4 on an operator or a product row has no months.
        for (QRadioButton* view : {f.rrb3, f.rrb4}) {
            view->click();
            f.xbr->setText(f.cLoteriar->text());
            f.bsSkinButton1->click();
            ASSERT_GT(f.Tabla->RowCount(), 0);
            f.Tabla->setSelectedRow(0);
            boxes.clear();
            f.TablaKeyDown(Qt::Key_F4);
            EXPECT_EQ(boxes.texts(), QStringList{gvb::rep::kSeleccioneCodigo});
        }
        // F2 on a row of the lottery view: no code.
        f.rrb2->click();
        f.xbr->setText(f.cLoteriar->text());
        f.bsSkinButton1->click();
        f.Tabla->setSelectedRow(0);
        boxes.clear();
        f.TablaKeyDown(Qt::Key_F2);
        EXPECT_EQ(boxes.last(), gvb::rep::kSeleccioneCodigo);
    });
    f.ShowModal();
    EXPECT_FALSE(drive.pending());
}

// ---- the lower levels ---------------------------------------------------------------------------------

TEST_F(PlayAnalysis, SubLevelStatements) {
    gvb::sales::play::SubLevelQuery q;
    q.from = kPlayFrom;
    q.to = kPlayTo;
    q.view = 2;
    q.receiver = "R1";
    const QString view2 = play::subLevelStatement(*data, q);
    EXPECT_TRUE(view2.endsWith(" and cod_padre='R1' and cod_agencia='R1' group by cod_Loteria order by util")) << view2.toStdString();
    runs(view2);
    q.view = 3;
    q.all = true;
    q.receiver.clear();
    q.oper = "OPER";
    q.operatorLevel = true;
    const QString ops = play::subLevelStatement(*data, q);
    EXPECT_TRUE(ops.startsWith("select lote_operadora(cod_loteria) as age,lote_producto(cod_loteria) as nom,"));
    EXPECT_TRUE(ops.endsWith(" and niv_ban='1' and lote_operadora(cod_loteria)='OPER' group by nom order by util"));
    q.operatorLevel = false;
    q.sorte = "PROD";
    const QString products = play::subLevelStatement(*data, q);
    EXPECT_TRUE(products.startsWith("select lote_producto(cod_loteria) as age,cod_loteria as nom,"));
    EXPECT_TRUE(products.endsWith(" and niv_ban='1' and lote_producto(cod_loteria)='PROD' group by nom order by util"));
    runs(ops);
    runs(products);
}

TEST_F(PlayAnalysis, SubLevelDrills) {
    auto& f = gvb::ui::single<TfrmAnaRec>();
    QPointer<TForm> level;
    FormDriver drive;
    drive.when("TfrmAnaRec", [&](TForm&) {
        prepare(f);
        f.bsSkinButton1->click();
        // From view 1: the children of the row's sub-bank.
        FormDriver inner;
        inner.when("TfrmAnaRec2", [&](TForm& l) {
            level = &l;
            auto& f2 = static_cast<TfrmAnaRec2&>(l);
            EXPECT_EQ(f2.rece->text().left(3), "R1 ");
            EXPECT_FALSE(f2.rrb1->isEnabled());
            EXPECT_EQ(column(*f2.Tabla, "codigo"), QStringList{"R11"});
            // F4 on its view-1 row: the months of R11 in mode R.
            f2.Tabla->setSelectedRow(0);
            FormDriver months;
            months.when("TfrmApormeses", [&](TForm& m) {
                auto& mf = static_cast<TfrmApormeses&>(m);
                EXPECT_EQ(mf.validar->text(), "R");
                EXPECT_EQ(mf.codigo->text(), "R11");
                EXPECT_EQ(mf.Tabla->RowCount(), 1);
            });
            f2.TablaKeyDown(Qt::Key_F4);
            EXPECT_FALSE(months.pending());
            // The level's workbook: every column, under its own title.
            const QString file = folder.filePath("nivel.xlsx");
            boxes.fileAnswers.push_back(file);
            f2.BitBtn1->click();
            const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
            ASSERT_NE(sheet.cell(2, 12), nullptr);
            EXPECT_EQ(sheet.cell(2, 1)->text, "R11");
        });
        f.TablaCellDblClick(rowOf(*f.Tabla, "codigo", "R1"));
        EXPECT_FALSE(inner.pending());
        // Each level is freed once it closes.
        EXPECT_TRUE(level.isNull());
        // From view 2 of the main form: the row's code cell is empty, so the level's text begins with a blank.
        f.rrb2->click();
        f.xbr->setText(f.cLoteriar->text());
        f.bsSkinButton1->click();
        inner.when("TfrmAnaRec2", [&](TForm& l) {
            auto& f2 = static_cast<TfrmAnaRec2&>(l);
            EXPECT_TRUE(f2.rece->text().startsWith(" ")) << f2.rece->text().toStdString();
            EXPECT_TRUE(f2.rrb2->isChecked());
        });
        f.TablaCellDblClick(0);
        EXPECT_FALSE(inner.pending());
    });
    f.ShowModal();
    EXPECT_FALSE(drive.pending());
}

TEST_F(PlayAnalysis, SubLevelLotteryMonthsAndProductPrint) {
    // A level by lottery of R1 (as a drill from another level hands it), F4 on TRIPLE A.
    gvb::rep::PlayLevelInput in;
    in.receiverText = "R1 uno";
    in.lotteryChoice = play::kTodas;
    in.fecha = kPlayFrom;
    in.fecha2 = kPlayTo;
    in.view = 2;
    // View 2 asks for rows whose parent is their own code: the fixture has none.
    FormDriver drive;
    drive.when("TfrmAnaRec2", [&](TForm& l) {
        auto& f2 = static_cast<TfrmAnaRec2&>(l);
        EXPECT_EQ(f2.Tabla->RowCount(), 0);
        EXPECT_EQ(boxes.last(), gvb::rep::kNoExistenDatos);
        // Its months of a lottery: that lottery's rows of the level's sub-bank.
        f2.Tabla->AddRow();
        f2.Tabla->Cells("banca", 0) = QString("TRIPLE A");
        f2.Tabla->setSelectedRow(0);
        FormDriver months;
        months.when("TfrmApormeses", [&](TForm& m) {
            auto& mf = static_cast<TfrmApormeses&>(m);
            EXPECT_EQ(mf.validar->text(), "L");
            EXPECT_EQ(mf.selector->text(), "R1");
            EXPECT_EQ(mf.codigo->text(), "TRIPLE A");
            ASSERT_EQ(mf.Tabla->RowCount(), 1);
            const QString expected = QString::fromStdString(scalar(
                "SELECT SUM(utilidad) FROM historico_ganancias_rec WHERE cod_agencia = 'R1' AND cod_loteria = 'TRIPLE A' "
                "AND YEAR(fecha) = 2026"));
            EXPECT_EQ(mf.Tabla->Cells("utilidad", 0).AsDecimal(), *gvb::Decimal::parse(expected.toStdString()));
        });
        f2.TablaKeyDown(Qt::Key_F4);
        EXPECT_FALSE(months.pending());
    });
    gvb::rep::openLevel<TfrmAnaRec2>(nullptr, [&](TfrmAnaRec2& f) { f.setInput(in); });
    EXPECT_FALSE(drive.pending());
    // The operator level of every sub-bank: after it, Imprimir prints the product level.
    const QString oper = QString::fromStdString(scalar("SELECT lote_operadora('TRIPLE A')"));
    const QString prod = QString::fromStdString(scalar("SELECT lote_producto('TRIPLE A')"));
    in.receiverText = gvb::scope::kAllReceivers;
    in.view = 3;
    in.level = "0";
    in.operatorCode = oper;
    gvb::report::PrintRecorder printed;
    drive.when("TfrmAnaRec2", [&](TForm& l) {
        auto& f2 = static_cast<TfrmAnaRec2&>(l);
        EXPECT_EQ(f2.Tabla->Columns("codigo").header(), "Operadora");
        EXPECT_EQ(f2.marca->text(), "1");
        f2.sorte->setText(prod);
        f2.cmdReporte->click();
        EXPECT_EQ(f2.Tabla->Columns("codigo").header(), "Producto");
        ASSERT_EQ(printed.jobs.size(), 1u);
        const QString text = printed.last().document.lines().join("\n");
        EXPECT_TRUE(text.contains("Analisis Jug. x Receptores Sub_niveles"));
        EXPECT_TRUE(text.contains("TRIPLE A")) << text.toStdString();
    });
    in.product = prod;
    gvb::rep::openLevel<TfrmAnaRec2>(nullptr, [&](TfrmAnaRec2& f) { f.setInput(in); });
    EXPECT_FALSE(drive.pending());
}

// ---- the agency analysis --------------------------------------------------------------------------------

TEST_F(PlayAnalysis, AgencyViewFollowsTheConsole) {
    auto& f = gvb::ui::single<TfrmAnaAge>();
    GoldenFile golden("sales", "anaage");
    gvb::report::PrintRecorder printed;
    FormDriver drive;
    drive.when("TfrmAnaAge", [&](TForm&) {
        prepare(f);
        f.bsSkinButton1->click();
        QStringList codes = column(*f.Tabla, "codigo");
        codes.sort();
        EXPECT_EQ(codes, (QStringList{"A1", "A11", "A111", "A1111", "A2"}));
        golden.line("agency view, head bank");
        golden.grid(*f.Tabla);
        for (QLabel* x : {f.x1, f.x2, f.x3, f.x4, f.x5}) golden.label(x->objectName(), x->text());
        f.cmdReporte->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        golden.document(printed.last().document);
        // The lottery view: every lottery, the combo back on "Todas".
        f.cLoteriaa->setCurrentIndex(f.cLoteriaa->findText("TRIPLE A"));
        f.rrb2->click();
        EXPECT_EQ(f.cLoteriaa->currentText(), "Todas");
        EXPECT_FALSE(f.cLoteriaa->isEnabled());
        f.bsSkinButton1->click();
        golden.line("lottery view, head bank, every agency");
        golden.grid(*f.Tabla);
        for (QLabel* x : {f.x1, f.x2, f.x3, f.x4, f.x5}) golden.label(x->objectName(), x->text());
        const QString file = folder.filePath("anaage.xlsx");
        boxes.fileAnswers.push_back(file);
        f.BitBtn1->click();
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        ASSERT_NE(sheet.cell(1, 13), nullptr);
        EXPECT_EQ(sheet.cell(1, 3)->text, "Loteria");
    });
    f.ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_TRUE(golden.matches());
}

TEST_F(PlayAnalysis, AgencyAnalysisScopes) {
    auto utilOf = [&](const std::string& where) {
        return *gvb::Decimal::parse(scalar("SELECT IFNULL(SUM(utilidad),0) FROM historico_ganancias WHERE fecha BETWEEN "
                                           "'2026-12-10' AND '2026-12-13' AND " + where));
    };
    auto lotteryViewTotal = [&](TfrmAnaAge& f, const QString& receiver, const QString& agency) {
        f.rrb2->click();
        f.cLoteriar->setText(receiver);
        f.xbr->setText(receiver);
        f.cLoteria->setText(agency);
        f.bsSkinButton1->click();
        return f.Tabla->SumDecimal("utilidad");
    };
    {
        auto& f = gvb::ui::single<TfrmAnaAge>();
            FormDriver drive;
        drive.when("TfrmAnaAge", [&](TForm&) {
        prepare(f);
            EXPECT_EQ(lotteryViewTotal(f, "Todos ", "A1 uno"), utilOf("cod_agencia = 'A1'"));
            // A sub-bank only: every agency at the head bank.
            EXPECT_EQ(lotteryViewTotal(f, "R11 once", "Todas "), utilOf("1"));
            // F2 in the lottery view: no code.
            f.Tabla->setSelectedRow(0);
            f.TablaKeyDown(Qt::Key_F2);
            EXPECT_EQ(boxes.last(), gvb::rep::kSeleccioneCodigo);
            // The double click shows the display form with its inputs.
            FormDriver inner;
            inner.when("TfrmAnaAge2", [&](TForm& t) {
                auto& a2 = static_cast<TfrmAnaAge2&>(t);
                EXPECT_EQ(a2.lote->text(), f.Tabla->text("banca", 0));
                EXPECT_EQ(a2.f1->text(), gvb::rep::shortDate(kPlayFrom));
                EXPECT_TRUE(a2.rrb2->isChecked());
                EXPECT_TRUE(a2.RB1->isChecked());
                EXPECT_EQ(a2.Tabla->RowCount(), 0);
            });
            f.TablaCellDblClick(0);
            EXPECT_FALSE(inner.pending());
            // F4 on a lottery: the agencies' months of that lottery.
            FormDriver months;
            months.when("TfrmApormeses", [&](TForm& m) {
                auto& mf = static_cast<TfrmApormeses&>(m);
                EXPECT_EQ(mf.Caption(), play::kMesesAgencia);
                EXPECT_EQ(mf.validar->text(), "L");
                EXPECT_EQ(mf.Tabla->RowCount(), 1);
            });
            f.TablaKeyDown(Qt::Key_F4);
            EXPECT_FALSE(months.pending());
            // In the agency view a double click opens nothing.
            f.rrb1->click();
            f.bsSkinButton1->click();
            f.TablaCellDblClick(0);
        });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // A sub-bank console: its own sub-tree, in both views.
    console(kSubBank);
    auto& f = gvb::ui::single<TfrmAnaAge>();
    FormDriver drive;
    drive.when("TfrmAnaAge", [&](TForm&) {
        prepare(f);
        f.bsSkinButton1->click();
        QStringList codes = column(*f.Tabla, "codigo");
        codes.sort();
        EXPECT_EQ(codes, (QStringList{"A11", "A111", "A1111"}));
        EXPECT_EQ(lotteryViewTotal(f, "R11 ", "Todas "),
                  utilOf("cod_agencia IN ('A11','A111','A1111')"));
        // Its agency months run on the agencies' history with the console's sub-tree.
        f.rrb1->click();
        f.bsSkinButton1->click();
        f.Tabla->setSelectedRow(rowOf(*f.Tabla, "codigo", "A11"));
        FormDriver months;
        months.when("TfrmApormeses", [&](TForm& m) {
            auto& mf = static_cast<TfrmApormeses&>(m);
            EXPECT_EQ(mf.codigo->text(), "A11");
            EXPECT_EQ(mf.Tabla->RowCount(), 1);
        });
        f.TablaKeyDown(Qt::Key_F4);
        EXPECT_FALSE(months.pending());
    });
    f.ShowModal();
    EXPECT_FALSE(drive.pending());
}

}  // namespace
