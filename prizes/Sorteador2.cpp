#include "prizes/Sorteador2.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSorteador2* frmSorteador2 = nullptr;

TfrmSorteador2::TfrmSorteador2(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    setObjectName(QStringLiteral("frmSorteador2"));
    setCaption(QStringLiteral(".:: Sorteos ::."));
    resize(860, 420);
    auto* box = new QVBoxLayout(this);
    Panel1 = gvb::ui::named(new QLabel(QStringLiteral(".:: SORTEOS SELECCIONADOS ::."), this), QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    box->addWidget(Panel1);
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {"id_sorteo", "Nro.Sorteo", ColumnKind::Text, 80},
        {"fecha", "Fecha", ColumnKind::Date, 90},
        {"cod_loteria", "Sorteo", ColumnKind::Text, 140},
        {"numero", "Nro.", ColumnKind::Text, 80},
        {"usu_sor", "Usuario", ColumnKind::Text, 90},
        {"clave", "Clave", ColumnKind::Text, 80},
        {"estado", "Status", ColumnKind::Text, 60},
        {"hora_sel", "Seleccionado el:", ColumnKind::Text, 140},
        {"hora_sor", "Sorteado el:", ColumnKind::Text, 140, {}, false},
    });
    box->addWidget(Tabla, 1);
    gvb::ui::PopupMenu popup(this, Tabla);
    BorrarSorteo1 = popup.add(QStringLiteral("Borrar Sorteo"), QStringLiteral("BorrarSorteo1"), [this] { BorrarSorteo1Click(); });
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
}

TfrmSorteador2::~TfrmSorteador2() {
    if (frmSorteador2 == this) frmSorteador2 = nullptr;
}

void TfrmSorteador2::FormShow() { Listar(); }

void TfrmSorteador2::Listar() {
    TfrmData& d = data();
    Tabla->ClearRows();
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query, QStringLiteral("select * from premiar order by fecha,hora_sel"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    if (r.query()->IsEmpty()) {
        d.Query->Close();
        ShowMessage(QStringLiteral("No existen registros!!!"));
        return;
    }
    gvb::fillGrid(*Tabla, *r.query());
}

void TfrmSorteador2::BorrarSorteo1Click() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    const QString draw = Tabla->text(QStringLiteral("id_sorteo"), row);
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta Completamente seguro de eliminar el sorteo Nro: ") + draw))
        return;
    TfrmData& d = data();
    const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query1, QStringLiteral("b_premiar_tri"),
                                      {QString(), QString(), draw, "E", d.cheuser2, d.BDBANCA, d.BDID},
                                      QStringLiteral("mero"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const QString answer = r.value(QStringLiteral("mero"));
    d.Query1->Close();
    ShowMessage(answer);
    Listar();
}
