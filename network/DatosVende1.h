#pragma once
// ".:: Datos de Vendedores ::.": adds or changes one vendor's identity file. The caller sets before
// every showing modo ("A" add, "M" change; shown small at the right edge), the boxes, the items of
// "Agencia:" (the vendor's own agency in a change, none for a new vendor), bancoId (the vendor's
// bank id), horarioGuardado (the stored "Horario" position) and the hidden "Usuario" item. On show
// the console's agencies are appended to "Agencia:" and the first item is selected, and the bank
// list is read again: a change selects the bank whose id is bancoId's, none when no bank has it
// (then "Aceptar" asks for one); a new vendor starts on the first bank. "Aceptar" calls b_datos_vendedores: "0" is
// "Error en Proceso..." and the editor stays open; "1" is audited, "Proceso Exitoso..." and closes.
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmDatosVende1 : public TForm {
    Q_OBJECT
public:
    explicit TfrmDatosVende1(QWidget* parent = nullptr);
    ~TfrmDatosVende1() override;

    QComboBox* cLoteriar = nullptr;   // "Agencia:" items "CODE name"
    QLineEdit* cedula = nullptr;      // "Cedula: "
    QLineEdit* nombre = nullptr;      // "Nombre : "
    QLineEdit* apellido = nullptr;    // "Apellido : "
    QLineEdit* direccion = nullptr;   // "Direccion:" (the sales place)
    QLineEdit* direccionPersonal = nullptr;   // "Direccion Perso.:"
    QLineEdit* telefono1 = nullptr;           // "Telefono 1:" .. telefono4 "Telefono 4:"
    QLineEdit* telefono2 = nullptr;
    QLineEdit* telefono3 = nullptr;
    QLineEdit* telefono4 = nullptr;
    QComboBox* Bancos = nullptr;      // "Banco :" items "id name"
    QLineEdit* cuenta = nullptr;      // "Cuenta :"
    // First reference: names, surnames, telephone, address, time known.
    QLineEdit* ref1Nombre = nullptr;
    QLineEdit* ref1Apellido = nullptr;
    QLineEdit* ref1Telefono = nullptr;
    QLineEdit* ref1Direccion = nullptr;
    QLineEdit* ref1Tiempo = nullptr;
    // Second reference: names, surnames, telephone, address, time known.
    QLineEdit* ref2Nombre = nullptr;
    QLineEdit* ref2Apellido = nullptr;
    QLineEdit* ref2Telefono = nullptr;
    QLineEdit* ref2Direccion = nullptr;
    QLineEdit* ref2Tiempo = nullptr;
    QComboBox* horario = nullptr;     // hidden "Horario :" ("NO", "SI"); not sent
    QComboBox* usuario = nullptr;     // hidden "Usuario :"; not sent
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // Set by the caller.
    QLabel* bancoId = nullptr;           // hidden: the vendor's bank id
    QLabel* horarioGuardado = nullptr;   // hidden: the stored "Horario" position
    QLabel* modo = nullptr;              // "A" or "M"

    void cmdAceptarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmDatosVende1* frmDatosVende1;
