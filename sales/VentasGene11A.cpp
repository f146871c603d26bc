#include "sales/VentasGene11A.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/PrintHeader.h"

#include <QHBoxLayout>
#include <QLabel>

using gvb::ui::ColumnKind;

TfrmVentasGene11A* frmVentasGene11A = nullptr;

TfrmVentasGene11A::TfrmVentasGene11A(QWidget* parent) : AgencyTicketsForm(parent) {
    setCaption(QStringLiteral(".:: Ventas x Taquillas Anuladas ::."));
    Tabla->SetColumns({{"fecha", "Fecha", ColumnKind::Date, 80},
                       {"nro_ticket", "Ticket", ColumnKind::Text, 90},
                       {"monto_total", "Monto", ColumnKind::Money, 90},
                       {"hora", "Hora", ColumnKind::Text, 70},
                       {"cliente", "Cliente", ColumnKind::Text, 180}});
    xb = layOutWithTotals({"xb"})[0];
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmVentasGene11A::~TfrmVentasGene11A() {
    if (frmVentasGene11A == this) frmVentasGene11A = nullptr;
}

void TfrmVentasGene11A::FormShow() { Rellenar(gvb::rep::kList); }

QString TfrmVentasGene11A::statement(const TfrmData& d, const QString& agency, const QString& from, const QString& to) {
    return QStringLiteral("SELECT * from tickets where anulado=") + d.Q("S") + QStringLiteral(" and fecha >=") + from +
           QStringLiteral(" and fecha <=") + to + QStringLiteral(" and cod_agencia=") + d.Q(agency) +
           QStringLiteral(" and monto_total>0 group by nro_ticket");
}

void TfrmVentasGene11A::Rellenar(const QString& mode) {
    TfrmData& d = data();
    formatMoney({QStringLiteral("monto_total")});
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement(d, merata2->text(), from(), to()));
    Limpiar();
    gvb::Query* q = rows(r, gvb::rep::kNoExistenTickets);
    if (!q) {
        if (r) totals.set(0, gvb::Decimal());   // an empty list shows a zero total and stays open
        return;
    }
    const gvb::report::DataSet printed = gvb::report::DataSet::fromResult(q->resultSet());
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("fecha"), row) = q->FieldByName(QStringLiteral("fecha")).AsDate();
        Tabla->Cells(QStringLiteral("nro_ticket"), row) = q->FieldByName(QStringLiteral("nro_ticket")).AsString().toUpper();
        totals.add(0, q->FieldByName(QStringLiteral("monto_total")).AsDecimal());
    });
    if (mode != gvb::rep::kPrint) return;

    gvb::report::Report report;
    buildReport(report, printHeader(d, QStringLiteral("Ventas x Taquilla Anulada")), d.formato);
    gvb::report::preview(report.layout(printed), gvb::report::PreviewWindow::Normal, this);
}

void TfrmVentasGene11A::buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask) {
    r.title = gvb::rep::kDefaultPrintTitle;
    gvb::rep::addPrintHeader(r, h);
    r.titleBand(6).label(0, 0, 60, QStringLiteral("Consulta General")).bold();
    auto& ch = r.columnHeader(6);
    ch.label(0, 0, 24, QStringLiteral("Fecha")).bold();
    ch.label(26, 0, 30, QStringLiteral("Ticket")).bold();
    ch.label(58, 0, 30, QStringLiteral("Monto ")).bold().right();
    ch.label(92, 0, 22, QStringLiteral("Hora")).bold();
    ch.label(116, 0, 70, QStringLiteral("Cliente")).bold();
    auto& det = r.detail(5);
    det.field(0, 0, 24, QStringLiteral("fecha")).dateFormat(QStringLiteral("dd/MM/yyyy"));
    det.field(26, 0, 30, QStringLiteral("nro_ticket")).upper();
    det.field(58, 0, 30, QStringLiteral("monto_total")).mask(mask).right();
    det.field(92, 0, 22, QStringLiteral("hora"));
    det.field(116, 0, 70, QStringLiteral("cliente")).maxChars(45);
    auto& sum = r.summary(6);
    sum.label(26, 0, 30, QStringLiteral("Totales:")).bold();
    sum.sum(58, 0, 30, QStringLiteral("monto_total")).mask(mask).right().bold();
}

void TfrmVentasGene11A::TablaCellDblClick(int row) { openDetail(row, std::nullopt); }
