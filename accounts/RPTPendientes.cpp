#include "accounts/RPTPendientes.h"

#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Report.h"
#include "platform/base/Hashes.h"
#include "platform/base/ReportLayout.h"
#include "reports/ReportSql.h"

#include <QComboBox>

TfrmRPTPendientes* frmRPTPendientes = nullptr;

TfrmRPTPendientes::TfrmRPTPendientes(QWidget* parent)
    : DayRowReport({QStringLiteral("frmRPTPendientes"),
                    QStringLiteral(".:: Cuadre x Motorizado ::."), true, gvb::scope::kAllItem, QStringLiteral(" "),
                    QStringLiteral("cLoteriaa")},
                   parent) {
    cLoteriaa = collectors;
}

TfrmRPTPendientes::~TfrmRPTPendientes() {
    if (frmRPTPendientes == this) frmRPTPendientes = nullptr;
}

QString TfrmRPTPendientes::fingerprint(const gvb::report::DataSet& rows) {
    const int code = rows.columnIndex(QStringLiteral("cod_agencia"));
    QString joined;
    for (int r = 0; r < rows.rowCount(); ++r) joined += rows.value(r, code).toString();
    return QString::fromStdString(gvb::HashStringHex(joined.toLatin1().toStdString(), true));
}

void TfrmRPTPendientes::print(const gvb::report::DataSet& rows, const QString& time) {
    const TfrmData& d = data();
    // Computed once per "Reportes"; a print from the preview reuses it.
    const PrintTexts t{gvb::rep::shortDate(fecha->Date()), d.NombreBanca, d.cheuser2, cGrupo->currentText(),
                       cLoteriaa->currentText(), receiver.text(), time, gvb::rep::shortDate(d.SDate()),
                       fingerprint(rows), d.formato, balance()};
    gvb::report::Report r;
    buildReport(r, t);
    gvb::report::preview(r.layout(rows), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPTPendientes::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    using gvb::report::Row;
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    r.title = QStringLiteral("Saldos Pendientes al ") + t.day;
    const double w = r.page.contentWidth();
    auto& ph = r.pageHeader(40);
    ph.label(40, 0, 116, r.title).bold().size(12).center();
    ph.pageNumber(156, 0, w - 156, QStringLiteral("Pagina : %1")).right();
    ph.label(0, 6, 100, t.bankName).bold();
    const std::pair<QString, QString> left[] = {{QStringLiteral("Usuario :"), t.user},
                                                {QStringLiteral("Grupo    :"), t.group},
                                                {QStringLiteral("Cobrador:"), t.collector},
                                                {QStringLiteral("Receptor:"), t.receiver}};
    double y = 11;
    for (const auto& [caption, value] : left) {
        ph.label(0, y, 20, caption);
        ph.label(20, y, 100, value).elide();
        y += 5;
    }
    ph.label(140, 6, 30, QStringLiteral("Fecha de emisión:"));
    ph.label(170, 6, w - 170, t.issued).right();
    ph.label(140, 11, 30, QStringLiteral("Hora de Emisión:"));
    ph.label(170, 11, w - 170, t.time).right();
    ph.line(0, 32, w);
    const QString amount = t.balance == gvb::acc::Balance::Saldo ? QStringLiteral("saldo") : QStringLiteral("pendiente");
    struct Col {
        double x, width;
        QString head, column;
    };
    // The codes and the name are cut with "…" short of the next column.
    const Col cols[] = {{0, 19, QStringLiteral("Cod. Rece."), QStringLiteral("reso")},
                        {20, 21, QStringLiteral("Cod. Agencia"), QStringLiteral("cod_agencia")},
                        {42, 59, QStringLiteral("Nombre"), QStringLiteral("nombre_age")},
                        {102, 28, gvb::acc::balanceColumn(t.balance), amount},
                        {136, 28, QStringLiteral("Cancelo"), QString()},
                        {168, w - 168, QStringLiteral("Firma"), QString()}};
    auto& det = r.detail(9);
    for (const Col& c : cols) {
        auto& h = ph.label(c.x, 34, c.width, c.head).bold();
        if (c.column.isEmpty()) continue;
        auto& e = det.field(c.x, 0, c.width, c.column);
        if (c.column == amount) {
            h.right();
            e.mask(t.mask).right().redNegative();
        } else {
            e.elide();
        }
    }
    det.label(0, 5, w, QString(130, QLatin1Char('-')));
    auto& sum = r.summary(12);
    sum.count(0, 2, 60).prefix(QStringLiteral("Total Items ..: "));
    sum.label(0, 7, 20, QStringLiteral("Seguridad: "));
    sum.label(20, 7, w - 20, t.fingerprint);
}
