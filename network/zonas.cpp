#include "network/zonas.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "network/ZonasCrea.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QPushButton>
#include <QVBoxLayout>

Tfrmzonas* frmzonas = nullptr;

Tfrmzonas::Tfrmzonas(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmzonas"));
    setCaption(QStringLiteral(".:: Zonas ::."));
    resize(520, 400);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {QStringLiteral("cod_zona"), QStringLiteral("Zona"), ColumnKind::Text, 100},
        {QStringLiteral("nom_zona"), QStringLiteral("Ubicacion"), ColumnKind::Text, 330},
    });

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());
}

Tfrmzonas::~Tfrmzonas() {
    if (frmzonas == this) frmzonas = nullptr;
}

void Tfrmzonas::FormShow() { Rellenar(); }

void Tfrmzonas::Rellenar() {
    TfrmData& d = *frmData;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, QStringLiteral("SELECT * FROM b_zonas"));
    if (!r) {
        Tabla->ClearRows();
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Tabla, *r.query());
}

void Tfrmzonas::cmdAgregarClick() {
    gvb::ui::single<TfrmZonasCrea>().ShowModal();
    Rellenar();
}

void Tfrmzonas::cmdEliminarClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    const QString code = Tabla->text(QStringLiteral("cod_zona"), row);
    if (Confirm(QStringLiteral("Información"),
                QStringLiteral("Esta seguro de eliminar: \r-La Zona:") + code + QStringLiteral("\r"),
                gvb::ui::Icon::Question)) {
        TfrmData& d = *frmData;
        const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_zon_eli"), {code});
        if (!r)
            gvb::showFailure(r);
        else
            d.audit(QStringLiteral("Elimino la Zona -> ") + code);
    }
    Rellenar();
}
