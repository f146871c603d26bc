#include "reports/ReportForm.h"

#include <cmath>

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "reports/ReportSql.h"

#include <QLabel>

#include <stdexcept>

namespace gvb::rep {

namespace {

std::string reportFormMask() { return TfrmData::moneyMask().toStdString(); }

}  // namespace

QString money(const Decimal& amount) { return QString::fromStdString(formatFloat(reportFormMask(), amount)); }
QString money(double value) { return QString::fromStdString(formatFloat(reportFormMask(), value)); }
QString count(qint64 n) { return QString::fromStdString(formatFloat("###,###,###,##0", double(n))); }

void RunningTotals::bind(std::vector<QLabel*> labels) {
    labels_ = std::move(labels);
    sums_.assign(labels_.size(), Decimal());
}

void RunningTotals::clear() {
    sums_.assign(labels_.size(), Decimal());
    for (QLabel* l : labels_)
        if (l) l->clear();
}

void RunningTotals::add(std::size_t i, const Decimal& amount) { set(i, sums_.at(i) + amount); }

void RunningTotals::addCount(std::size_t i, qint64 n) {
    if (counts_.size() <= i) counts_.resize(i + 1, false);
    counts_[i] = true;
    add(i, Decimal::fromInt(n));
}

void RunningTotals::set(std::size_t i, const Decimal& amount) {
    sums_.at(i) = amount;
    const bool isCount = i < counts_.size() && counts_[i];
    if (QLabel* l = labels_.at(i)) l->setText(isCount ? count(std::llround(amount.toDouble())) : money(amount));
}

ReportForm::ReportForm(QWidget* parent) : TForm(parent) {}

void ReportForm::makeDates() {
    fecha = ui::named(new ui::DatePicker(this), QStringLiteral("fecha"));
    fecha2 = ui::named(new ui::DatePicker(this), QStringLiteral("fecha2"));
}

void ReportForm::datesToday() {
    const QDate today = data().SDate();
    if (fecha) fecha->setDate(today);
    if (fecha2) fecha2->setDate(today);
}

bool ReportForm::datesAllowed(const QDate& from) {
    TfrmData& d = data();
    if (!d.tipox(from)) return true;
    ShowMessage(kFechasMenores + shortDate(d.dias));
    return false;
}

void ReportForm::Limpiar() {
    if (Tabla) Tabla->ClearRows();
    totals.clear();
}

QString ReportForm::historyNoRows() const {
    const QDate last = fecha2 ? fecha2->Date() : fecha ? fecha->Date() : QDate();
    if (last.isValid() && last >= data().SDate()) return kNoExistenDatos + QLatin1Char('\n') + kTodayAfterClose;
    return kNoExistenDatos;
}

gvb::Query* ReportForm::rows(const gvb::Outcome& outcome, const QString& noRows) {
    if (!outcome) {
        showFailure(outcome);
        return nullptr;
    }
    gvb::Query* q = outcome.query();
    if (!q || q->IsEmpty()) {
        if (q) q->Close();
        if (!noRows.isEmpty()) ShowMessage(noRows);
        return nullptr;
    }
    return q;
}

}  // namespace gvb::rep
