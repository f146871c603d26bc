#pragma once
// The forms' side of a database fixture, written once for every fixture that drives forms:
//
//   class ListasDb : public FormsOn<PrizesDb, registerSalesForms> { void seed() override {...} };
//
// SetUp runs the base fixture's, then the fixture's own rows (`seed`), then empties the form registry,
// registers the core's forms and the given ones in their order, connects a data module (`data`) as the
// console's account and makes the lost-connection notice, as the program has it; TearDown empties the
// registry and drops the data module before the base fixture's. console(kHeadOffice) or
// console(kSubBank) signs the data module in with the fixture's business date and money format.
// Message boxes go to `boxes`. WithWorkbooks<...> adds a folder of the test's own for the workbooks the
// forms write (the working folder while the test runs), and opens none of them.
#include "core/CoreForms.h"
#include "core/Data.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "reports/ExcelExport.h"
#include "tests/support/NetworkFixture.h"
#include "tests/support/TempFolder.h"

#include <QDate>
#include <QDir>
#include <QString>

#include <memory>

namespace gvb::test {

// The fixtures' business day (Monday 2026-12-14, 10:00), the start of its month's range and the
// money format, on a data module already signed in.
inline void setFixtureBusinessDay(TfrmData& d) {
    d.SAno = 2026, d.SMes = 12, d.SDia = 14;
    d.SHora = 10, d.SMin = 0, d.SSeg = 0;
    d.formato = QStringLiteral("###,###,##0.00");
    d.dias = QDate(2026, 12, 1);
}

template <class Base, void (*... Register)()>
class FormsOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (Base::HasFatalFailure()) return;
        seed();
        if (Base::HasFatalFailure()) return;
        auto& r = ui::FormRegistry::instance();
        r.clear();
        registerCoreForms();
        (Register(), ...);
        data = std::make_unique<TfrmData>();
        data->setConnectParams(this->db().consoleParams());
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
        r.get(QStringLiteral("TfrmNo_conexion"));
    }
    void TearDown() override {
        ui::FormRegistry::instance().clear();
        data.reset();
        Base::TearDown();
    }
    // The server goes away under the data module: its connection is killed and no new one can be made,
    // so the next statement fails after its retry and shows the lost-connection notice.
    void loseServer() {
        this->killConnection(data->Loteria);
        auto params = this->db().consoleParams();
        params.port = 1;
        data->setConnectParams(params);
    }
    // The fixture's own rows, written before the forms are registered and the data module connects.
    virtual void seed() {}
    // Signs the data module in as a console, with the business date and the money format.
    void console(const ConsoleIdentity& who) {
        this->signInConsole(*data, who);
        setFixtureBusinessDay(*data);
    }

    std::unique_ptr<TfrmData> data;
    ui::DialogRecorder boxes;
};

template <class Base>
class WithWorkbooks : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (Base::HasFatalFailure()) return;
        ASSERT_TRUE(folder.isValid());
        xl::setOpenHook([](const QString&) {});
    }
    void TearDown() override {
        xl::setOpenHook({});
        Base::TearDown();
    }

    gvb::test::TempFolder folder{gvb::test::TempFolder::Current};
};

}  // namespace gvb::test
