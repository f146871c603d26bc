#include "reports/PrintOnlyReport.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace gvb::rep {

PrintOnlyReport::PrintOnlyReport(const QString& noRows, QWidget* parent) : ReportForm(parent), noRows_(noRows) {}

void PrintOnlyReport::layOut(QLayout* controls) {
    ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReporte"), [this] { Rellenar(kPrint); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* box = new QVBoxLayout(this);
    box->addLayout(controls);
    box->addStretch(1);
    box->addLayout(buttons.layout());
}

void PrintOnlyReport::Rellenar(const QString&) {
    TfrmData& d = data();
    if (!datesAllowed(fecha->Date())) return;
    // A final summary over weeks takes seconds: its read runs on the query thread while the window paints.
    gvb::Query* q = rows(selectLong(*this, d, d.Query, statement()), noRows_);
    if (!q) return;
    const auto printed = report::DataSet::fromResult(q->resultSet());
    q->Close();
    const auto time = serverTime(d);
    if (!time) return;
    print(printed, *time);
}

}  // namespace gvb::rep
