#include "lotteries/Pmodificar2.h"

#include "lotteries/Porcentajes2.h"
#include "platform/FormRegistry.h"

TfrmPmodificar2* frmPmodificar2 = nullptr;

gvb::valores::OneSpec TfrmPmodificar2::spec() {
    gvb::valores::OneSpec s;
    s.caption = QStringLiteral(".:: Porcentaje Rec loteria::.");
    s.addCaption = QStringLiteral("...::: Agregar Porcentajes Receptores :::...");
    s.objectName = QStringLiteral("frmPmodificar2");
    s.ownerLabel = QStringLiteral("Receptor:");
    s.captions = gvb::valores::subBankCaptions();
    s.state = gvb::valores::StateControl::Status;
    s.premiaHiding = true;
    s.addKeeps = true;
    s.routine = QStringLiteral("porc_rec_uno");
    s.places = &gvb::valores::porcRecUno();
    s.audit = [](const gvb::valores::SavedValues& v) {
        return QStringLiteral("Modificar % y Premios Receptor:") + v.in.owner + QStringLiteral("   Loteria : ") +
               v.in.lottery + QStringLiteral("  ") + gvb::valores::auditValues(v.in.fields) +
               QStringLiteral("  Estado  : ") + v.in.state;
    };
    s.refill = [](const QString& owner) { gvb::ui::single<TfrmPorcentajes2>().Rellenar(owner); };
    return s;
}

TfrmPmodificar2::TfrmPmodificar2(QWidget* parent) : TValueOne(spec(), parent) {}

TfrmPmodificar2::~TfrmPmodificar2() {
    if (frmPmodificar2 == this) frmPmodificar2 = nullptr;
}
