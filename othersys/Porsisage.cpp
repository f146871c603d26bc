/*
 * Builds the five agency-parameter forms. Each constructor hands agencyParams() to its othersys
 * base. The list reaches its add, copy and modify forms through single<>(), and the add and copy
 * forms both obtain their dialog as single<TfrmPorsisage11>(). Each form has a global pointer that
 * starts null and that its destructor clears.
 */
#include "othersys/Porsisage.h"

#include "platform/FormRegistry.h"

using gvb::othersys::agencyParams;
using gvb::ui::single;

TfrmPorsisage* frmPorsisage = nullptr;
TfrmPorsisage1* frmPorsisage1 = nullptr;
TfrmPorsisage11* frmPorsisage11 = nullptr;
TfrmPorsisage2* frmPorsisage2 = nullptr;
TfrmPorsisage3* frmPorsisage3 = nullptr;

TfrmPorsisage11::TfrmPorsisage11(QWidget* parent) : ParamDialog(parent, agencyParams()) {}
// Clears the global only while it still points at this instance, so destroying a different
// instance leaves the current pointer in place.
TfrmPorsisage11::~TfrmPorsisage11() {
    if (frmPorsisage11 == this) frmPorsisage11 = nullptr;
}

TfrmPorsisage2::TfrmPorsisage2(QWidget* parent) : ParamModify(parent, agencyParams()) {}
TfrmPorsisage2::~TfrmPorsisage2() {
    if (frmPorsisage2 == this) frmPorsisage2 = nullptr;
}

TfrmPorsisage1::TfrmPorsisage1(QWidget* parent) : ParamAdd(parent, agencyParams()) {}
TfrmPorsisage1::~TfrmPorsisage1() {
    if (frmPorsisage1 == this) frmPorsisage1 = nullptr;
}

gvb::othersys::ParamDialog& TfrmPorsisage1::dialog() { return single<TfrmPorsisage11>(); }

TfrmPorsisage3::TfrmPorsisage3(QWidget* parent) : ParamCopy(parent, agencyParams()) {}
TfrmPorsisage3::~TfrmPorsisage3() {
    if (frmPorsisage3 == this) frmPorsisage3 = nullptr;
}

gvb::othersys::ParamDialog& TfrmPorsisage3::dialog() { return single<TfrmPorsisage11>(); }

TfrmPorsisage::TfrmPorsisage(QWidget* parent) : ParamList(parent, agencyParams()) {}
TfrmPorsisage::~TfrmPorsisage() {
    if (frmPorsisage == this) frmPorsisage = nullptr;
}

gvb::othersys::CandidatesForm& TfrmPorsisage::addForm() { return single<TfrmPorsisage1>(); }
gvb::othersys::CandidatesForm& TfrmPorsisage::copyForm() { return single<TfrmPorsisage3>(); }
gvb::othersys::ParamModify& TfrmPorsisage::modifyForm() { return single<TfrmPorsisage2>(); }
