#pragma once
// The prizes fixture (tickets of every play kind, PrizesFixture.h) with the core's and the prizes'
// forms registered and a data module connected as the console's account; console(kHeadOffice) or
// console(kSubBank) signs it in with the business date, the money format and the animal tables.
// Message boxes go to `boxes`; the lost-connection notice is a registered form, as in the program.
#include "core/CoreForms.h"
#include "core/Data.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "prizes/PrizeForms.h"
#include "tests/support/PrizesFixture.h"

#include <QString>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gvb::test {

class PrizeFormsDb : public PrizesDb {
protected:
    void SetUp() override {
        PrizesDb::SetUp();
        if (HasFatalFailure()) return;
        auto& r = ui::FormRegistry::instance();
        r.clear();
        registerCoreForms();
        registerPrizeForms();
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
        r.get(QStringLiteral("TfrmNo_conexion"));
    }
    void TearDown() override {
        ui::FormRegistry::instance().clear();
        data.reset();
        PrizesDb::TearDown();
    }
    void console(const ConsoleIdentity& who) {
        signInConsole(*data, who);
        data->SAno = 2026, data->SMes = 12, data->SDia = 14;   // the fixture's business date
        data->SHora = 10, data->SMin = 0, data->SSeg = 0;
        data->formato = QStringLiteral("###,###,##0.00");
        data->dias = QDate(2026, 12, 1);
        data->CargarArregloLoterias();
        data->ElAnimal();
    }
    // The statement texts the data module's shared queries hold (a call or select puts its text there).
    QString statements() const {
        return data->Query->SQL.Text() + QLatin1Char('|') + data->Query1->SQL.Text();
    }
    void markStatements() {
        data->Query->SQL.setText(QStringLiteral("-- nada"));
        data->Query1->SQL.setText(QStringLiteral("-- nada"));
    }

    std::unique_ptr<TfrmData> data;
    ui::DialogRecorder boxes;
};

}  // namespace gvb::test
