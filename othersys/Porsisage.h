/*
 * Declares the five agency-parameter forms, each a thin subclass of one othersys base (list, add,
 * modify, copy, dialog) with a matching global pointer. Only the list and the add and copy forms
 * override anything: the list names the forms it opens, and the add and copy forms name their
 * dialog.
 */
#pragma once
// The other systems' parameters of the agencies: the five forms of othersys/SystemParams.h for the
// agencies' table and writers. The list is opened from "PARAMETROS " > "AgenciaS".
#include "othersys/SystemParams.h"

class TfrmPorsisage11 : public gvb::othersys::ParamDialog {
    Q_OBJECT
public:
    explicit TfrmPorsisage11(QWidget* parent = nullptr);
    ~TfrmPorsisage11() override;
};

class TfrmPorsisage2 : public gvb::othersys::ParamModify {
    Q_OBJECT
public:
    explicit TfrmPorsisage2(QWidget* parent = nullptr);
    ~TfrmPorsisage2() override;
};

class TfrmPorsisage1 : public gvb::othersys::ParamAdd {
    Q_OBJECT
public:
    explicit TfrmPorsisage1(QWidget* parent = nullptr);
    ~TfrmPorsisage1() override;

protected:
    gvb::othersys::ParamDialog& dialog() override;
};

class TfrmPorsisage3 : public gvb::othersys::ParamCopy {
    Q_OBJECT
public:
    explicit TfrmPorsisage3(QWidget* parent = nullptr);
    ~TfrmPorsisage3() override;

protected:
    gvb::othersys::ParamDialog& dialog() override;
};

// Its three overrides return this header's add, copy and modify forms, which keeps the list tied
// to the agency forms rather than the sub-bank ones.
class TfrmPorsisage : public gvb::othersys::ParamList {
    Q_OBJECT
public:
    explicit TfrmPorsisage(QWidget* parent = nullptr);
    ~TfrmPorsisage() override;

protected:
    gvb::othersys::CandidatesForm& addForm() override;
    gvb::othersys::CandidatesForm& copyForm() override;
    gvb::othersys::ParamModify& modifyForm() override;
};

extern TfrmPorsisage* frmPorsisage;
extern TfrmPorsisage1* frmPorsisage1;
extern TfrmPorsisage11* frmPorsisage11;
extern TfrmPorsisage2* frmPorsisage2;
extern TfrmPorsisage3* frmPorsisage3;
