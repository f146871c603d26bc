#include "lotteries/Pmodificar.h"

#include "lotteries/Porcentajes.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"

TfrmPmodificar* frmPmodificar = nullptr;

gvb::valores::OneSpec TfrmPmodificar::spec() {
    gvb::valores::OneSpec s;
    s.caption = QStringLiteral(".:: Modificar una Loteria::.");
    s.objectName = QStringLiteral("frmPmodificar");
    s.ownerLabel = QStringLiteral("Agencia:");
    s.captions = gvb::valores::agencyCaptions();
    s.state = gvb::valores::StateControl::Combo;
    // The comma and the sign reach the amount rule, which reads or refuses them.
    s.keysOfA = gvb::ui::KeyFilter::digits() + QStringLiteral(".,-=");
    s.routine = QStringLiteral("porc_age_uno");
    s.places = &gvb::valores::porcAgeUno();
    s.audit = [](const gvb::valores::SavedValues& v) {
        return QStringLiteral("Modificar % y Premios Agen:") + v.in.owner + u' ' + QStringLiteral(" Banca:") + v.bankCode +
               QStringLiteral("  Loteria : ") + v.in.lottery + QStringLiteral("  ") + gvb::valores::auditValues(v.in.fields);
    };
    s.refill = [](const QString& owner) { gvb::ui::single<TfrmPorcentajes>().Rellenar(owner); };
    return s;
}

TfrmPmodificar::TfrmPmodificar(QWidget* parent) : TValueOne(spec(), parent) {}

TfrmPmodificar::~TfrmPmodificar() {
    if (frmPmodificar == this) frmPmodificar = nullptr;
}
