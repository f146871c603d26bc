// Prizes by date and the winning tickets status over the settled days of the reports fixture: the
// figures of both forms as golden files, computed by the server's own settlement.
#include "core/CoreForms.h"
#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "prizes/PrizeForms.h"
#include "prizes/RPTPremios.h"
#include "prizes/TKGanador.h"
#include "tests/support/FormDriver.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ReportsFixture.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace gvb::test;

namespace {

class PremiosLiquidados : public ReportDataDb {
protected:
    void SetUp() override {
        ReportDataDb::SetUp();
        if (HasFatalFailure()) return;
        auto& r = gvb::ui::FormRegistry::instance();
        r.clear();
        registerCoreForms();
        registerPrizeForms();
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
        r.get(QStringLiteral("TfrmNo_conexion"));
        signInConsole(*data, kHeadOffice);
        data->SAno = 2026, data->SMes = 12, data->SDia = 14;
        data->SHora = 10, data->SMin = 0, data->SSeg = 0;
        data->formato = QStringLiteral("###,###,##0.00");
        data->dias = QDate(2026, 12, 1);
    }
    void TearDown() override {
        gvb::ui::FormRegistry::instance().clear();
        data.reset();
        ReportDataDb::TearDown();
    }
    std::unique_ptr<TfrmData> data;
    gvb::ui::DialogRecorder boxes;
};

TEST_F(PremiosLiquidados, BothFormsOverTheSettledDays) {
    GoldenFile golden("prizes", "premios_liquidados");
    {
        FormDriver drive;
        drive.when("TfrmRPTPremios", [&](TForm& form) {
            auto& f = static_cast<TfrmRPTPremios&>(form);
            f.fecha->setDate(QDate(2026, 12, 10));
            f.fecha2->setDate(QDate(2026, 12, 12));
            f.bsSkinButton1->click();
            golden.line("Premios por Fecha 10/12/2026 - 12/12/2026");
            golden.grid(*f.Tabla);
            golden.label("Label11", f.Label11->text());
            golden.label("xn", f.xn->text());
            // The prize total is the settlement's.
            EXPECT_EQ(f.Tabla->SumDecimal("pre").toString(2),
                      scalar("SELECT SUM(valor_pre) FROM premios_agencia WHERE fecha BETWEEN '2026-12-10' AND '2026-12-12'"));
        });
        gvb::ui::single<TfrmRPTPremios>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    {
        FormDriver drive;
        drive.when("TfrmTKGanador", [&](TForm& form) {
            auto& f = static_cast<TfrmTKGanador&>(form);
            f.fecha->setDate(QDate(2026, 12, 10));
            f.fecha2->setDate(QDate(2026, 12, 12));
            f.bsSkinButton1->click();
            golden.line("Tickets Ganadores 10/12/2026 - 12/12/2026");
            golden.grid(*f.Tabla);
            golden.line("totals | " + QStringList{f.xnc->text(), f.xmnc->text(), f.xc->text(), f.xmc->text(), f.xtt->text(),
                                                  f.xtp->text()}.join(" | "));
            EXPECT_EQ(f.Tabla->SumDecimal("tm").toString(2),
                      scalar("SELECT SUM(valor_pre) FROM premios_agencia WHERE fecha BETWEEN '2026-12-10' AND '2026-12-12'"));
            EXPECT_NE(f.Tabla->SumDecimal("vcan").toString(2), "0.00");   // paid rows exist
        });
        gvb::ui::single<TfrmTKGanador>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
    EXPECT_TRUE(golden.matches());
}

}  // namespace
