#include "sales/RPRece211T.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "sales/VentasGene11T.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using gvb::ui::ColumnKind;

TfrmRPRece211T* frmRPRece211T = nullptr;

TfrmRPRece211T::TfrmRPRece211T(QWidget* parent) : AgencyTicketsForm(parent) {
    setCaption(QStringLiteral(".:: Reporte General de Tickets ::."));
    Tabla->SetColumns({{"fecha", "Fecha", ColumnKind::Date, 80},
                       {"nro_ticket", "Ticket", ColumnKind::Text, 90},
                       {"monto_total", "Monto", ColumnKind::Money, 90},
                       {"hora", "Hora", ColumnKind::Text, 70},
                       {"cliente", "Cliente", ColumnKind::Text, 160},
                       {"anulado", "Estado", ColumnKind::Text, 60},
                       {"valor_pre", "Premio", ColumnKind::Money, 90}});
    const auto sums = layOutWithTotals({"xb", "xn"});
    xb = sums[0];
    xn = sums[1];
    cmdReporte->hide();   // this list does not print
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmRPRece211T::~TfrmRPRece211T() {
    if (frmRPRece211T == this) frmRPRece211T = nullptr;
}

void TfrmRPRece211T::setInput(const gvb::rep::AgencyRangeInput& in) {
    AgencyTicketsForm::setInput(in);
    xvm = in.kind;
}

void TfrmRPRece211T::FormShow() {
    TfrmData& d = data();
    formatMoney({QStringLiteral("monto_total"), QStringLiteral("valor_pre")});
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query, TfrmVentasGene11T::statement(d, merata2->text(), from(), to()));
    Limpiar();
    gvb::Query* q = rows(r, gvb::rep::kNoExistenTickets);
    if (!q) {
        if (r) closeSoon();   // nothing to list: the form goes away
        return;
    }
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("fecha"), row) = q->FieldByName(QStringLiteral("fecha")).AsDate();
        Tabla->Cells(QStringLiteral("nro_ticket"), row) = q->FieldByName(QStringLiteral("nro_ticket")).AsString().toUpper();
        totals.add(0, q->FieldByName(QStringLiteral("monto_total")).AsDecimal());
        totals.add(1, q->FieldByName(QStringLiteral("valor_pre")).AsDecimal());
    });
}

void TfrmRPRece211T::TablaCellDblClick(int row) { openDetail(row, std::nullopt); }
