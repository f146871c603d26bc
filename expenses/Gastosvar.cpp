#include "expenses/Gastosvar.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "expenses/ExpenseKit.h"
#include "expenses/Metagasto.h"
#include "expenses/ReciboGas.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmGastosvar* FrmGastosvar = nullptr;

using gvb::ui::ColumnKind;
using gvb::ui::GridColumn;

gvb::expenses::PeriodList::Spec TFrmGastosvar::listSpec() {
    return {QStringLiteral("Gastos Generales"),
            QStringLiteral("General de Gastos"),
            true,
            20,
            QStringLiteral("Gastos Varios"),
            // the amount as shown, read by the reversal
            {{"montotexto", "", ColumnKind::Text, 0, {}, false}}};
}

TFrmGastosvar::TFrmGastosvar(QWidget* parent) : PeriodList(parent, listSpec()) {
    setObjectName(QStringLiteral("FrmGastosvar"));
    setCaption(QStringLiteral("Gastos Varios"));
    resize(900, 560);
    gvb::ui::PopupMenu popup(this, Tabla);
    Revertir = popup.add(QStringLiteral("Revertir Gasto"), QStringLiteral("Revertir"), [this] { RevertirClick(); });

    gvb::ui::ButtonRow buttons(this);
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { Rellenar(gvb::rep::kList); });
    cmdInsertar = buttons.add(QStringLiteral("Insertar"), QStringLiteral("cmdInsertar"), [this] { cmdInsertarClick(); });
    cmdReportes = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReportes"), [this] { printList(); });
    cmdRecibo = buttons.add(QStringLiteral("Recibo"), QStringLiteral("cmdRecibo"), [this] { cmdReciboClick(); });
    BitBtn2 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn2"), [this] { exportList(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    layOut(buttons);
    // A change of the period empties the rows as well.
    on(fecha, &QDateEdit::dateChanged, [this] { clearList(); });
    on(fecha2, &QDateEdit::dateChanged, [this] { clearList(); });
}

TFrmGastosvar::~TFrmGastosvar() {
    if (FrmGastosvar == this) FrmGastosvar = nullptr;
}

void TFrmGastosvar::fillExtra(gvb::Query& q, int row) {
    Tabla->Cells(QStringLiteral("montotexto"), row) = gvb::rep::money(q.FieldByName(QStringLiteral("monto")).AsDecimal());
}

void TFrmGastosvar::cmdInsertarClick() {
    auto& entry = gvb::ui::single<Tfrmmetagasto>();
    entry.traigo->setText(QStringLiteral("1"));
    entry.mone->setText(xmoneda->currentText());
    entry.ShowModal();
    Rellenar(gvb::rep::kList);
}

void TFrmGastosvar::RevertirClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    if (Tabla->text(QStringLiteral("monto"), row).startsWith(QLatin1Char('-'))) return;
    const QString id = Tabla->text(QStringLiteral("id"), row);
    if (id.isEmpty()) return;
    auto& entry = gvb::ui::single<Tfrmmetagasto>();
    entry.descripcion->setText(QStringLiteral("Revertir Gasto : ") + id + QStringLiteral(" de ") +
                               Tabla->text(QStringLiteral("des"), row));
    entry.importe->setText(Tabla->text(QStringLiteral("montotexto"), row));
    entry.conceptoTexto->setText(Tabla->text(QStringLiteral("des"), row));
    entry.traigo->setText(QStringLiteral("0"));
    entry.conceptoRevertido->setText(Tabla->text(QStringLiteral("tip_gas"), row));
    entry.revierte->setText(id);
    entry.fecha->setDate(Tabla->value(Tabla->ColumnOf(QStringLiteral("fecha")), row).toDate());
    entry.mone->setText(xmoneda->currentText());
    entry.ShowModal();
    Rellenar(gvb::rep::kList);
}

void TFrmGastosvar::cmdReciboClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0 || Tabla->text(QStringLiteral("id"), row).isEmpty()) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    auto& recibo = gvb::ui::single<TfrmReciboGas>();
    recibo.nroGasto->setText(Tabla->text(QStringLiteral("id"), row));
    recibo.fechaGasto->setText(Tabla->text(QStringLiteral("fecha"), row));
    recibo.descripcion->setText(Tabla->text(QStringLiteral("descripcion"), row));
    recibo.concepto->setText(Tabla->text(QStringLiteral("des"), row));
    recibo.montoTexto->setText(Tabla->text(QStringLiteral("monto"), row));
    recibo.lamone->setText(xmoneda->currentText());
    recibo.ShowModal();
}
