#include "network/NetworkForms.h"

#include "platform/FormRegistry.h"

void registerNetworkForms() {}
