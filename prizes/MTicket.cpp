/*
 * Builds a view of a ticket: a read-only memo, a grid with number, sign and amount columns, a
 * second read-only memo and a "Cerrar" button. Nothing here fills the widgets; whoever shows the
 * form does.
 */
#include "prizes/MTicket.h"

#include "platform/Controls.h"
#include "platform/Grid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMTicket* frmMTicket = nullptr;

TfrmMTicket::TfrmMTicket(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    setObjectName(QStringLiteral("frmMTicket"));
    setCaption(QStringLiteral("Ticket"));
    auto* box = new QVBoxLayout(this);
    Memo = gvb::ui::named(new gvb::ui::Memo(this), QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    box->addWidget(Memo);
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {"numero", "Numero", ColumnKind::Text, 90},
        {"signo", "Signo", ColumnKind::Text, 90},
        {"monto", "Monto", ColumnKind::Number, 90},
    });
    // Stretch factor 1 gives the grid all the spare height, so the two memos keep their own size.
    box->addWidget(Tabla, 1);
    Memo1 = gvb::ui::named(new gvb::ui::Memo(this), QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    box->addWidget(Memo1);
    cmdCerrar = gvb::ui::named(new QPushButton(QStringLiteral("Cerrar"), this), QStringLiteral("cmdCerrar"));
    box->addLayout(gvb::ui::buttonRow({cmdCerrar}));
    // Close is the only action the form offers.
    on(cmdCerrar, &QPushButton::clicked, [this] { Close(); });
}

TfrmMTicket::~TfrmMTicket() {
    if (frmMTicket == this) frmMTicket = nullptr;
}
