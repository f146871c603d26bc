#pragma once
// ".:: Agregar Nuevo Dispositivo ::.": adds a device to the mobile-device user in `usua` through
// b_cel_dispositivo. The type is the index of the combo's item ("0" for its empty first item,
// "1" Celular, "2" Table, "3" Otro Dispo.), which `tipoDispositivo` shows; owner and phone may be empty. The
// form closes once the server answered, whatever the answer ("Creacion Exitosa..." after "1",
// "Error en Proceso..." after "0"); a call that fails is shown and the form stays open.
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmDm_usua51 : public TForm {
    Q_OBJECT
public:
    explicit TfrmDm_usua51(QWidget* parent = nullptr);
    ~TfrmDm_usua51() override;

    QLabel* usua = nullptr;            // "Usuario:" the login, set by the caller
    QComboBox* ccEstado = nullptr;     // "Dispositivo:" "", "Celular", "Table", "Otro Dispo."
    QLabel* tipoDispositivo = nullptr;   // the chosen item's index
    QLineEdit* propietario = nullptr;    // "Propietario:"
    QLineEdit* telefono = nullptr;       // "Telefono :"
    QPushButton* cmdAgregar = nullptr; // "Aceptar"
    QPushButton* cmdCerrar = nullptr;  // "Cerrar"

    void ccEstadoChange();
    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmDm_usua51* frmDm_usua51;
