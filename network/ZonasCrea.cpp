/*
 * Creates a zone through an EditorForm built from a descriptor: the object name, caption, two
 * fields with their kind and length, and the size. The constructor looks up the two line edits by
 * their field names. The save override sends the code and detail to b_zon_crea and returns its
 * Outcome, and auditText supplies the audit line.
 */
#include "network/ZonasCrea.h"

#include <QLineEdit>

TfrmZonasCrea* frmZonasCrea = nullptr;

using gvb::kit::FieldKind;

TfrmZonasCrea::TfrmZonasCrea(QWidget* parent)
    : EditorForm(parent, {QStringLiteral("frmZonasCrea"),
                          QStringLiteral(".:: Crear Zonas ::."),
                          {
                              {QStringLiteral("xzona"), QStringLiteral("Zona:"), FieldKind::Code, 10},        // b_zonas.cod_zona
                              {QStringLiteral("xdesc"), QStringLiteral("Detalle:"), FieldKind::Text, 100},    // b_zonas.nom_zona
                          },
                          QSize(420, 150)}) {
    // line() finds the boxes by the names in the field list above, so those names must match.
    xzona = line(QStringLiteral("xzona"));
    xdesc = line(QStringLiteral("xdesc"));
}

TfrmZonasCrea::~TfrmZonasCrea() {
    if (frmZonasCrea == this) frmZonasCrea = nullptr;
}

// The server refuses an empty code and one that exists.
gvb::Outcome TfrmZonasCrea::save(TfrmData& d) {
    // Retry::Write sends the creation once, with the code and the detail as typed.
    return d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_zon_crea"), {xzona->text(), xdesc->text()});
}

// For code "01" this gives "Trabajo con la Zona -> 01".
QString TfrmZonasCrea::auditText() const { return QStringLiteral("Trabajo con la Zona -> ") + xzona->text(); }
