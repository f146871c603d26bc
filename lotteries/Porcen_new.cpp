#include "lotteries/Porcen_new.h"

#include "platform/KeyFilter.h"

TfrmPorcen_new* frmPorcen_new = nullptr;

gvb::valores::SetSpec TfrmPorcen_new::spec() {
    gvb::valores::SetSpec s;
    s.caption = QStringLiteral("..:: Porcentajes de Agencia ::..");
    s.objectName = QStringLiteral("frmPorcen_new");
    s.captions = gvb::valores::agencyCaptions();
    s.status = true;
    s.keysOfA = gvb::ui::KeyFilter::digits() + QStringLiteral(".,-");
    s.routine = QStringLiteral("b_porc_age_todo");
    s.places = &gvb::valores::bPorcAgeTodo();
    s.audit = [](const gvb::valores::SavedValues& v) {
        return QStringLiteral("Modificar % y Premios Agen:") + v.in.owner + QStringLiteral("  ") + v.name +
               QStringLiteral("  ") + QStringLiteral(" Banca:") + v.bankCode + QStringLiteral("  Loterias : ") + v.idList +
               QStringLiteral("  ") + gvb::valores::auditValues(v.in.fields) + QStringLiteral("  Status :") + v.in.state;
    };
    return s;
}

TfrmPorcen_new::TfrmPorcen_new(QWidget* parent) : TValueSet(spec(), parent) {}

TfrmPorcen_new::~TfrmPorcen_new() {
    if (frmPorcen_new == this) frmPorcen_new = nullptr;
}
