#pragma once
// Registers every form of the console core with the form registry (the entry point and the tests
// call it once). Each form's global variable follows the instance the registry creates.
void registerCoreForms();

// Shows what the data layer has to tell the user (gvb::notify) in the console's dialogs and the
// lost-connection notice. registerCoreForms does it; a test that needs no forms may call it alone.
void installDataNotices();
