#include "lotteries/Porce_new3.h"

TfrmPorce_new3* frmPorce_new3 = nullptr;

gvb::valores::SetSpec TfrmPorce_new3::spec() {
    gvb::valores::SetSpec s;
    s.caption = QStringLiteral(".:: Valores de Maximos ::.");
    s.objectName = QStringLiteral("frmPorce_new3");
    s.captions = gvb::valores::maximaCaptions();
    s.routine = QStringLiteral("b_porc_max_todo");
    s.places = &gvb::valores::bPorcMaxTodo();
    s.audit = [](const gvb::valores::SavedValues& v) {
        return QStringLiteral("Modificar Valores Maximos Receptor:") + v.in.owner + QStringLiteral("  ") + v.name +
               QStringLiteral("  ") + QStringLiteral(" Banca:") + v.bankCode + QStringLiteral("  Loterias : ") + v.idList +
               QStringLiteral("  ") + gvb::valores::auditValues(v.in.fields);
    };
    return s;
}

TfrmPorce_new3::TfrmPorce_new3(QWidget* parent) : TValueSet(spec(), parent) {}

TfrmPorce_new3::~TfrmPorce_new3() {
    if (frmPorce_new3 == this) frmPorce_new3 = nullptr;
}
