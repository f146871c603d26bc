#pragma once
// Registers the forms of the prizes and tickets (winning numbers, prize settlement, ticket detail
// and annulment, prize reports) with the form registry.
void registerPrizeForms();
// The prizes' print layouts (reports/PrintCatalogue.h); registerPrizeForms() calls it.
void registerPrizePrints();
