#include "reports/ReportForm.h"

#include <cmath>

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "reports/ReportSql.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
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

QHBoxLayout* ReportForm::salesTotalsRow(const std::array<QLabel**, 6>& labels, int captionStretch) {
    static const char* const names[] = {"xb", "xn", "xp", "xu", "xg", "xgr"};
    auto* row = new QHBoxLayout;
    // The grid's amount columns, in order: each total stands under its own and follows it.
    std::vector<int> amounts;
    for (int c = 0; Tabla && c < Tabla->ColumnCount(); ++c)
        if (Tabla->Columns(c).kind() == ui::ColumnKind::Money) amounts.push_back(c);
    ui::ColumnTotals* under = nullptr;
    if (amounts.size() >= labels.size()) {
        under = new ui::ColumnTotals(Tabla, this);
        under->caption(0, new QLabel(QStringLiteral("Totales :")));
        row->addWidget(under, 1);
    } else {
        row->addWidget(new QLabel(QStringLiteral("Totales :"), this), captionStretch);
    }
    std::vector<QLabel*> made;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto* x = ui::named(new QLabel(this), QString::fromLatin1(names[i]));
        x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (under) under->place(0, amounts[i], x);
        else row->addWidget(x, 1);
        *labels[i] = x;
        made.push_back(x);
    }
    totals.bind(made);
    return row;
}

ReportForm::LevelButtons ReportForm::layOutLevel(const LevelControls& c, std::function<void()> print,
                                                 std::function<void()> excel) {
    auto* box = new QVBoxLayout(this);
    if (!c.title.isEmpty()) box->addWidget(new QLabel(c.title, this), 0, Qt::AlignHCenter);
    auto* head = new QGridLayout;
    head->addWidget(c.code, 0, 0);
    head->addWidget(c.name, 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this), 1, 0);
    head->addWidget(c.from, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 1, 2);
    head->addWidget(c.to, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Comision General : "), this), 2, 0);
    head->addWidget(c.comige, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("TECLAS:  F4: Por Meses"), this), 2, 3);
    box->addLayout(head);
    auto* search = new QHBoxLayout;
    search->addWidget(c.pp);
    search->addWidget(c.pp1, 2);
    search->addStretch(3);
    box->addLayout(search);
    box->addWidget(Tabla, 1);
    box->addLayout(c.totals);
    auto* diff = new QHBoxLayout;
    diff->addStretch(1);
    diff->addWidget(new QLabel(QStringLiteral("Diferencia :"), this));
    diff->addWidget(c.difere);
    box->addLayout(diff);
    ui::ButtonRow buttons(this);
    LevelButtons b;
    b.print = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), std::move(print));
    b.excel = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), std::move(excel));
    buttons.stretch();
    b.close = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
    return b;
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
