#include "lotteries/Mmodificar.h"

#include "lotteries/Maximos.h"
#include "platform/FormRegistry.h"

TfrmMmodificar* frmMmodificar = nullptr;

gvb::valores::OneSpec TfrmMmodificar::spec() {
    gvb::valores::OneSpec s;
    s.caption = QStringLiteral(".:: Maximos x Loteria ::.");
    s.addCaption = QStringLiteral("...::: Agregar Maximos a Receptores :::...");
    s.objectName = QStringLiteral("frmMmodificar");
    s.ownerLabel = QStringLiteral("Receptor:");
    s.captions = gvb::valores::maximaCaptions();
    s.state = gvb::valores::StateControl::None;
    s.addKeeps = true;
    s.routine = QStringLiteral("porc_max_uno");
    s.places = &gvb::valores::porcMaxUno();
    s.audit = [](const gvb::valores::SavedValues& v) {
        return QStringLiteral("Modificar Maximos y % a :") + v.in.owner + u' ' + QStringLiteral(" Banca:") + v.bankCode +
               QStringLiteral("  Loteria : ") + v.in.lottery + QStringLiteral("  ") + gvb::valores::auditValues(v.in.fields);
    };
    s.refill = [](const QString& owner) { gvb::ui::single<TfrmMaximos>().Rellenar(owner); };
    return s;
}

TfrmMmodificar::TfrmMmodificar(QWidget* parent) : TValueOne(spec(), parent) {}

TfrmMmodificar::~TfrmMmodificar() {
    if (frmMmodificar == this) frmMmodificar = nullptr;
}
