#include "expenses/Concilia.h"

#include "core/Data.h"
#include "expenses/CambiaEstado.h"
#include "expenses/ExpenseKit.h"
#include "platform/FormRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmConcilia* frmConcilia = nullptr;

gvb::expenses::PeriodList::Spec TfrmConcilia::listSpec() {
    return {{}, QStringLiteral("Conciliacion"), false, 0, QStringLiteral("Conciliacion "), {}};
}

TfrmConcilia::TfrmConcilia(QWidget* parent) : PeriodList(parent, listSpec()) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmConcilia"));
    setCaption(QStringLiteral(".:: Conciliacion ::."));
    resize(900, 560);
    xestado = named(new QComboBox(this), QStringLiteral("xestado"));
    xestado->addItem(gvb::expenses::kAllStates);
    xestado->addItems(gvb::expenses::kStates);
    xestado->setCurrentIndex(0);
    filters->addWidget(new QLabel(QStringLiteral("Estado:"), box));
    filters->addWidget(xestado);
    gvb::ui::PopupMenu popup(this, Tabla);
    CambiarEstado = popup.add(QStringLiteral("Cambiar Estado"), QStringLiteral("CambiarEstado"), [this] { CambiarEstadoClick(); });

    gvb::ui::ButtonRow buttons(this);
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { Rellenar(gvb::rep::kList); });
    cmdReportes = buttons.add(QStringLiteral("Reportes"), QStringLiteral("cmdReportes"), [this] { printList(); });
    BitBtn2 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn2"), [this] { exportList(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    layOut(buttons);
    // Every choice of the state reads the list again.
    on(xestado, &QComboBox::currentIndexChanged, [this] { Rellenar(gvb::rep::kList); });
}

TfrmConcilia::~TfrmConcilia() {
    if (frmConcilia == this) frmConcilia = nullptr;
}

void TfrmConcilia::FormShow() {
    PeriodList::FormShow();
    const QSignalBlocker b(xestado);
    xestado->setCurrentIndex(0);
}

QString TfrmConcilia::state() { return xestado->currentIndex() <= 0 ? QString() : xestado->currentText().left(1); }

void TfrmConcilia::CambiarEstadoClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    const QString id = Tabla->text(QStringLiteral("id"), row);
    if (id.isEmpty()) return;
    auto& cambia = gvb::ui::single<TfrmCambiaEstado>();
    cambia.xid->setText(id);
    cambia.ShowModal();
    Rellenar(gvb::rep::kList);
}
