#include "core/CoreForms.h"

#include "core/Clave.h"
#include "core/Indexo.h"
#include "core/Menu.h"
#include "core/Menuvalida.h"
#include "core/abarra.h"
#include "platform/FormRegistry.h"

using gvb::ui::registerForm;

void registerCoreForms() {
    registerForm<TfrmAbarra>("TfrmAbarra", frmAbarra);
    registerForm<TfrmClave>("TfrmClave", frmClave);
    registerForm<TfrmMenu>("TfrmMenu", frmMenu);
    registerForm<TfrmIndexo>("TfrmIndexo", frmIndexo);
    registerForm<TfrmMenuvalida>("TfrmMenuvalida", frmMenuvalida);
}
