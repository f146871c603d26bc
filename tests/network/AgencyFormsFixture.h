#pragma once
// The network's forms against the network fixture: the core's and the network's forms registered,
// the data module signed in as the console of the head bank (or of the level-2 sub-bank R11) on the
// fixture's business date, every box recorded, and the picker of a modal script chosen by code.
#include "core/CoreForms.h"
#include "core/Data.h"
#include "core/ListPicker.h"
#include "network/NetworkForms.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "tests/support/FormDriver.h"
#include "tests/support/NetworkFixture.h"

#include <memory>

namespace gvb::test {

class AgencyForms : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        ui::FormRegistry::instance().clear();
        registerCoreForms();
        registerNetworkForms();
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        console(kHeadOffice);
    }
    void TearDown() override {
        ui::FormRegistry::instance().clear();
        data.reset();
        NetworkDb::TearDown();
    }
    void console(const ConsoleIdentity& who) {
        signInConsole(*data, who);
        data->SAno = 2026;   // the fixture's business date
        data->SMes = 12;
        data->SDia = 14;
    }
    template <typename T>
    T& form() {
        return ui::single<T>();
    }
    // Chooses the row of that code in an open picker (as its double click does).
    static void choose(TForm& picker, const QString& code) {
        auto& p = static_cast<ListPicker&>(picker);
        for (int r = 0; r < p.Tabla->RowCount(); ++r)
            if (p.Tabla->text(0, r) == code) return p.Elegir(r);
        ADD_FAILURE() << "the picker has no row " << code.toStdString();
    }
    static QStringList pickerCodes(TForm& picker) {
        auto& p = static_cast<ListPicker&>(picker);
        QStringList out;
        for (int r = 0; r < p.Tabla->RowCount(); ++r) out << p.Tabla->text(0, r);
        return out;
    }

    std::unique_ptr<TfrmData> data;
    ui::DialogRecorder boxes;
};

}  // namespace gvb::test
