#include "sales/AgencyTickets.h"

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "reports/ReportSql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace gvb::sales {

AgencyTicketsForm::AgencyTicketsForm(QWidget* parent)
    : ReportForm(parent),
      merata2(gvb::ui::named(new QLabel(this), QStringLiteral("merata2"))),
      agenciaNombre(gvb::ui::named(new QLabel(this), QStringLiteral("agenciaNombre"))),
      fechaTexto(gvb::ui::named(new QLabel(this), QStringLiteral("fecha"))),
      fecha2Texto(gvb::ui::named(new QLabel(this), QStringLiteral("fecha2"))),
      reso(gvb::ui::named(new QLabel(this), QStringLiteral("reso"))) {
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
}

void AgencyTicketsForm::layOut(QHBoxLayout* totalsRow) {
    auto* box = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Agencia :"), this));
    head->addWidget(merata2);
    head->addWidget(agenciaNombre, 1);
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    head->addWidget(fechaTexto);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    head->addWidget(fecha2Texto);
    head->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    head->addWidget(reso);
    box->addLayout(head);
    box->addWidget(Tabla, 1);
    if (totalsRow) box->addLayout(totalsRow);
    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { Rellenar(gvb::rep::kPrint); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
    resize(760, 480);
}

std::vector<QLabel*> AgencyTicketsForm::layOutWithTotals(std::initializer_list<const char*> names) {
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    std::vector<QLabel*> labels;
    for (const char* name : names) labels.push_back(gvb::ui::named(new QLabel(this), QString::fromLatin1(name)));
    for (QLabel* l : labels) foot->addWidget(l);
    totals.bind(labels);
    layOut(foot);
    return labels;
}

void AgencyTicketsForm::setInput(const gvb::rep::AgencyRangeInput& in) {
    merata2->setText(in.agency);
    agenciaNombre->setText(in.agencyName);
    fechaTexto->setText(gvb::rep::shortDate(in.fecha));
    fecha2Texto->setText(gvb::rep::shortDate(in.fecha2));
    reso->setText(in.subBank);
}

QString AgencyTicketsForm::from() const { return data().Q(isoOfShortDate(fechaTexto->text())); }
QString AgencyTicketsForm::to() const { return data().Q(isoOfShortDate(fecha2Texto->text())); }
QDate AgencyTicketsForm::fromDate() const { return QDate::fromString(fechaTexto->text(), QStringLiteral("dd/MM/yyyy")); }
QDate AgencyTicketsForm::toDate() const { return QDate::fromString(fecha2Texto->text(), QStringLiteral("dd/MM/yyyy")); }

rep::PrintHeader AgencyTicketsForm::printHeader(const TfrmData& d, const QString& title) const {
    auto h = rep::PrintHeader::of(d, title);
    h.from = fromDate();
    h.to = toDate();
    h.filters = {{QStringLiteral("Receptor:"), reso->text()},
                 {QStringLiteral("Agencia:"), merata2->text() + QLatin1Char(' ') + agenciaNombre->text()}};
    return h;
}

void AgencyTicketsForm::closeSoon() {
    QTimer::singleShot(0, this, [this] { Close(); });
}

void AgencyTicketsForm::formatMoney(const QStringList& columns) {
    for (const QString& c : columns) Tabla->Columns(Tabla->ColumnOf(c)).setFormat(data().formato);
}

void AgencyTicketsForm::openDetail(int row, const std::optional<QString>& bandera) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::rep::TicketDetailInput in;
    in.codigo = merata2->text();
    in.agencia = agenciaNombre->text();
    in.fecha = Tabla->Cells(QStringLiteral("fecha"), row).AsDate();
    in.ticket = Tabla->text(QStringLiteral("nro_ticket"), row);
    in.bandera = bandera;
    gvb::rep::openTicketDetail(in);
}

}  // namespace gvb::sales
