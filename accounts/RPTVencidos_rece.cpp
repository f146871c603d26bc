#include "accounts/RPTVencidos_rece.h"

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Report.h"
#include "reports/ReportSql.h"

TfrmRPTVencidos_rece* frmRPTVencidos_rece = nullptr;

TfrmRPTVencidos_rece::TfrmRPTVencidos_rece(QWidget* parent)
    : DayRowReport({QStringLiteral("frmRPTVencidos_rece"), QStringLiteral("Tickets Finales (Receptores)"), false, {}, {}, {}}, parent) {}

TfrmRPTVencidos_rece::~TfrmRPTVencidos_rece() {
    if (frmRPTVencidos_rece == this) frmRPTVencidos_rece = nullptr;
}

QString TfrmRPTVencidos_rece::statement() const {
    const TfrmData& d = data();
    QString s = QStringLiteral("select cod_agencia,") +
                gvb::rep::markedOutOfRange(QStringLiteral("cualnombre_rec(cod_agencia)")) +
                QStringLiteral(
                    " AS nombre_age,vb,por,premios,util_dia,cargos,ajustes,"
                    "prestamos,pendiente,pagos,saldo from historico_pendiente_rec where ");
    if (!receiver.all()) s += QStringLiteral("cod_agencia=") + d.Q(receiver.code()) + QStringLiteral(" and ");
    return s + QStringLiteral("fecha=") + d.Q(fecha->Date()) + QStringLiteral(" and pendiente<>0");
}

void TfrmRPTVencidos_rece::print(const gvb::report::DataSet& rows, const QString& time) {
    const TfrmData& d = data();
    gvb::report::Report r;
    gvb::acc::buildTicketReport(r, {true, gvb::rep::shortDate(fecha->Date()), gvb::rep::shortDate(d.SDate()), time,
                                    d.cheuser2, QString(), d.formato});
    gvb::report::preview(r.layout(rows), gvb::report::PreviewWindow::Maximized, this);
}
