#pragma once
// The agency forms' tests: the network's form fixture (NetworkForms.h) signed in as the console of
// the head bank or of the level-2 sub-bank R11 on the fixture's business date, and the choice of a
// row in an open picker by its code.
#include "core/ListPicker.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

namespace gvb::test {

class AgencyForms : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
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
};

}  // namespace gvb::test
