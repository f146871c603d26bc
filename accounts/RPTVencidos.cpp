#include "accounts/RPTVencidos.h"

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Report.h"
#include "reports/ReportSql.h"

#include <QComboBox>

TfrmRPTVencidos* frmRPTVencidos = nullptr;

TfrmRPTVencidos::TfrmRPTVencidos(QWidget* parent)
    : DayRowReport({QStringLiteral("frmRPTVencidos"), QStringLiteral("Tickets Finales (Agencia)"), true,
                    gvb::scope::kAllListed, QStringLiteral("  "), QStringLiteral("Muestra")},
                   parent) {
    Muestra = collectors;
}

TfrmRPTVencidos::~TfrmRPTVencidos() {
    if (frmRPTVencidos == this) frmRPTVencidos = nullptr;
}

void TfrmRPTVencidos::print(const gvb::report::DataSet& rows, const QString& time) {
    const TfrmData& d = data();
    gvb::report::Report r;
    gvb::acc::buildTicketReport(r, {false, gvb::rep::shortDate(fecha->Date()), gvb::rep::shortDate(d.SDate()), time,
                                    d.cheuser2, Muestra->currentText(), d.formato});
    gvb::report::preview(r.layout(rows), gvb::report::PreviewWindow::Maximized, this);
}
