/*
 * Sets up the payments and sends window on the day-movements base, reading pagos_envios for
 * agencies and pagos_envios_rec for sub-banks.
 */
#include "accounts/Res_Fin_Pe.h"

TfrmRes_Fin_Pe* frmRes_Fin_Pe = nullptr;

TfrmRes_Fin_Pe::TfrmRes_Fin_Pe(QWidget* parent)
    : DayMovements(parent, QStringLiteral(".:: Resumen Final Pagos Envios ::."), QStringLiteral("PAGOS / ENVIOS"),
                   QStringLiteral("pagos"), QStringLiteral("pagos_envios"), QStringLiteral("pagos_envios_rec")) {
    setObjectName(QStringLiteral("frmRes_Fin_Pe"));
}

TfrmRes_Fin_Pe::~TfrmRes_Fin_Pe() {
    // The global is cleared only while it still names this window.
    if (frmRes_Fin_Pe == this) frmRes_Fin_Pe = nullptr;
}
