/*
 * Builds the five sub-bank parameter forms in the same shape as the agency ones. Every constructor
 * passes subBankParams() to its othersys base, and the list reaches its add, copy and modify forms
 * through single<>(). The add and copy forms share the dialog type TfrmPorsisrece11. Each form's
 * global pointer starts null and is cleared by its destructor.
 */
#include "othersys/Porsisrece.h"

#include "platform/FormRegistry.h"

using gvb::othersys::subBankParams;
using gvb::ui::single;

TfrmPorsisrece* frmPorsisrece = nullptr;
TfrmPorsisrece1* frmPorsisrece1 = nullptr;
TfrmPorsisrece11* frmPorsisrece11 = nullptr;
TfrmPorsisrece2* frmPorsisrece2 = nullptr;
TfrmPorsisrece3* frmPorsisrece3 = nullptr;

TfrmPorsisrece11::TfrmPorsisrece11(QWidget* parent) : ParamDialog(parent, subBankParams()) {}
// Compares with this before clearing, so only the instance the global currently names resets it.
TfrmPorsisrece11::~TfrmPorsisrece11() {
    if (frmPorsisrece11 == this) frmPorsisrece11 = nullptr;
}

TfrmPorsisrece2::TfrmPorsisrece2(QWidget* parent) : ParamModify(parent, subBankParams()) {}
TfrmPorsisrece2::~TfrmPorsisrece2() {
    if (frmPorsisrece2 == this) frmPorsisrece2 = nullptr;
}

TfrmPorsisrece1::TfrmPorsisrece1(QWidget* parent) : ParamAdd(parent, subBankParams()) {}
TfrmPorsisrece1::~TfrmPorsisrece1() {
    if (frmPorsisrece1 == this) frmPorsisrece1 = nullptr;
}

// Add and copy return the same dialog class, so a change to TfrmPorsisrece11 affects both paths.
gvb::othersys::ParamDialog& TfrmPorsisrece1::dialog() { return single<TfrmPorsisrece11>(); }

TfrmPorsisrece3::TfrmPorsisrece3(QWidget* parent) : ParamCopy(parent, subBankParams()) {}
TfrmPorsisrece3::~TfrmPorsisrece3() {
    if (frmPorsisrece3 == this) frmPorsisrece3 = nullptr;
}

gvb::othersys::ParamDialog& TfrmPorsisrece3::dialog() { return single<TfrmPorsisrece11>(); }

TfrmPorsisrece::TfrmPorsisrece(QWidget* parent) : ParamList(parent, subBankParams()) {}
TfrmPorsisrece::~TfrmPorsisrece() {
    if (frmPorsisrece == this) frmPorsisrece = nullptr;
}

gvb::othersys::CandidatesForm& TfrmPorsisrece::addForm() { return single<TfrmPorsisrece1>(); }
gvb::othersys::CandidatesForm& TfrmPorsisrece::copyForm() { return single<TfrmPorsisrece3>(); }
gvb::othersys::ParamModify& TfrmPorsisrece::modifyForm() { return single<TfrmPorsisrece2>(); }
