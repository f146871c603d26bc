#include "sales/VentasGene11T.h"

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

TfrmVentasGene11T* frmVentasGene11T = nullptr;

TfrmVentasGene11T::TfrmVentasGene11T(QWidget* parent) : AgencyTicketsForm(parent) {
    setCaption(QStringLiteral(".:: Ventas x Agencia ::."));
    Tabla->SetColumns({{"fecha", "Fecha", ColumnKind::Date, 80},
                       {"nro_ticket", "Ticket", ColumnKind::Text, 90},
                       {"monto_total", "Monto", ColumnKind::Money, 80, "0"},
                       {"hora", "Hora", ColumnKind::Text, 70},
                       {"cliente", "Cliente", ColumnKind::Text, 160},
                       {"estado", "Estado", ColumnKind::Text, 70},
                       {"valor_pre", "Premio", ColumnKind::Money, 90}});
    const auto sums = layOutWithTotals({"xb", "xn"});
    xb = sums[0];
    xn = sums[1];
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmVentasGene11T::~TfrmVentasGene11T() {
    if (frmVentasGene11T == this) frmVentasGene11T = nullptr;
}

void TfrmVentasGene11T::FormShow() { Rellenar(gvb::rep::kList); }

QString TfrmVentasGene11T::statement(const TfrmData& d, const QString& agency, const QString& from, const QString& to) {
    // A prize row belongs to the ticket of its agency and number: (agency, ticket) is unique for
    // all time, so the prizes summed are that ticket's own whatever the range.
    return QStringLiteral("Select tickets.fecha,tickets.nro_ticket,tickets.monto_total,tickets.hora,tickets.cliente,"
                          "tickets.anulado,ifnull(sum(premios_agencia.valor_pre),0) as valor_pre") +
           QStringLiteral(" from tickets  left join premios_agencia on tickets.cod_agencia=premios_agencia.codigo_age "
                          "and tickets.nro_ticket=premios_agencia.nro_ticket ") +
           QStringLiteral("  where tickets.cod_agencia=") + d.Q(agency) + QStringLiteral(" and tickets.fecha>=") + from +
           QStringLiteral(" and tickets.fecha<=") + to + QStringLiteral(" group by tickets.nro_ticket");
}

void TfrmVentasGene11T::Rellenar(const QString& mode) {
    TfrmData& d = data();
    formatMoney({QStringLiteral("valor_pre")});
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement(d, merata2->text(), from(), to()));
    Limpiar();
    gvb::Query* q = rows(r, gvb::rep::kNoExistenTickets);
    if (!q) {
        if (r) closeSoon();   // nothing to list: the form goes away
        return;
    }
    const gvb::report::DataSet printed = gvb::report::DataSet::fromResult(q->resultSet());
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("fecha"), row) = q->FieldByName(QStringLiteral("fecha")).AsDate();
        Tabla->Cells(QStringLiteral("nro_ticket"), row) = q->FieldByName(QStringLiteral("nro_ticket")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("estado"), row) =
            q->FieldByName(QStringLiteral("anulado")).AsString() == QLatin1String("S") ? QStringLiteral("Anulado")
                                                                                      : QStringLiteral("Jugando");
        totals.add(0, q->FieldByName(QStringLiteral("monto_total")).AsDecimal());
        totals.add(1, q->FieldByName(QStringLiteral("valor_pre")).AsDecimal());
    });
    if (mode != gvb::rep::kPrint) return;

    gvb::report::Report report;
    report.title = gvb::rep::kDefaultPrintTitle;
    auto h = gvb::rep::PrintHeader::of(d, QStringLiteral("Ventas x Taquilla "));
    h.from = fromDate();
    h.to = toDate();
    h.filters = {{QStringLiteral("Receptor:"), reso->text()},
                 {QStringLiteral("Agencia:"), merata2->text() + QLatin1Char(' ') + agenciaNombre->text()}};
    gvb::rep::addPrintHeader(report, h);
    auto& title = report.titleBand(6);
    title.label(0, 0, 60, QStringLiteral("Consulta General")).bold();
    auto& ch = report.columnHeader(6);
    ch.label(0, 0, 22, QStringLiteral("Fecha")).bold();
    ch.label(24, 0, 26, QStringLiteral("Ticket")).bold();
    ch.label(52, 0, 24, QStringLiteral("Monto ")).bold().right();
    ch.label(80, 0, 20, QStringLiteral("Hora")).bold();
    ch.label(102, 0, 44, QStringLiteral("Cliente")).bold();
    ch.label(148, 0, 18, QStringLiteral("Estado")).bold();
    ch.label(168, 0, 28, QStringLiteral("Premio")).bold().right();
    auto& det = report.detail(5);
    det.field(0, 0, 22, QStringLiteral("fecha")).dateFormat(QStringLiteral("dd/MM/yyyy"));
    det.field(24, 0, 26, QStringLiteral("nro_ticket")).upper();
    det.field(52, 0, 24, QStringLiteral("monto_total")).mask(d.formato).right();
    det.field(80, 0, 20, QStringLiteral("hora"));
    det.field(102, 0, 44, QStringLiteral("cliente")).maxChars(30);
    det.computed(148, 0, 18, [](const gvb::report::Row& row) {
        return QVariant(row[QStringLiteral("anulado")].toString() == QLatin1String("S") ? QStringLiteral("Anulado")
                                                                                       : QStringLiteral("Jugando"));
    });
    det.field(168, 0, 28, QStringLiteral("valor_pre")).mask(d.formato).right();
    auto& sum = report.summary(6);
    sum.label(24, 0, 26, QStringLiteral("Totales:")).bold();
    sum.sum(52, 0, 24, QStringLiteral("monto_total")).mask(d.formato).right().bold();
    sum.sum(168, 0, 28, QStringLiteral("valor_pre")).mask(d.formato).right().bold();
    gvb::report::preview(report.layout(printed), gvb::report::PreviewWindow::Normal, this);
}

void TfrmVentasGene11T::TablaCellDblClick(int row) { openDetail(row, QStringLiteral("S")); }
