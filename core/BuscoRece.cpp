#include "core/BuscoRece.h"

TfrmBuscoRece* frmBuscoRece = nullptr;

TfrmBuscoRece::TfrmBuscoRece(QWidget* parent)
    : gvb::ListPicker(QStringLiteral(".:: Busco Receptor ::."),
                      {{QStringLiteral("codigo_ban"), QStringLiteral("Codigo"), 80},
                       {QStringLiteral("nombre_ban"), QStringLiteral("Receptor"), 300},
                       {QStringLiteral("padre"), QStringLiteral("Padre"), 60, false}},
                      parent) {
    setObjectName(QStringLiteral("frmBuscoRece"));
}
