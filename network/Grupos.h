#pragma once
// "Grupos": adds (Mision "1") or changes (Mision "2") an agency group of the console's bank. The
// group goes to the server as one JSON document {"grupo","descripcion","cobranza","ban","usu","tok"}
// written by gvb::json::groupDocument, so what is typed stays inside its own value. AddGrp answers
// '1' or the reason it refused; EditGrp refuses through SQLSTATE 45000. A refusal is shown and the
// editor stays open. When changing, the "Cobra :" choice starts from the group's stored flag.
#include "core/ListEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TfrmGrupos : public gvb::kit::EditorForm {
    Q_OBJECT
public:
    explicit TfrmGrupos(QWidget* parent = nullptr);
    ~TfrmGrupos() override;

    QLabel* cLoteriar = nullptr;     // after "Receptor:": the console's bank
    QLineEdit* cgrupo = nullptr;     // "Grupo :", disabled when changing
    QLineEdit* cdesc = nullptr;      // "Descripcion :"
    QComboBox* cobra = nullptr;      // "Cobra :   ": "NO" (0), "SI" (1)
    // Hidden, set by the list before every showing.
    QLabel* Mision = nullptr;        // "1" add, "2" change
    QLabel* traigo = nullptr;        // "X" when changing, else empty
    QLabel* viejo = nullptr;         // the group's code when changing

protected:
    void FormShow() override;
    gvb::Outcome save(TfrmData& d) override;
};

extern TfrmGrupos* frmGrupos;
