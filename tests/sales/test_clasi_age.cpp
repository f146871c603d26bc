// The classification of agencies (TfrmClasiAge) over the reports fixture's closed days: the call the
// first "Procesar" makes on each console and the picker's rows, the earliest-date refusal, the week
// cells coloured by their exact label, what empties the grid, the print right after a listing, the
// systems list, and the workbook without the check column.
#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "reports/ExcelExport.h"
#include "sales/ClasiAge.h"
#include "tests/sales/VentasFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include "tests/support/Printers.h"

using namespace gvb::test;

namespace {

class ClasiAge : public VentasDb {
protected:
    TfrmClasiAge& form() { return gvb::ui::single<TfrmClasiAge>(); }
    QString sent() const { return data->Query1->SQL.Text(); }
    void withForm(const std::function<void(TfrmClasiAge&)>& script) {
        FormDriver drive;
        drive.when("TfrmClasiAge", [&](TForm&) { script(form()); });
        form().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static QStringList items(QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
    // The last week's gross sales of an agency up to the business date.
    gvb::Decimal lastWeek(const std::string& agency) {
        return *gvb::Decimal::parse(scalar("SELECT IFNULL(SUM(vb), 0) FROM historico_pendiente WHERE cod_agencia = " +
                                           q(agency) + " AND fecha BETWEEN '2026-12-08' AND '2026-12-14'"));
    }
    void thresholds(const std::vector<std::string>& t) {
        for (std::size_t i = 0; i < t.size(); ++i)
            exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('clasifica_umbral_" + std::to_string(i + 1) + "', " +
                 q(t[i]) + ")");
    }
    static int rowOf(gvb::ui::Grid& g, const QString& code) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text("cod", r) == code) return r;
        return -1;
    }
};

TEST_F(ClasiAge, FirstProcessingSendsTheConsolesOwnCodeAndThePickerOffersNoExtraRowAtTheHeadBank) {
    for (const auto& who : {kHeadOffice, kSubBank}) {
        console(who);
        const QString bank = QString::fromLatin1(who.bank), user = QString::fromLatin1(who.login);
        withForm([&](TfrmClasiAge& f) {
            EXPECT_EQ(f.cLoteriar->text(), bank + " ");
            EXPECT_EQ(f.xbr->text(), bank + " ");
            EXPECT_EQ(items(*f.xsistema), (QStringList{"TODOS", "1.LOTERIAS"}));
            EXPECT_EQ(f.cGrupo->itemText(0), "Todos");
            f.bsSkinButton1->click();
            EXPECT_EQ(sent(), "CALL bl_age_clasifica('20261214','TODOS','" + bank + "','Todos','Todas','" + user + "','" +
                                  bank + "','" + QString::fromStdString(tokenOf(who.bank)) + "')");
            EXPECT_GT(f.Tabla->RowCount(), 0);
            EXPECT_EQ(f.filas->text(), QString::number(f.Tabla->RowCount()));
            // The picker's extra row: none at the head bank, the console's own code at a sub-bank.
            FormDriver picker;
            f.xbrClick();
            ASSERT_EQ(picker.openings.size(), 1u);
            EXPECT_EQ(picker.openings[0].controls.value("xtodo"), who.bank == std::string("0001") ? "" : "R11");
        });
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

TEST_F(ClasiAge, WeeksAreColouredByTheirExactLabel) {
    // The last week of two agencies made "Medias" and "Buenas" by the thresholds.
    const gvb::Decimal a1 = lastWeek("A1"), a2 = lastWeek("A2");
    ASSERT_NE(a1, a2);
    const gvb::Decimal low = std::min(a1, a2), high = std::max(a1, a2);
    thresholds({"0.01", low.toString(2), high.toString(2), "99999999"});
    console(kHeadOffice);
    withForm([&](TfrmClasiAge& f) {
        f.bsSkinButton1->click();
        const int lowRow = rowOf(*f.Tabla, a1 < a2 ? "A1" : "A2"), highRow = rowOf(*f.Tabla, a1 < a2 ? "A2" : "A1");
        ASSERT_GE(lowRow, 0);
        ASSERT_GE(highRow, 0);
        EXPECT_EQ(f.Tabla->text("4sem", lowRow), "Medias");
        EXPECT_EQ(f.Tabla->Cells("4sem", lowRow).color(), QColor(0, 128, 128));
        EXPECT_EQ(f.Tabla->text("4sem", highRow), "Buenas");
        EXPECT_EQ(f.Tabla->Cells("4sem", highRow).color(), QColor(128, 128, 0));
    });
    struct Case {
        const char* label;
        std::optional<QColor> colour;
    };
    const Case cases[] = {{"Cero Venta", QColor(255, 255, 255)}, {"Muy Bajas", QColor(255, 0, 0)},
                          {"Bajas", QColor(255, 0, 255)},        {"Medias", QColor(0, 128, 128)},
                          {"Buenas", QColor(128, 128, 0)},       {"Muy Buenas", QColor(0, 255, 0)},
                          {"medias", std::nullopt},              {"Medias ", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(TfrmClasiAge::labelColour(c.label), c.colour) << c.label;
}

TEST_F(ClasiAge, ChangesEmptyTheGridAndAnEarlyDateCallsNothing) {
    console(kHeadOffice);
    withForm([&](TfrmClasiAge& f) {
        const std::vector<std::pair<const char*, std::function<void()>>> changes = {
            {"system", [&] { f.xsistema->setCurrentIndex(1); }},
            {"date", [&] { f.fecha->setDate(QDate(2026, 12, 13)); }},
            {"radio", [&] { f.vm2->click(); }},
        };
        for (const auto& [what, change] : changes) {
            f.bsSkinButton1->click();
            ASSERT_GT(f.Tabla->RowCount(), 0) << what;
            ASSERT_NE(f.filas->text(), "0") << what;
            change();
            EXPECT_EQ(f.Tabla->RowCount(), 0) << what;
            EXPECT_EQ(f.filas->text(), "0") << what;
        }
        // A date before the user's earliest one: the message, no call, the rows as they were.
        f.bsSkinButton1->click();
        const int listed = f.Tabla->RowCount();
        const QString before = sent();
        {
            const QSignalBlocker quiet(f.fecha);
            f.fecha->setDate(QDate(2026, 11, 30));
        }
        f.bsSkinButton1->click();
        EXPECT_EQ(boxes.texts(), QStringList{"No puede Consultar Fechas menores a : 01/12/2026"});
        EXPECT_EQ(sent(), before);
        EXPECT_EQ(f.Tabla->RowCount(), listed);
        boxes.clear();
    });
}

TEST_F(ClasiAge, PrintRightAfterAListingShowsTheSameRowsAndEmptiesTheGrid) {
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist) VALUES (2, 'FIJO', '0001', 1), "
         "(30, 'Sistema z', '0001', 1), (31, 'CONCEPTO', '0001', 0)");
    GoldenFile golden("sales", "clasi_age");
    gvb::report::PrintRecorder prints;
    console(kHeadOffice);
    withForm([&](TfrmClasiAge& f) {
        EXPECT_EQ(items(*f.xsistema), (QStringList{"TODOS", "1.LOTERIAS", "30.SISTEMA Z"}));
        f.bsSkinButton1->click();
        golden.grid(*f.Tabla);
        golden.label("filas", f.filas->text());
        const int listed = f.Tabla->RowCount();

        // The workbook: the shown columns only.
        QTemporaryDir dir;
        const QString file = dir.filePath("clasifica.xlsx");
        gvb::xl::setOpenHook([](const QString&) {});
        auto restore = qScopeGuard([] { gvb::xl::setOpenHook({}); });
        boxes.fileAnswers.push_back(file);
        f.BitBtn1->click();
        boxes.clear();
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        ASSERT_NE(sheet.cell(1, 9), nullptr);
        EXPECT_EQ(sheet.cell(1, 9)->text, "Status");
        EXPECT_EQ(sheet.cell(1, 10), nullptr);
        EXPECT_EQ(sheet.cell(2, 10), nullptr);
        EXPECT_EQ(sheet.cell(2, 2)->text, f.Tabla->text("cod", 0).toStdString());

        f.cmdReporte->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.filas->text(), "0");
        ASSERT_EQ(prints.jobs.size(), 1u);
        golden.document(prints.last().document);
        EXPECT_TRUE(prints.last().document.lines().join("\n").contains(
            QRegularExpression("Registros : +" + QString::number(listed) + "\\b")));
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(golden.matches());
}

}  // namespace
