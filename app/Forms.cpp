#include "app/Forms.h"

#include "core/CoreForms.h"

void registerAllForms() {
    registerCoreForms();
}
