#pragma once
// Registers the forms of the accounts of agencies and sub-banks with the form registry.
void registerAccountsForms();
// The accounts' print layouts (reports/PrintCatalogue.h); registerAccountsForms() calls it.
void registerAccountsPrints();
