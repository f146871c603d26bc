/*
 * Lists the zones of b_zonas through ListForm, supplying the grid's two columns, the query that
 * fills it, the creation dialog and the deletion request as overrides the base class calls.
 */
#include "network/zonas.h"

#include "network/ZonasCrea.h"
#include "platform/FormRegistry.h"

Tfrmzonas* frmzonas = nullptr;

Tfrmzonas::Tfrmzonas(QWidget* parent)
    : ListForm(parent, {QStringLiteral("frmzonas"),
                        QStringLiteral(".:: Zonas ::."),
                        QStringLiteral("Tabla"),
                        {
                            {QStringLiteral("cod_zona"), QStringLiteral("Zona"), gvb::ui::ColumnKind::Text, 100},
                            {QStringLiteral("nom_zona"), QStringLiteral("Ubicacion"), gvb::ui::ColumnKind::Text, 330},
                        },
                        false,
                        {},
                        QSize(520, 400)}) {}

Tfrmzonas::~Tfrmzonas() {
    if (frmzonas == this) frmzonas = nullptr;
}

gvb::Outcome Tfrmzonas::read(TfrmData& d) {
    return d.select(gvb::Retry::Read, d.Query1, QStringLiteral("SELECT * FROM b_zonas"));
}

void Tfrmzonas::openNew() { gvb::ui::single<TfrmZonasCrea>().ShowModal(); }

// The zone code is read from the row now and captured by value, so the confirmation text, the
// b_zon_eli call and the recorded message all name the same zone.
std::optional<Tfrmzonas::Deletion> Tfrmzonas::deletion(int row) {
    const QString code = Tabla->text(QStringLiteral("cod_zona"), row);
    return Deletion{QStringLiteral("Esta seguro de eliminar: \r-La Zona:") + code + QStringLiteral("\r"),
                    [=](TfrmData& d) { return d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_zon_eli"), {code}); },
                    QStringLiteral("Elimino la Zona -> ") + code};
}
