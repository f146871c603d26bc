#pragma once
// The network fixture with the core's forms and the sample report forms registered, and a data
// module connected as the console's account (sign it in with console(kHeadOffice) or
// console(kSubBank)). Message boxes go to `boxes`; the lost-connection notice is a registered form.
#include "core/CoreForms.h"
#include "core/Data.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "tests/reports/SampleReport.h"
#include "tests/support/NetworkFixture.h"

#include <memory>

namespace gvb::test {

class ReportsDb : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        auto& r = ui::FormRegistry::instance();
        r.clear();
        registerCoreForms();
        registerSampleReportForms();
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
        r.get(QStringLiteral("TfrmNo_conexion"));
    }
    void TearDown() override {
        ui::FormRegistry::instance().clear();
        data.reset();
        NetworkDb::TearDown();
    }
    // Signs the data module in as a console, with the business date and the money format.
    void console(const ConsoleIdentity& who) {
        signInConsole(*data, who);
        data->SAno = 2026, data->SMes = 12, data->SDia = 14;   // the fixture's business date
        data->SHora = 10, data->SMin = 0, data->SSeg = 0;
        data->formato = QStringLiteral("###,###,##0.00");
        data->dias = QDate(2026, 12, 1);
    }

    std::unique_ptr<TfrmData> data;
    ui::DialogRecorder boxes;
};

}  // namespace gvb::test
