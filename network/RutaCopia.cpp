#include "network/RutaCopia.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "network/RouteOrders.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmRutaCopia* frmRutaCopia = nullptr;

TfrmRutaCopia::TfrmRutaCopia(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRutaCopia"));
    setCaption(QStringLiteral(".:: Copiar Ruta ::."));
    resize(380, 200);

    xorigen = named(new QComboBox(this), QStringLiteral("xorigen"));
    xGrupo = named(new QComboBox(this), QStringLiteral("xGrupo"));
    Semana = named(new QComboBox(this), QStringLiteral("Semana"));
    Semana->addItems(gvb::rutas::weekTexts());

    auto* header = new QLabel(QStringLiteral("Copiar desde Ruta 99"), this);
    header->setAlignment(Qt::AlignCenter);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Cobrador Origen  :"), xorigen);
    fields->addRow(QStringLiteral("Cobrador Destino :"), xGrupo);
    fields->addRow(QStringLiteral("Semana :"), Semana);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(header);
    outer->addLayout(fields);
    outer->addLayout(buttons.layout());
}

TfrmRutaCopia::~TfrmRutaCopia() {
    if (frmRutaCopia == this) frmRutaCopia = nullptr;
}

void TfrmRutaCopia::FormShow() {
    TfrmData& d = data();
    {
        const QSignalBlocker quiet(xorigen);
        xorigen->clear();
        // The templates are the head bank's, also at a sub-bank console.
        const gvb::Outcome r = d.select(
            gvb::Retry::Read, d.Query,
            QStringLiteral("SELECT codigo_cob,CualNombreCobrador(codigo_cob) descripcion FROM ruta_cobrador WHERE semana=") +
                d.Q(gvb::rutas::kTemplateWeek) + QStringLiteral(" AND codigo_ban=") + d.Q(gvb::scope::kHeadOfficeCode) +
                QStringLiteral(" ORDER BY codigo_cob"));
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        gvb::fillCombo(*xorigen, *r.query(), {{QStringLiteral("codigo_cob")}, {}, true});
        xorigen->setCurrentIndex(xorigen->count() > 0 ? 0 : -1);
    }
    gvb::rutas::fillActiveCollectors(d, *xGrupo);
}

void TfrmRutaCopia::cmdAceptarClick() {
    TfrmData& d = data();
    const gvb::Outcome r = gvb::rutas::callRoute(d, QStringLiteral("copiar99"),
                                                 {{QStringLiteral("cobrador"), xGrupo->currentText()},
                                                  {QStringLiteral("semana"), Semana->currentText()},
                                                  {QStringLiteral("cobrador99"), xorigen->currentText()}});
    if (!gvb::rutas::showReply(d, r)) return;
    setModalResult(gvb::ui::mrOk);
}
