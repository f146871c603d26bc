#pragma once
// The application's form catalogue: which forms the entry point creates before anyone signs in,
// which the form factory creates afterwards, and the one list of forms whose screen is still to be
// built. Every class the main menu opens and every name of the two creation lists is either a
// registered, openable form or on that list; the catalogue's test (tests/app) checks it, and every
// change that builds a form takes its name off the list.
#include "platform/FormRegistry.h"

#include <QStringList>

#include <vector>

namespace gvb::menu {
struct Item;
}

namespace gvb::forms {

const QStringList& startForms();     // created by the entry point before sign-in, in this order
const QStringList& factoryForms();   // created by the form factory after sign-in, in this order
const QStringList& toBeBuilt();      // forms whose screen does not exist yet

// The entry point's creation of the start list: every registered form of it not created yet. It
// reports, in one error box, the forms whose creation failed and the names that are neither
// registered nor still to be built; returns what it reported ("TfrmX: why").
QStringList createAtStart();
// The factory's creation of its list; returns the failures ("TfrmX: the error's text").
QStringList createByFactory();

// What is wrong with the catalogue, given the menu's table and the registered forms: targets and
// list names that are neither openable nor still to be built, names still to be built that exist
// now or that nothing names, and fields an entry sets that its registered form lacks or that take
// another kind of value. Creates the registered forms the table names. Empty when all is well.
QStringList check(const std::vector<gvb::menu::Item>& items);

}  // namespace gvb::forms
