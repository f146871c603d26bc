#pragma once
// Registers every form of the sales network with the form registry (the entry point and the tests
// call it once, after registerCoreForms).
void registerNetworkForms();
