// Prizes by date: the grid and its counters for the fixture's range (a golden file), the lottery
// list at every opening, which changes empty the grid, the pickers, the sub-bank console's call and a
// forged code refused by the server, the ticket detail of a line, the workbook, and the refusals
// before any call.
#include "core/ListPicker.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/base/XlsxReader.h"
#include "prizes/RPRece2111.h"
#include "prizes/RPTPremios.h"
#include "tests/prizes/PremiosRows.h"
#include "tests/prizes/PrizeFormsFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

using namespace gvb::test;

namespace {

class RptPremios : public PrizeFormsDb {
protected:
    void SetUp() override {
        PrizeFormsDb::SetUp();
        if (HasFatalFailure()) return;
        exec(premiosRowsInsert());
    }
    static TfrmRPTPremios& form() { return gvb::ui::single<TfrmRPTPremios>(); }
    void run(const std::function<void(TfrmRPTPremios&)>& script) {
        FormDriver drive;
        drive.when("TfrmRPTPremios", [&](TForm& f) { script(static_cast<TfrmRPTPremios&>(f)); });
        form().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // "Procesar" over 10/12/2026 to the business date.
    static void process(TfrmRPTPremios& f) {
        f.fecha->setDate(QDate(2026, 12, 10));
        f.cmdProcesar->click();
    }
    static void choose(TForm& picker, const QString& code) {
        auto& p = static_cast<gvb::ListPicker&>(picker);
        for (int r = 0; r < p.Tabla->RowCount(); ++r)
            if (p.Tabla->text(0, r) == code) return p.Elegir(r);
        ADD_FAILURE() << "the picker has no row " << code.toStdString();
    }
    static QStringList column(gvb::ui::Grid& g, const QString& name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(name, r);
        return out;
    }
    static void expectCleared(TfrmRPTPremios& f, const char* what) {
        EXPECT_EQ(f.Tabla->RowCount(), 0) << what;
        EXPECT_EQ(f.ticketsProcesados->text(), "0") << what;
        EXPECT_EQ(f.totalTickets->text(), "0") << what;
        EXPECT_EQ(f.xn->text(), "") << what;
    }
};

TEST_F(RptPremios, GridAndCountersOfTheRange) {
    console(kHeadOffice);
    GoldenFile golden("prizes", "rptpremios");
    QStringList counted;
    run([&](TfrmRPTPremios& f) {
        EXPECT_EQ(f.cLotia->text(), "TODOS ");
        EXPECT_EQ(f.cCodAgencia->text(), "TODAS ");
        EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
        f.afterRow = [&](int) { counted << f.ticketsProcesados->text() + "/" + f.totalTickets->text(); };
        process(f);
        f.afterRow = nullptr;
        golden.grid(*f.Tabla);
        golden.label("totalTickets", f.totalTickets->text());
        golden.label("ticketsProcesados", f.ticketsProcesados->text());
        golden.label("xn", f.xn->text());
        EXPECT_EQ(f.xn->text(), "3,350.50");
        EXPECT_EQ(f.ticketsProcesados->text(), "8");
        // The stored factor and play kind of each line.
        EXPECT_EQ(column(*f.Tabla, "fact"), (QStringList{"60", "600", "30", "60", "30.5", "5000", "600", "30"}));
        EXPECT_EQ(column(*f.Tabla, "tipo"), (QStringList{"2", "3", "9", "2", "9", "4", "3", "9"}));
        EXPECT_TRUE(data->Query->SQL.Text().startsWith("CALL bl_premios_fecha('Todos','TODAS','TODOS','TODAS','Todos',"
                                                         "'20261210','20261214','orden','0001','red',"))
            << data->Query->SQL.Text().toStdString();
    });
    // The counter grows while the grid fills.
    EXPECT_EQ(counted, (QStringList{"0/8", "1/8", "2/8", "3/8", "4/8", "5/8", "6/8", "7/8"}));
    EXPECT_TRUE(golden.matches());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
}

TEST_F(RptPremios, ReopeningKeepsOneEntryPerLotteryAndTheLastResult) {
    console(kHeadOffice);
    const int lotteries = std::stoi(scalar("SELECT COUNT(*) FROM loterias_banca2"));
    for (int opening = 0; opening < 3; ++opening)
        run([&](TfrmRPTPremios& f) {
            EXPECT_EQ(f.cLoteria->count(), lotteries + 1);
            EXPECT_EQ(f.cLoteria->itemText(0), "TODAS");
            EXPECT_EQ(f.cLoteria->currentText(), "TODAS");
            EXPECT_EQ(f.cLoteria->findText("TERMINAL"), 2);
            EXPECT_EQ(f.cLoteria->findText("ZAMORANO"), 7);   // upper-cased
            EXPECT_EQ(f.produ->itemText(0), "Todos");
            EXPECT_GE(f.produ->findText("ANIMALITOS"), 1);
            EXPECT_EQ(f.cGrupo->itemText(0), "Todos");
            EXPECT_GE(f.cGrupo->findText("07"), 1);
            if (opening == 0) process(f);
            else EXPECT_EQ(f.Tabla->RowCount(), 8);   // the grid keeps the last result
        });
}

TEST_F(RptPremios, FilterChangesEmptyAtOncePickerChoicesDoNot) {
    console(kHeadOffice);
    run([&](TfrmRPTPremios& f) {
        struct Change {
            const char* what;
            std::function<void()> act;
        };
        const std::vector<Change> changes{
            {"product", [&] { f.produ->setCurrentIndex(f.produ->findText("LOTERIA")); }},
            {"lottery chosen", [&] { f.cLoteria->setCurrentIndex(f.cLoteria->findText("TERMINAL")); }},
            {"lottery typed", [&] { f.cLoteria->setEditText("CUA"); }},
            {"group", [&] { f.cGrupo->setCurrentIndex(1); }},
            {"start date", [&] { f.fecha->setDate(QDate(2026, 12, 9)); }},
            {"end date", [&] { f.fecha2->setDate(QDate(2026, 12, 13)); }},
        };
        for (const auto& c : changes) {
            f.produ->setCurrentIndex(0);
            f.cLoteria->setCurrentIndex(0);
            f.cGrupo->setCurrentIndex(0);
            f.fecha2->setDate(QDate(2026, 12, 14));
            process(f);
            ASSERT_EQ(f.Tabla->RowCount(), 8) << c.what;
            c.act();
            expectCleared(f, c.what);
        }
        f.fecha2->setDate(QDate(2026, 12, 14));
        process(f);
        // A new sub-bank: the agency back to all and its picker narrowed; the grid stays.
        {
            FormDriver drive;
            drive.when("TfrmBuscoAge", [&](TForm& p) { choose(p, "A1"); });
            f.xba->click();
        }
        EXPECT_EQ(f.cCodAgencia->text().trimmed().left(2), "A1");
        {
            FormDriver drive;
            drive.when("TfrmBuscoRece", [&](TForm& p) { choose(p, "R11"); });
            f.xbr->click();
        }
        EXPECT_TRUE(f.cLotia->text().startsWith("R11 ")) << f.cLotia->text().toStdString();
        EXPECT_EQ(f.cCodAgencia->text(), "TODAS ");
        EXPECT_EQ(f.xba->text(), "TODAS ");
        EXPECT_TRUE(f.agency.XSQL1.contains("'R11'")) << f.agency.XSQL1.toStdString();
        EXPECT_FALSE(f.agency.XSQL1.contains("'R1'"));
        EXPECT_EQ(f.Tabla->RowCount(), 8);
        EXPECT_EQ(f.totalTickets->text(), "8");
        // The next run covers the chosen sub-bank's whole sub-tree.
        f.cmdProcesar->click();
        EXPECT_EQ(column(*f.Tabla, "age"), (QStringList{"A11", "A111", "A1111", "A11"}));
    });
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
}

TEST_F(RptPremios, SubBankConsoleSendsItsOwnCodeAndAForgedOneIsRefused) {
    console(kSubBank);
    run([&](TfrmRPTPremios& f) {
        EXPECT_EQ(f.cLotia->text(), "R11 ");
        process(f);
        EXPECT_TRUE(data->Query->SQL.Text().contains("'TODAS','R11','TODAS','Todos','20261210'"))
            << data->Query->SQL.Text().toStdString();
        EXPECT_EQ(column(*f.Tabla, "age"), (QStringList{"A11", "A111", "A1111", "A11"}));
        // A sub-bank of another sub-tree put in the box by hand: the server refuses it.
        f.cLotia->setText("R2 ");
        f.cmdProcesar->click();
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
    EXPECT_EQ(boxes.texts(), QStringList{"El codigo R2 no pertenece a su red"});
}

TEST_F(RptPremios, LastDayLineOpensTheDetailOfThatDay) {
    console(kHeadOffice);
    run([&](TfrmRPTPremios& f) {
        process(f);
        const int row = f.Tabla->RowCount() - 1;
        ASSERT_EQ(f.Tabla->text("ticket", row), "3001");
        FormDriver drive;
        drive.when("TfrmRPRece2111", [&](TForm& t) {
            auto& d = static_cast<TfrmRPRece2111&>(t);
            EXPECT_EQ(d.codigo->text(), "A2");
            EXPECT_EQ(d.agencia->text(), "");
            EXPECT_EQ(d.fecha->text(), "14/12/2026");
            EXPECT_EQ(d.ticket->text(), "3001");
            EXPECT_EQ(d.bandera->text(), "N");
            EXPECT_FALSE(d.cmdEliminar->isEnabled());
            EXPECT_EQ(d.cliente->text(), "CLIENTE DOS");
        });
        Q_EMIT f.Tabla->CellDblClick(0, row);
        EXPECT_FALSE(drive.pending());
    });
}

TEST_F(RptPremios, WorkbookLeavesTipoOutAndKeepsAnEmptyNada) {
    console(kHeadOffice);
    QTemporaryDir folder;
    run([&](TfrmRPTPremios& f) {
        f.cmdExcel->click();   // nothing yet
        process(f);
        const QString file = folder.filePath("premios.xlsx");
        boxes.fileAnswers.push_back(file);
        f.cmdExcel->click();
        const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
        QStringList headers;
        for (std::uint32_t c = 1; c <= 13; ++c)
            headers << (sheet.cell(1, c) ? QString::fromStdString(sheet.cell(1, c)->text) : "-");
        EXPECT_EQ(headers, (QStringList{"Fecha", "Receptor", "Codigo_Agencia", "Nombre Agencia", "Nro.Ticket", "Loteria",
                                        "Nro.Gan", "Signo/Figu", "Jugado Por", "Premio Por", "nada", "Factor", "-"}));
        for (std::uint32_t r = 2; r <= 9; ++r) {
            const auto* nada = sheet.cell(r, 11);
            EXPECT_TRUE(!nada || nada->text.empty()) << r;
            EXPECT_EQ(sheet.cell(r, 13), nullptr) << r;
        }
        ASSERT_NE(sheet.cell(2, 1), nullptr);
        EXPECT_EQ(sheet.cell(2, 1)->text, "10/12/2026");   // kept as text
        EXPECT_EQ(sheet.cell(2, 2)->text, "R1");
        EXPECT_EQ(sheet.cell(3, 10)->number, 1200);        // without thousands separators
    });
    ASSERT_GE(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().first(), "No hay informacion para exportar...");
    EXPECT_TRUE(boxes.texts().last().contains("fue grabado correctamente")) << boxes.texts().last().toStdString();
}

TEST_F(RptPremios, RefusalsBeforeAnyCall) {
    console(kHeadOffice);
    run([&](TfrmRPTPremios& f) {
        markStatements();
        f.cLoteria->setEditText("");
        f.cmdProcesar->click();
        f.cLoteria->setCurrentIndex(0);
        f.fecha->setDate(QDate(2026, 11, 30));   // before the user's earliest date
        f.cmdProcesar->click();
        EXPECT_FALSE(statements().contains("bl_premios_fecha"));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
    EXPECT_EQ(boxes.texts(), (QStringList{"Faltan Datos!!!", "No puede Consultar Fechas menores a : 01/12/2026",
                                          "No puede Consultar Fechas menores a : 01/12/2026"}));
}

}  // namespace
