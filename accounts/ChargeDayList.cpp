#include "accounts/ChargeDayList.h"

#include "accounts/EntryKit.h"
#include "core/Data.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "reports/ReportSql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gvb::acc {

namespace {

// The list's columns as the sheet base lays them out: text columns, "Monto", text columns.
const SheetColumns kChargeList{
    .leading = {{.name = "id", .header = "ID", .width = 50},
                {.name = "cod_agencia", .header = "Codigo", .width = 80},
                {.name = "nombre_age", .header = "Nombre", .width = 200},
                {.name = "banca", .header = "Banca", .width = 60},
                {.name = "usuario", .header = "Usuario", .width = 80}},
    .amounts = {{.name = "monto", .header = "Monto", .width = 100}},
    .trailing = {{.name = "desc_pago", .header = "Descripcion", .width = 200},
                 {.name = "fecha_car", .header = "Fecha/Hora", .width = 130}},
    .adjustments = "monto",
    .payments = "monto",
    .searchFirst = "cod_agencia",
    .searchSecond = "nombre_age",
    .countCaption = "Total Agencias:",
    .lastEntryCaption = "Ultimo Registro Intoroducido: "};

}  // namespace

ChargeDayList::ChargeDayList(QWidget* parent, const ChargeListSpec& spec) : SettlementSheet(parent, kChargeList) {
    using gvb::ui::named;
    setObjectName(spec.objectName);
    setCaption(spec.caption);
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    xb = named(new QLabel(this), QStringLiteral("xb"));

    auto* outer = new QVBoxLayout(this);
    top_ = new QHBoxLayout;
    top_->addWidget(new QLabel(QStringLiteral("Fecha:"), this));
    top_->addWidget(fecha);
    top_->addStretch(1);
    cmdProcesar = named(new QPushButton(QStringLiteral("Procesar"), this), QStringLiteral("cmdProcesar"));
    top_->addWidget(cmdProcesar);
    outer->addLayout(top_);
    outer->addWidget(searchPanel());
    outer->addWidget(Tabla, 1);
    // The day's total stands under its column; the sheet's totals panel (sums by sign, the count of
    // agencies) belongs to the settlement sheets and is not shown here.
    auto* total = new gvb::ui::ColumnTotals(Tabla, this);
    total->caption(0, new QLabel(QStringLiteral("TOTAL:")));
    total->place(0, QStringLiteral("monto"), xb);
    outer->addWidget(total);
    totalsPanel()->hide();
    outer->addWidget(lastEntryPanel());
    gvb::ui::ButtonRow buttons(this);
    cmdInsertar = buttons.add(QStringLiteral("Insertar"), QStringLiteral("cmdInsertar"), [this] { cmdInsertarClick(); });
    if (spec.exportButton)
        BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());

    gvb::ui::PopupMenu popup(this, Tabla);
    popup.add(QStringLiteral("Borra este cargo"), QStringLiteral("MenuItem1"), [this] { MenuItem1Click(); });

    on(cmdProcesar, &QPushButton::clicked, [this] {
        pp->clear();
        pp1->clear();
        Rellenar(gvb::rep::kList);
    });
    on(fecha, &QDateEdit::dateChanged, [this] { fechaCloseUp(); });
}

void ChargeDayList::Limpiar() {
    pp->clear();
    pp1->clear();
    xb->clear();
    Tabla->ClearRows();
}

void ChargeDayList::startOnBusinessDate() {
    pp->clear();
    pp1->clear();
    const QSignalBlocker quiet(fecha);
    fecha->setDate(data().SDate());
}

void ChargeDayList::fechaCloseUp() {
    TfrmData& d = data();
    if (d.tipox(fecha->Date())) {
        ShowMessage(gvb::rep::kFechasMenores + gvb::rep::shortDate(d.dias));
        const QSignalBlocker quiet(fecha);
        fecha->setDate(d.SDate());
    }
    fec1 = fecha->Date().toString(Qt::ISODate);
    Limpiar();
}

void ChargeDayList::fillDay(const QString& lastStatement, const QString& dayStatement) {
    TfrmData& d = data();
    if (!fillLastEntry(d, lastStatement)) return;
    fillChargeDay(d, *Tabla, xb, dayStatement);
}

}  // namespace gvb::acc
