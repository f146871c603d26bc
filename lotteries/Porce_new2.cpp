#include "lotteries/Porce_new2.h"

TfrmPorce_new2* frmPorce_new2 = nullptr;

gvb::valores::SetSpec TfrmPorce_new2::spec() {
    gvb::valores::SetSpec s;
    s.caption = QStringLiteral(".:: Modificar Porcentajes Receptor ::.");
    s.objectName = QStringLiteral("frmPorce_new2");
    s.captions = gvb::valores::subBankCaptions();
    s.status = true;
    s.premiaHiding = true;
    s.routine = QStringLiteral("b_porc_rec_todo");
    s.places = &gvb::valores::bPorcRecTodo();
    s.audit = [](const gvb::valores::SavedValues& v) {
        return QStringLiteral("Modificar % y Premios Receptor:") + v.in.owner + QStringLiteral("  ") + v.name +
               QStringLiteral("  Loterias : ") + v.idList + QStringLiteral("  ") + gvb::valores::auditValues(v.in.fields) +
               QStringLiteral(" Estado: ") + v.in.state;
    };
    return s;
}

TfrmPorce_new2::TfrmPorce_new2(QWidget* parent) : TValueSet(spec(), parent) {}

TfrmPorce_new2::~TfrmPorce_new2() {
    if (frmPorce_new2 == this) frmPorce_new2 = nullptr;
}
