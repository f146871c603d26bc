#pragma once
// Registers every form of the console core with the form registry (the entry point and the tests
// call it once). Each form's global variable follows the instance the registry creates.
void registerCoreForms();
