#include "accounts/Res_Fin_Cv.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Grid.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRes_Fin_Cv* frmRes_Fin_Cv = nullptr;

namespace gvb::acc {

using gvb::ui::ColumnKind;

DayMovements::DayMovements(QWidget* parent, const QString& caption, const QString& title, const QString& tableLabel,
                           const QString& agencyTable, const QString& subBankTable)
    : TForm(parent), agencyTable_(agencyTable), subBankTable_(subBankTable) {
    using gvb::ui::named;
    setCaption(caption);
    resize(720, 420);
    table = named(new QLabel(this), tableLabel);
    merata = named(new QLabel(this), QStringLiteral("merata"));
    dia = named(new QLabel(this), QStringLiteral("dia"));
    for (QLabel* l : {table, merata, dia}) l->hide();
    auto* banner = new QLabel(title, this);
    QFont f = banner->font();
    f.setBold(true);
    banner->setFont(f);
    banner->setAlignment(Qt::AlignCenter);
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {"id", "ID", ColumnKind::Text, 70},
        {"fecha_car", "Fecha", ColumnKind::Text, 140},
        {"usuario", "Usuario", ColumnKind::Text, 90},
        {"desc_pago", "Descripcion", ColumnKind::Text, 250},
        {"monto", "Monto", ColumnKind::Money, 100},
    });
    xb = named(new QLabel(this), QStringLiteral("xb"));
    gvb::ui::ButtonRow buttons(this);
    buttons.addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    buttons.addWidget(xb);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(banner);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());
}

void DayMovements::setInput(bool subBank, const QString& code, const QDate& day) {
    table->setText(subBank ? subBankTable_ : agencyTable_);
    merata->setText(code);
    day_ = day;
    dia->setText(gvb::rep::shortDate(day));
}

void DayMovements::FormShow() {
    TfrmData& d = data();
    Tabla->ClearRows();
    xb->clear();
    // Only the two known tables are ever named in the statement.
    const QString t = table->text() == subBankTable_ ? subBankTable_ : agencyTable_;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    QStringLiteral("select * from ") + t + QStringLiteral(" where cod_agencia=") +
                                        d.Q(merata->text()) + QStringLiteral(" and fecha=") +
                                        d.Q(TfrmData::lafecha(gvb::rep::shortDate(day_))) +
                                        QStringLiteral(" order by id desc"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Decimal total;
    gvb::Query& q = *r.query();
    if (q.Eof()) {
        q.Close();
        return;
    }
    gvb::fillGrid(*Tabla, q, [&](int row) {
        Tabla->Cells(QStringLiteral("id"), row) = q.FieldByName(QStringLiteral("id")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("fecha_car"), row) = q.FieldByName(QStringLiteral("fecha_car")).AsString().toUpper();
        total += q.FieldByName(QStringLiteral("monto")).AsDecimal();
        xb->setText(gvb::rep::money(total));
    });
}

}  // namespace gvb::acc

TfrmRes_Fin_Cv::TfrmRes_Fin_Cv(QWidget* parent)
    : DayMovements(parent, QStringLiteral(".:: Resumen Final Cargos Varios ::."), QStringLiteral("AJUSTES / CARGOS VARIOS"),
                   QStringLiteral("cargos"), QStringLiteral("cargos_varios"), QStringLiteral("cargos_varios_rec")) {
    setObjectName(QStringLiteral("frmRes_Fin_Cv"));
}

TfrmRes_Fin_Cv::~TfrmRes_Fin_Cv() {
    if (frmRes_Fin_Cv == this) frmRes_Fin_Cv = nullptr;
}
