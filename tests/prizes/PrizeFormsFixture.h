#pragma once
// The prizes fixture (tickets of every play kind, PrizesFixture.h) with the core's and the prizes'
// forms registered and a data module connected as the console's account; console(kHeadOffice) or
// console(kSubBank) signs it in with the business date, the money format and the animal tables.
// Message boxes go to `boxes`; the lost-connection notice is a registered form, as in the program.
#include "prizes/PrizeForms.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/PrizesFixture.h"

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gvb::test {

class PrizeFormsDb : public FormsOn<PrizesDb, registerPrizeForms> {
protected:
    // Signs in with the business date and the money format, then loads the lotteries and the animals.
    void console(const ConsoleIdentity& who) {
        FormsOn::console(who);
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
};

}  // namespace gvb::test
