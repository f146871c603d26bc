#pragma once
// "Desautorizar Agencias": asks for an agency, lists its terminal serials (on a sub-bank console only
// an agency of its sub-tree lists any) and withdraws the selected one after a confirmation
// (b_age_aut, operation 'E'). One agency per opening: the form closes after the confirmation's
// answer. Without a selected serial "Desautorizar" does nothing.
#include "platform/Form.h"

class QLabel;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmDesautorizar : public TForm {
    Q_OBJECT
public:
    explicit TfrmDesautorizar(QWidget* parent = nullptr);
    ~TfrmDesautorizar() override;

    QLabel* codAgencia = nullptr;      // the agency code typed in the input box
    gvb::ui::Grid* Tabla = nullptr;    // id "Id", codigo "Serial"
    QPushButton* cmdAgregar = nullptr; // "Desautorizar"
    QPushButton* cmdCerrar = nullptr;

    void cmdAgregarClick();
    void cmdCerrarClick() { Close(); }

protected:
    void FormShow() override;

private:
    void listar();
};

extern TfrmDesautorizar* frmDesautorizar;
