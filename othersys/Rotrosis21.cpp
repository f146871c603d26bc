/*
 * Shows an agency's results day by day over a span, summed across all systems from
 * historico_sistemas_age, with the six amounts and their totals. The caller sets code, name, from
 * and to, then shows the form modally. FormShow clears the totals, sets the header and fills one
 * row per day in date order.
 */
#include "othersys/Rotrosis21.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "reports/ReportSql.h"

#include <QLabel>

TfrmRotrosis21* frmRotrosis21 = nullptr;

TfrmRotrosis21::TfrmRotrosis21(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmRotrosis21"));
    setCaption(QStringLiteral(".:: Rerporte por Fecha Otros Sistemas ::."));
    // dayColumns(false) gives Fecha and the amounts without the charge columns, since the
    // statement reads no charges.
    w.make(this, gvb::othersys::sales::dayColumns(false));
    resize(800, 480);
}

TfrmRotrosis21::~TfrmRotrosis21() {
    if (frmRotrosis21 == this) frmRotrosis21 = nullptr;
}

void TfrmRotrosis21::FormShow() {
    TfrmData& d = data();
    w.totals.clear();
    w.setHeader(code, name, from, to);
    // Only an agency's row opens this form: its days are in the agencies' rows.
    const QString sql = QStringLiteral("SELECT fecha as fechita,sum(ventas) as brutas,sum(comision)as netas,sum(premios) as "
                                       "premio,sum(utilidad) as utilidad,sum(utilidad_total) as gan from "
                                       "historico_sistemas_age where fecha >=") +
                        d.Q(from) + QStringLiteral(" AND fecha<=") + d.Q(to) + QStringLiteral(" and cod_agencia=") +
                        d.Q(code) + QStringLiteral(" group by fecha order by fecha");
    gvb::Query* rows = w.read(d, sql);
    if (!rows) return;
    gvb::Query& q = *rows;
    gvb::fillGrid(*w.Tabla, q, [&](int row) {
        // The day comes back as fechita and goes into the fecha column in the short form.
        w.Tabla->Cells(QStringLiteral("fecha"), row) = gvb::rep::shortDate(q.FieldByName("fechita").AsDate());
        gvb::othersys::sales::fillAmounts(*w.Tabla, row, q, w.totals);
    });
}
