#pragma once
// Registers the forms of the bank's own expenses (the concept tree, expense registration and its
// receipt) with the form registry.
void registerExpenseForms();
// The expenses' print layouts (gvb::rep::registerPrint); registerExpenseForms registers them too.
void registerExpensePrints();
