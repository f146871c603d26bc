#include "othersys/Rotrosis3.h"

#include "core/GridFill.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "reports/ReportSql.h"

#include <QLabel>

TfrmRotrosis3* frmRotrosis3 = nullptr;

using gvb::ui::ColumnKind;

TfrmRotrosis3::TfrmRotrosis3(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmRotrosis3"));
    setCaption(QStringLiteral(".:: Reporte por Fecha Otros sistemas ::."));
    std::vector<gvb::ui::GridColumn> cols{{QStringLiteral("fecha"), QStringLiteral("Fecha"), ColumnKind::Text, 90}};
    for (auto& c : gvb::othersys::sales::amountColumns()) cols.push_back(c);
    for (auto& c : gvb::othersys::sales::chargeColumns()) cols.push_back(c);
    w.make(this, cols);
    resize(900, 480);
}

TfrmRotrosis3::~TfrmRotrosis3() {
    if (frmRotrosis3 == this) frmRotrosis3 = nullptr;
}

void TfrmRotrosis3::FormShow() {
    TfrmData& d = data();
    w.merata2->setText(merata);
    w.Label4->clear();
    w.fecha->setText(gvb::rep::shortDate(from));
    w.fecha2->setText(gvb::rep::shortDate(to));
    // An agency's days are in the agencies' rows, a sub-bank's in the sub-banks'.
    const QString sql = QStringLiteral("select fecha,ventas as brutas,comision as netas,premios as premio,utilidad as "
                                       "utilidad, utilidad_total as gan, id_cargo,cod_2 from ") +
                        (agency ? QStringLiteral("historico_sistemas_age") : QStringLiteral("historico_sistemas_rec")) +
                        QStringLiteral(" where fecha between ") + d.Q(from) + QStringLiteral(" and ") + d.Q(to) +
                        QStringLiteral(" and id_sistema=") + d.Q(system) + QStringLiteral(" and cod_agencia=") +
                        d.Q(TfrmData::mino(merata)) + QStringLiteral(" order by fecha");
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, sql);
    w.Tabla->ClearRows();
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    if (q.Eof()) {
        q.Close();
        ShowMessage(gvb::rep::kNoExistenDatos);
        return;
    }
    w.totals.clear();
    gvb::fillGrid(*w.Tabla, q, [&](int row) {
        w.Tabla->Cells(QStringLiteral("fecha"), row) = gvb::rep::shortDate(q.FieldByName("fecha").AsDate());
        gvb::othersys::sales::fillAmounts(*w.Tabla, row, q, w.totals);
        w.Tabla->Cells(QStringLiteral("idcargo"), row) = q.FieldByName("id_cargo").AsString();
        w.Tabla->Cells(QStringLiteral("codo2"), row) = q.FieldByName("cod_2").AsString();
    });
}
