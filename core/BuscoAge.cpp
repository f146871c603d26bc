#include "core/BuscoAge.h"

#include "platform/Grid.h"

#include <QLabel>

TfrmBuscoAge* frmBuscoAge = nullptr;

TfrmBuscoAge::TfrmBuscoAge(QWidget* parent)
    : gvb::ListPicker(QStringLiteral(".:: Buscar Agencia ::."),
                      {{QStringLiteral("Codigo"), QStringLiteral("codigo_age"), 80},
                       {QStringLiteral("Agencia"), QStringLiteral("nombre_age"), 240},
                       {QStringLiteral("Banca"), QStringLiteral("codigo_ban"), 70}},
                      parent) {
    setObjectName(QStringLiteral("frmBuscoAge"));
    rece = gvb::ui::named(new QLabel(this), QStringLiteral("rece"));
    rece->hide();
}

void TfrmBuscoAge::elegido(int row) { rece->setText(Tabla->text(2, row)); }

void TfrmBuscoAge::limpiarRespuesta() { rece->clear(); }
