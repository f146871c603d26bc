#include "core/CoreForms.h"

#include "core/abarra.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerCoreForms() {
    registerForm<TfrmAbarra>("TfrmAbarra", frmAbarra);
}
