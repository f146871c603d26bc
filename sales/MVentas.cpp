#include "sales/MVentas.h"

#include "platform/Controls.h"
#include "platform/Grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmMVentas* frmMVentas = nullptr;

TfrmMVentas::TfrmMVentas(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmMVentas"));
    setCaption(QStringLiteral("Resumen de Ventas"));
    // No border icons, one fixed border.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    const QString mask = QStringLiteral("##,###,###.00");
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({{"ticket", "Ticket", ColumnKind::Text, 70},
                       {"monto", "Monto", ColumnKind::Money, 90, mask},
                       {"hora", "Hora", ColumnKind::Text, 70},
                       {"est", "Est", ColumnKind::Text, 40},
                       {"cliente", "Cliente", ColumnKind::Text, 120},
                       {"vendedor", "Vendedor", ColumnKind::Text, 90}});
    Tabla->horizontalHeader()->setSectionsMovable(false);
    Tabla->Sort(0, Qt::DescendingOrder);
    Tabla2 = named(new gvb::ui::Grid(this), QStringLiteral("Tabla2"));
    Tabla2->SetColumns({{"ticket", "Ticket", ColumnKind::Text, 70}, {"monto", "Monto", ColumnKind::Money, 90, mask}});
    Memo = named(new QPlainTextEdit(this), QStringLiteral("Memo"));
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* grids = new QHBoxLayout;
    grids->addWidget(Tabla, 3);
    auto* side = new QVBoxLayout;
    side->addWidget(Tabla2, 1);
    side->addWidget(Memo, 1);
    grids->addLayout(side, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grids, 1);
    box->addLayout(buttons.layout());
    setFixedSize(720, 420);
}

TfrmMVentas::~TfrmMVentas() {
    if (frmMVentas == this) frmMVentas = nullptr;
}

void TfrmMVentas::cmdCerrarClick() { Close(); }
