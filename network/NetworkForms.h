#pragma once
// Registers every form of the sales network with the form registry (app/Forms.cpp calls it after
// the core's). A network form reaches a lottery form only through the registry and the interfaces
// of core/FormFields.h.
void registerNetworkForms();
// The network's print layouts (reports/PrintCatalogue.h); registerNetworkForms() calls it.
void registerNetworkPrints();
