// The general report of payments, sends and various charges: a table of filter choices and the rows
// they list, the grid with its colours, "D.F." and total (golden file), the search with hostile texts,
// the print of the last statement run (golden file), the sub-banks' report by level, a lost server and
// the export read back.
#include "accounts/RGCVPE.h"
#include "core/ListPicker.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "tests/accounts/SheetFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <functional>

using namespace gvb::test;

namespace {

// Besides the accounts fixture's movements (all entered today at 10:00 by "caja" of the head office:
// payments of A1 on the 12th, A2 on the 13th, A11 today; a charge of A111 on the 13th; for sub-banks
// payments of R1 on the 13th and R2 today and a charge of R11 today):
//   charges of A1 for tomorrow entered today at 11:00 ("50% _x"), of A2 on the 10th entered that day
//   ("it's a\b"), of A2 on the 13th entered today at 11:30 ("axb"); a payment of A11 today entered by
//   the sub-bank R11; a charge of R111 for the 12th entered today at 11:00 by the head office.
class Rgcvpe : public SheetDb {
protected:
    void seed() override {
        SheetDb::seed();
        exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) VALUES "
             "('A1', '2026-12-15', '2026-12-14 11:00:00', '0001', 'red', 10, 5.00, '50% _x'), "
             "('A2', '2026-12-10', '2026-12-10 09:00:00', '0001', 'red', 10, -7.25, 'it''s a\\\\b'), "
             "('A2', '2026-12-13', '2026-12-14 11:30:00', '0001', 'red', 10, 1.00, 'axb')");
        exec("INSERT INTO pagos_envios (cod_agencia, fecha, fecha_car, banca, usuario, monto, desc_pago, tipo, cuenta, "
             "nro_documento) VALUES ('A11', '2026-12-14', '2026-12-14 12:00:00', 'R11', 'redr', 30.00, 'sub', '0', 0, '')");
        exec("INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) VALUES "
             "('R111', '2026-12-12', '2026-12-14 11:00:00', '0001', 'red', 10, 4.00, 'nivel tres')");
    }
    template <typename F>
    void run(const std::function<void(F&, FormDriver&)>& script) {
        FormDriver drive;
        drive.when(QString::fromLatin1(F::staticMetaObject.className()), [&](TForm& f) { script(static_cast<F&>(f), drive); });
        gvb::ui::single<F>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static void range(TfrmRGCVPE& f, int from, int to) {
        f.fecha->setDate(QDate(2026, 12, from));
        f.fecha2->setDate(QDate(2026, 12, to));
    }
    // "code:description" of every row.
    static QStringList listed(TfrmRGCVPE& f) {
        QStringList out;
        for (int r = 0; r < f.Tabla->RowCount(); ++r) out << f.Tabla->text("cod_agencia", r) + ":" + f.Tabla->text("desc_pago", r);
        return out;
    }
};

}  // namespace

// The agencies' statement for each filter: "code:description" of its rows, in their order.
TEST_F(Rgcvpe, AgencyStatementListsTheMovementsOfItsFilter) {
    console(kHeadOffice);
    using M = TfrmRGCVPE::Movements;
    struct Case {
        const char* what;
        int from, to;
        M movements;
        bool businessDay;
        QString group, user, bank;
        QStringList rows;
    };
    const Case cases[] = {
        {"entered today",
         14,
         14,
         M::Both,
         false,
         "Todos",
         "Todos",
         "0001",
         {"A1:pago", "A2:pago", "A11:pago", "A111:ajuste", "A1:50% _x", "A2:axb"}},
        {"business day today", 14, 14, M::Both, true, "Todos", "Todos", "0001", {"A11:pago"}},
        // Two days late: in the 12th by business day, out of it by entry date.
        {"business days 12-13",
         12,
         13,
         M::Both,
         true,
         "Todos",
         "Todos",
         "0001",
         {"A1:pago", "A2:pago", "A111:ajuste", "A2:axb"}},
        {"entered 12-13", 12, 13, M::Both, false, "Todos", "Todos", "0001", {}},
        {"payments only", 10, 14, M::Payments, false, "Todos", "Todos", "0001", {"A1:pago", "A2:pago", "A11:pago"}},
        {"charges only",
         10,
         14,
         M::Charges,
         false,
         "Todos",
         "Todos",
         "0001",
         {"A2:it's a\\b", "A111:ajuste", "A1:50% _x", "A2:axb"}},
        {"group 01",
         10,
         14,
         M::Both,
         false,
         "01",
         "Todos",
         "0001",
         {"A2:it's a\\b", "A1:pago", "A2:pago", "A1:50% _x", "A2:axb"}},
        {"user red", 10, 14, M::Both, false, "Todos", "RED", "0001", {"A2:it's a\\b", "A1:50% _x", "A2:axb"}},
        // The bank that entered them, not the agency's owner.
        {"entered by R11", 10, 14, M::Both, false, "Todos", "Todos", "R11", {"A11:sub"}},
    };
    for (const Case& c : cases) {
        TfrmRGCVPE::Filter f;
        f.movements = c.movements;
        f.from = QDate(2026, 12, c.from);
        f.to = QDate(2026, 12, c.to);
        f.businessDay = c.businessDay;
        f.bank = c.bank;
        f.group = c.group;
        f.user = c.user;
        QStringList listed;
        for (const auto& row : rows(TfrmRGCVPE::statement(*data, f).toStdString()))
            listed << QString::fromStdString(row[0] + ":" + row[5]);
        EXPECT_EQ(listed, c.rows) << c.what;
    }
}

// The report's choices make its filter, and "Procesar" lists the filter's rows.
TEST_F(Rgcvpe, AgencyChoicesMakeTheFilterAndTheRowsItLists) {
    console(kHeadOffice);
    run<TfrmRGCVPE_A>([&](TfrmRGCVPE_A& f, FormDriver&) {
        EXPECT_EQ(f.Tabla->RowCount(), 0);   // nothing until "Procesar"
        EXPECT_EQ(f.xbr->text(), "0001 ");
        EXPECT_TRUE(f.rb1->isChecked() && f.rf1->isChecked());
        const TfrmRGCVPE::Filter shown = f.filter(false);
        EXPECT_EQ(shown.movements, TfrmRGCVPE::Movements::Both);
        EXPECT_EQ(shown.bank, "0001");
        EXPECT_EQ(shown.user, "Todos");
        range(f, 10, 14);
        f.rb3->setChecked(true);
        f.rf2->setChecked(true);
        f.cGrupo->setCode("01");
        f.cUsuario->setCurrentIndex(f.cUsuario->findText("RED"));
        f.cLoteriar->setText("R11 NORTE CENTRO");
        const TfrmRGCVPE::Filter chosen = f.filter(false);
        EXPECT_EQ(chosen.kind, TfrmRGCVPE::Kind::Agencies);
        EXPECT_EQ(chosen.movements, TfrmRGCVPE::Movements::Charges);
        EXPECT_EQ(chosen.from, QDate(2026, 12, 10));
        EXPECT_EQ(chosen.to, QDate(2026, 12, 14));
        EXPECT_TRUE(chosen.businessDay);
        EXPECT_EQ(chosen.bank, "R11");
        EXPECT_EQ(chosen.group, "01");
        EXPECT_EQ(chosen.user, "RED");
        EXPECT_FALSE(chosen.search);
        f.textoBuscado->setText("x");
        EXPECT_EQ(f.filter(true).search, "x");
        // Back to every movement the head office entered: the grid lists the statement's rows.
        f.rb1->setChecked(true);
        f.rf1->setChecked(true);
        f.cGrupo->setCode("01");
        f.cUsuario->setCurrentIndex(0);
        f.cLoteriar->setText("0001 ");
        f.cmdProcesar->click();
        EXPECT_EQ(listed(f), (QStringList{"A2:it's a\\b", "A1:pago", "A2:pago", "A1:50% _x", "A2:axb"}));
        EXPECT_TRUE(boxes.texts().isEmpty());
    });
}

TEST_F(Rgcvpe, GridColoursDaysAfterTheBusinessDayAndTotal) {
    console(kHeadOffice);
    GoldenFile golden("accounts", "rgcvpe");
    run<TfrmRGCVPE_A>([&](TfrmRGCVPE_A& f, FormDriver&) {
        range(f, 10, 14);
        f.cmdProcesar->click();
        golden.grid(*f.Tabla);
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            golden.line(QString("colours %1 | Id %2 | Monto %3")
                            .arg(r + 1)
                            .arg(f.Tabla->Cells("id", r).color().name(), f.Tabla->Cells("monto", r).color().name()));
        golden.label("xn", f.xn->text());
        const auto row = [&](const QString& desc) {
            for (int r = 0; r < f.Tabla->RowCount(); ++r)
                if (f.Tabla->text("desc_pago", r) == desc) return r;
            return -1;
        };
        const int payment = row("pago"), ahead = row("50% _x"), late = row("axb"), negative = row("it's a\\b");
        EXPECT_EQ(f.Tabla->Cells("id", payment).color(), QColor(240, 202, 166));
        EXPECT_EQ(f.Tabla->Cells("id", ahead).color(), QColor(0, 128, 0));
        EXPECT_EQ(f.Tabla->Cells("monto", negative).color(), QColor(255, 0, 0));
        EXPECT_NE(f.Tabla->Cells("monto", ahead).color(), QColor(255, 0, 0));
        EXPECT_EQ(f.Tabla->text("dias", negative), "0");
        EXPECT_EQ(f.Tabla->text("dias", late), "1");
        EXPECT_EQ(f.Tabla->text("dias", payment), "2");   // A1's payment of the 12th entered on the 14th
        EXPECT_EQ(f.Tabla->text("dias", ahead), "-1");
        EXPECT_EQ(f.xn->text(), "261.25");
    });
    EXPECT_TRUE(golden.matches());
}

TEST_F(Rgcvpe, SearchKeepsItsTextAndTakesEveryCharacterLiterally) {
    console(kHeadOffice);
    run<TfrmRGCVPE_A>([&](TfrmRGCVPE_A& f, FormDriver&) {
        range(f, 10, 14);
        const struct {
            QString text;
            QStringList rows;
        } cases[] = {
            {"%", {"A1:50% _x"}},
            {"_", {"A1:50% _x"}},
            {"'", {"A2:it's a\\b"}},
            {"\\", {"A2:it's a\\b"}},
            {"X", {"A1:50% _x", "A2:axb"}},
            {"", {"A2:it's a\\b", "A1:pago", "A2:pago", "A11:pago", "A111:ajuste", "A1:50% _x", "A2:axb"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            f.textoBuscado->setText(c.text);
            f.busco->click();
            EXPECT_EQ(listed(f), c.rows);
            EXPECT_EQ(f.textoBuscado->text(), c.text);
        }
        f.textoBuscado->setText("axb");
        f.muestro->click();
        EXPECT_EQ(f.textoBuscado->text(), "");
        EXPECT_EQ(f.Tabla->RowCount(), 7);
        f.textoBuscado->setText("axb");
        f.cmdProcesar->click();
        EXPECT_EQ(f.textoBuscado->text(), "");
        EXPECT_EQ(f.Tabla->RowCount(), 7);
    });
}

TEST_F(Rgcvpe, PrintRunsTheLastStatementAgain) {
    console(kHeadOffice);
    gvb::report::PrintRecorder printed;
    GoldenFile golden("accounts", "rgcvpe_print");
    run<TfrmRGCVPE_A>([&](TfrmRGCVPE_A& f, FormDriver&) {
        // Nothing run yet: nothing to print.
        boxes.clear();
        f.cmdReporte->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        EXPECT_TRUE(printed.jobs.empty());
        range(f, 10, 14);
        f.rb3->setChecked(true);
        f.cmdProcesar->click();
        // The screen changes, the print keeps to the statement run.
        f.rb2->setChecked(true);
        range(f, 1, 2);
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    const auto& doc = printed.last().document;
    EXPECT_EQ(doc.title, "Reporte Gral Cargos Varios / Pagos y Envios Agencia");
    const QRegularExpression time(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
    for (QString l : doc.lines()) golden.line("print | " + l.replace(time, QStringLiteral("hh:mm:ss")));
    EXPECT_TRUE(golden.matches());
}

TEST_F(Rgcvpe, SubBankReportFillsOnShowAndFiltersByLevel) {
    console(kHeadOffice);
    run<TfrmRGCVPE_R>([&](TfrmRGCVPE_R& f, FormDriver&) {
        EXPECT_EQ(f.cGrupo, nullptr);
        EXPECT_EQ(f.xnivel->currentText(), "Todos");
        EXPECT_EQ(listed(f), (QStringList{"R1:pago", "R2:envio", "R11:nota", "R111:nivel tres"}));
        EXPECT_EQ(f.xn->text(), "209.00");
        const struct {
            QString level;
            QStringList rows;
        } cases[] = {{"1", {"R1:pago", "R2:envio"}}, {"2", {"R11:nota"}}, {"3", {"R111:nivel tres"}}, {"4", {}}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.level.toStdString());
            f.xnivel->setCurrentIndex(f.xnivel->findText(c.level));
            f.cmdProcesar->click();
            EXPECT_EQ(listed(f), c.rows);
        }
        // Business day: R111's charge of the 12th leaves today's range.
        f.xnivel->setCurrentIndex(0);
        f.rf2->setChecked(true);
        f.cmdProcesar->click();
        EXPECT_EQ(listed(f), (QStringList{"R2:envio", "R11:nota"}));
        boxes.fileAnswers.push_back(QDir::current().filePath("Gral CarVar PagEnvio Receptor 14-12-2026.xlsx"));
        f.BitBtn1->click();
    });
    const QString file = QDir::current().filePath("Gral CarVar PagEnvio Receptor 14-12-2026.xlsx");
    ASSERT_TRUE(QFile::exists(file));
    const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    EXPECT_EQ(sheet.used.rows(), 3u);
    for (std::uint32_t r = 2; r <= 3; ++r)
        for (std::uint32_t c : {2u, 3u}) {
            ASSERT_TRUE(sheet.cell(r, c));
            EXPECT_EQ(sheet.cell(r, c)->kind, gvb::xlsx::CellKind::Text) << r << "," << c;
        }
    EXPECT_EQ(sheet.cell(2, 2)->display(), "R2");
    EXPECT_EQ(sheet.cell(2, 5)->display(), "-75");
}

TEST_F(Rgcvpe, ALostServerIsNotAnEmptyReport) {
    console(kHeadOffice);
    run<TfrmRGCVPE_A>([&](TfrmRGCVPE_A& f, FormDriver&) {
        boxes.clear();
        FormDriver drive;
        killConnection(data->Loteria);
        auto params = db().consoleParams();
        params.port = 1;
        data->setConnectParams(params);
        f.cmdProcesar->click();
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmNo_conexion"});
        EXPECT_FALSE(boxes.texts().contains("No existen Datos!!!"));
    });
}
