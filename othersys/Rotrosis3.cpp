/*
 * Shows one code's day rows for one system between from and to. FormShow writes the header, then
 * reads the agencies' history table when agency is set and the sub-banks' otherwise, in date
 * order. It fills one grid row per day and adds each row's amounts into w.totals. The caller sets
 * merata, from, to, system and agency before the form is shown.
 */
#include "othersys/Rotrosis3.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "reports/ReportSql.h"

#include <QLabel>

TfrmRotrosis3* frmRotrosis3 = nullptr;

TfrmRotrosis3::TfrmRotrosis3(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmRotrosis3"));
    setCaption(QStringLiteral(".:: Reporte por Fecha Otros sistemas ::."));
    w.make(this, gvb::othersys::sales::dayColumns(true));
    resize(900, 480);
}

// The global pointer is cleared only while it still names this form, so a newer instance assigned
// to it is left in place.
TfrmRotrosis3::~TfrmRotrosis3() {
    if (frmRotrosis3 == this) frmRotrosis3 = nullptr;
}

void TfrmRotrosis3::FormShow() {
    TfrmData& d = data();
    w.setHeader(merata, {}, from, to);
    // An agency's days are in the agencies' rows, a sub-bank's in the sub-banks'.
    const QString sql = QStringLiteral("select fecha,ventas as brutas,comision as netas,premios as premio,utilidad as "
                                       "utilidad, utilidad_total as gan, id_cargo,cod_2 from ") +
                        (agency ? QStringLiteral("historico_sistemas_age") : QStringLiteral("historico_sistemas_rec")) +
                        QStringLiteral(" where fecha between ") + d.Q(from) + QStringLiteral(" and ") + d.Q(to) +
                        QStringLiteral(" and id_sistema=") + d.Q(system) + QStringLiteral(" and cod_agencia=") +
                        d.Q(TfrmData::mino(merata)) + QStringLiteral(" order by fecha");
    // A null result ends the show before the grid or the totals are touched.
    gvb::Query* rows = w.read(d, sql);
    if (!rows) return;
    gvb::Query& q = *rows;
    // With no rows, the grid keeps whatever an earlier show put in it and only the message
    // appears.
    if (q.Eof()) {
        q.Close();
        ShowMessage(gvb::rep::kNoExistenDatos);
        return;
    }
    // Cleared before the fill so the totals hold this read alone; fillAmounts adds each row's
    // amounts into them as the rows are written.
    w.totals.clear();
    gvb::fillGrid(*w.Tabla, q, [&](int row) {
        w.Tabla->Cells(QStringLiteral("fecha"), row) = gvb::rep::shortDate(q.FieldByName("fecha").AsDate());
        gvb::othersys::sales::fillAmounts(*w.Tabla, row, q, w.totals);
        w.Tabla->Cells(QStringLiteral("idcargo"), row) = q.FieldByName("id_cargo").AsString();
        w.Tabla->Cells(QStringLiteral("codo2"), row) = q.FieldByName("cod_2").AsString();
    });
}
