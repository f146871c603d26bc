#include "accounts/DayRows.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "reports/ReportSql.h"
#include "reports/Selections.h"

#include <QComboBox>
#include <QRadioButton>

namespace gvb::acc {

QString balanceColumn(Balance b) { return b == Balance::Saldo ? QStringLiteral("Saldo") : QStringLiteral("Pendiente"); }

QString comparison(Sign s) {
    switch (s) {
    case Sign::Positive: return QStringLiteral(">");
    case Sign::Negative: return QStringLiteral("<");
    case Sign::All: break;
    }
    return QStringLiteral("<>");
}

BalanceChoice::BalanceChoice(QComboBox* montode, QRadioButton* rb1, QRadioButton* rb2, QRadioButton* rb3)
    : montode_(montode), rb1_(rb1), rb2_(rb2), rb3_(rb3) {}

void BalanceChoice::build() {
    montode_->setEditable(false);
    montode_->clear();
    montode_->addItems({balanceColumn(Balance::Pendiente), balanceColumn(Balance::Saldo)});
}

void BalanceChoice::reset() {
    montode_->setCurrentIndex(0);
    rb1_->setChecked(true);
}

Balance BalanceChoice::balance() const { return montode_->currentIndex() == 1 ? Balance::Saldo : Balance::Pendiente; }

Sign BalanceChoice::sign() const {
    if (rb2_->isChecked()) return Sign::Positive;
    if (rb3_->isChecked()) return Sign::Negative;
    return Sign::All;
}

Outcome fillGroupList(QComboBox& combo, TfrmData& d, const QString& allText, const QString& separator) {
    combo.clear();
    combo.addItem(allText);
    const Outcome g = d.select(Retry::Read, d.Query, scope::groupChoices(d));
    if (!g) gvb::showFailure(g);
    else gvb::fillCombo(combo, *g.query(), [&separator](gvb::Query& q) {
        return q.FieldByName(QStringLiteral("grupo")).AsString().toUpper() + separator +
               q.FieldByName(QStringLiteral("descripcion")).AsString();
    });
    combo.setCurrentIndex(0);
    return g;
}

Outcome fillCollectorList(QComboBox& combo, TfrmData& d, const QString& allText) {
    combo.clear();
    combo.addItem(allText);
    const Outcome c = d.select(Retry::Read, d.Query1, scope::collectorList(d, false));
    if (!c) gvb::showFailure(c);
    else gvb::fillCombo(combo, *c.query(), [](gvb::Query& q) {
        return q.FieldByName(QStringLiteral("codigo_cob")).AsString().toUpper() + QLatin1Char(' ') +
               q.FieldByName(QStringLiteral("nombres_cob")).AsString();
    });
    combo.setCurrentIndex(0);
    return c;
}

QString listedCode(const QComboBox& combo, const QString& allText) {
    const QString t = combo.currentText();
    return t == allText ? QString() : TfrmData::mino(t);
}

QString ownedBy(const TfrmData& d, const QString& bank) {
    return QStringLiteral("cod_agencia IN (SELECT codigo_age FROM agencias_banca WHERE codigo_ban=") + d.Q(bank) +
           QStringLiteral(")");
}

QString inSubTree(const TfrmData& d, const QString& bank) {
    if (bank == scope::kHeadOfficeCode) return QStringLiteral("cod_agencia IN (SELECT codigo_age FROM agencias_banca)");
    return QStringLiteral("cod_agencia IN (SELECT a.codigo_age FROM arbol_rec r JOIN agencias_banca a ON a.codigo_ban = r.codigo "
                          "WHERE r.ancestro=") +
           d.Q(bank) + QStringLiteral(")");
}

QStringList dayRowConditions(const TfrmData& d, const rep::ReceiverChoice& receiver, const QString& group,
                             const QString& collector) {
    const QString si = d.Q(QStringLiteral("SI"));
    QStringList c;
    // A sub-bank console's start text is its own code: the condition stays, whatever is chosen.
    if (!receiver.all()) c << inSubTree(d, receiver.code());
    else if (scope::isSubBankConsole(d))   // never the whole network from a sub-bank console
        c << inSubTree(d, d.BDBANCA);
    if (!group.isEmpty())
        c << QStringLiteral("b_cualgrupo(cod_agencia,") + d.Q(group) + QStringLiteral(")=") + si;
    if (!collector.isEmpty()) c << QStringLiteral("cualcobra(cod_agencia)=") + d.Q(collector);
    return c;
}

QString agencyTicketFigures() {
    return QStringLiteral("vb,por,premios,util_dia,cargos,prestamos,(ajustes + varios) AS ajustes,pendiente,pagos,saldo");
}

QString dayRowsStatement(const TfrmData& d, const QDate& day, Balance b, Sign s, const QStringList& conditions) {
    QString sql = QStringLiteral("select cualbanca(cod_agencia) as reso,fecha,cod_agencia,vn,varios,") +
                  agencyTicketFigures() + QStringLiteral(",") +
                  rep::markedOutOfRange(QStringLiteral("cualnombre(cod_agencia)")) +
                  QStringLiteral(" AS nombre_age from historico_pendiente where fecha=") + d.Q(day) +
                  QStringLiteral(" and ") + balanceColumn(b) + comparison(s) + QStringLiteral(" 0");
    for (const QString& c : conditions) sql += QStringLiteral(" and ") + c;
    return sql + QStringLiteral(" order by reso,cod_agencia,fecha");
}

}  // namespace gvb::acc
