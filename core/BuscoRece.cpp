#include "core/BuscoRece.h"

TfrmBuscoRece* frmBuscoRece = nullptr;

TfrmBuscoRece::TfrmBuscoRece(QWidget* parent)
    : gvb::ListPicker(QStringLiteral(".:: Busco Receptor ::."),
                      {{QStringLiteral("Codigo"), QStringLiteral("codigo_ban"), 80},
                       {QStringLiteral("Receptor"), QStringLiteral("nombre_ban"), 300},
                       {QStringLiteral("Padre"), QString(), 60, false}},
                      parent) {
    setObjectName(QStringLiteral("frmBuscoRece"));
}
