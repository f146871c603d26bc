#include "core/BuscoAge.h"

#include "platform/Grid.h"

#include <QLabel>

TfrmBuscoAge* frmBuscoAge = nullptr;

TfrmBuscoAge::TfrmBuscoAge(QWidget* parent)
    : gvb::ListPicker(QStringLiteral(".:: Buscar Agencia ::."),
                      {{QStringLiteral("codigo_age"), QStringLiteral("Codigo"), 80},
                       {QStringLiteral("nombre_age"), QStringLiteral("Agencia"), 240},
                       {QStringLiteral("codigo_ban"), QStringLiteral("Banca"), 70}},
                      parent) {
    setObjectName(QStringLiteral("frmBuscoAge"));
    rece = gvb::ui::named(new QLabel(this), QStringLiteral("rece"));
    rece->hide();
}

void TfrmBuscoAge::elegido(int row) { rece->setText(Tabla->text(QStringLiteral("codigo_ban"), row)); }

void TfrmBuscoAge::limpiarRespuesta() { rece->clear(); }
