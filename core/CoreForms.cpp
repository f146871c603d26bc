#include "core/CoreForms.h"

#include "core/CodigoCon.h"
#include "core/Data.h"
#include "core/Iniciar.h"
#include "core/abarra.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerCoreForms() {
    registerForm<TfrmIniciar>("TfrmIniciar", frmIniciar);
    registerForm<TfrmData>("TfrmData", frmData);
    registerForm<TfrmCodigoCon>("TfrmCodigoCon", frmCodigoCon);
    registerForm<TfrmAbarra>("TfrmAbarra", frmAbarra);
}
