#pragma once
// Registers every form of the console with the form registry: each subsystem's registration in
// turn. The entry point calls it once; the form catalogue's test calls it to check the catalogue
// against the forms that exist.
void registerAllForms();
