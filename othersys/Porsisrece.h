/*
 * Declares the five sub-bank parameter forms as thin subclasses of the othersys bases, each paired
 * with a global pointer defined in Porsisrece.cpp. The list overrides the three accessors for its
 * add, copy and modify forms, and the add and copy forms override dialog(). The dialog and modify
 * forms add only a constructor and destructor.
 */
#pragma once
// The other systems' parameters of the sub-banks: the five forms of othersys/SystemParams.h for the
// sub-banks' table and writers. The list is opened from "PARAMETROS " > "Receptores".
#include "othersys/SystemParams.h"

class TfrmPorsisrece11 : public gvb::othersys::ParamDialog {
    Q_OBJECT
public:
    explicit TfrmPorsisrece11(QWidget* parent = nullptr);
    ~TfrmPorsisrece11() override;
};

class TfrmPorsisrece2 : public gvb::othersys::ParamModify {
    Q_OBJECT
public:
    explicit TfrmPorsisrece2(QWidget* parent = nullptr);
    ~TfrmPorsisrece2() override;
};

class TfrmPorsisrece1 : public gvb::othersys::ParamAdd {
    Q_OBJECT
public:
    explicit TfrmPorsisrece1(QWidget* parent = nullptr);
    ~TfrmPorsisrece1() override;

protected:
    gvb::othersys::ParamDialog& dialog() override;
};

class TfrmPorsisrece3 : public gvb::othersys::ParamCopy {
    Q_OBJECT
public:
    explicit TfrmPorsisrece3(QWidget* parent = nullptr);
    ~TfrmPorsisrece3() override;

protected:
    gvb::othersys::ParamDialog& dialog() override;
};

class TfrmPorsisrece : public gvb::othersys::ParamList {
    Q_OBJECT
public:
    explicit TfrmPorsisrece(QWidget* parent = nullptr);
    ~TfrmPorsisrece() override;

protected:
    gvb::othersys::CandidatesForm& addForm() override;
    gvb::othersys::CandidatesForm& copyForm() override;
    gvb::othersys::ParamModify& modifyForm() override;
};

// Each pointer starts null and is reset by its own destructor while it still names that instance.
extern TfrmPorsisrece* frmPorsisrece;
extern TfrmPorsisrece1* frmPorsisrece1;
extern TfrmPorsisrece11* frmPorsisrece11;
extern TfrmPorsisrece2* frmPorsisrece2;
extern TfrmPorsisrece3* frmPorsisrece3;
