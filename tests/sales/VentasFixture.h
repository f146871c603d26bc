#pragma once
// The reports fixture (tests/support/ReportsFixture.h) with the core's and the sales forms registered,
// a stand-in for the ticket detail, and a data module connected as the console's account: sign it in
// with console(kHeadOffice) or console(kSubBank). Message boxes go to `boxes`; workbooks are written
// to a folder of the test's own.
#include "core/CoreForms.h"
#include "core/Data.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "reports/ExcelExport.h"
#include "sales/SalesForms.h"
#include "tests/support/ReportsFixture.h"
#include "tests/support/TicketDetailStandIn.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace gvb::test {

class VentasDb : public ReportDataDb {
protected:
    void SetUp() override {
        ReportDataDb::SetUp();
        if (HasFatalFailure()) return;
        auto& r = ui::FormRegistry::instance();
        r.clear();
        registerCoreForms();
        registerSalesForms();
        ui::registerForm<TicketDetailStandIn>(QStringLiteral("TfrmRPRece2111"));
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
        r.get(QStringLiteral("TfrmNo_conexion"));
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        xl::setOpenHook([](const QString&) {});
    }
    void TearDown() override {
        xl::setOpenHook({});
        QDir::setCurrent(previous);
        ui::FormRegistry::instance().clear();
        data.reset();
        ReportDataDb::TearDown();
    }
    void console(const ConsoleIdentity& who) {
        signInConsole(*data, who);
        data->SAno = 2026, data->SMes = 12, data->SDia = 14;
        data->SHora = 10, data->SMin = 0, data->SSeg = 0;
        data->formato = QStringLiteral("###,###,##0.00");
        data->dias = QDate(2026, 12, 1);
    }

    std::unique_ptr<TfrmData> data;
    ui::DialogRecorder boxes;
    QTemporaryDir folder;
    QString previous;
};

}  // namespace gvb::test
