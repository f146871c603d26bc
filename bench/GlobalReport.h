#pragma once
// The global sales report as the head bank's staff open it, for the benchmarks: the console's data
// module on the console's account, signed in, and the report's form set to "Todos" and every kind of
// sale between two dates, so that its statement is the form's own text. A QApplication must exist.
#include "bench/Console.h"
#include "core/Data.h"
#include "platform/Controls.h"
#include "sales/RPRece2.h"

#include <QDate>
#include <QRadioButton>

namespace gvb::bench {

// Connects `d` to the database on the console's account and signs it in as `who` of the head bank.
inline void signInDataModule(DbBench& admin, TfrmData& d, const std::string& database, const ConsoleLogin& who) {
    d.setConnectParams(admin.params("console", database));
    if (!d.AbrirConexion()) admin.die("the data module cannot connect: " + d.errorMessage().toStdString());
    if (const std::string fault = signIn(d.Loteria, who); !fault.empty()) admin.die(fault);
    if (!d.takeSessionSecret()) admin.die("no session secret after the sign-in");
    d.BDBANCA = QString::fromStdString(who.bank);
    d.cheuser2 = QString::fromStdString(who.user);
    d.Tipo = QStringLiteral("B");
    d.monlote.clear();
}

// The form for the head bank with "Todos" and every kind of sale between the two dates.
inline void openHeadBankReport(DbBench& admin, TfrmRPRece2& form, TfrmData& d, const QDate& from, const QDate& to) {
    form.fecha->setDate(from);
    form.fecha2->setDate(to);
    form.receiver.reset(d);
    form.vm1->setChecked(true);
    form.salesKindClick();
    if (!form.receiver.all()) admin.die("the head bank's receiver is not \"Todos\"");
}

}  // namespace gvb::bench
