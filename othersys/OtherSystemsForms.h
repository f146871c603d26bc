#pragma once
// Registers the forms of the other systems (the charge concepts and the other systems' definitions,
// their import, closings, parameters and reports) with the form registry.
void registerOtherSystemsForms();
// The other systems' print layouts (reports/PrintCatalogue.h); registerOtherSystemsForms() calls it.
void registerOtherSystemsPrints();
