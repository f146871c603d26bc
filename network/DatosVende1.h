#pragma once
// ".:: Datos de Vendedores ::.": adds or changes one vendor's identity file. The caller sets before
// every showing Label31 ("A" add, "M" change; shown small at the right edge), the boxes, the items of
// "Agencia:" (the vendor's own agency in a change, none for a new vendor), Label29 (the vendor's bank
// id), Label30 (the stored "Horario" position) and the hidden "Usuario" item. On show the console's
// agencies are appended to "Agencia:" and the first item is selected, and the bank list is read
// again: a change selects the bank whose id is Label29's, none when no bank has it (then "Aceptar"
// asks for one); a new vendor starts on the first bank. "Aceptar" calls b_datos_vendedores: "0" is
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
    QLineEdit* Edit1 = nullptr;       // "Cedula: "
    QLineEdit* Edit2 = nullptr;       // "Nombre : "
    QLineEdit* Edit3 = nullptr;       // "Apellido : "
    QLineEdit* Edit4 = nullptr;       // "Direccion:" (the sales place)
    QLineEdit* Edit5 = nullptr;       // "Direccion Perso.:"
    QLineEdit* Edit6 = nullptr;       // "Telefono 1:" .. Edit9 "Telefono 4:"
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QComboBox* Bancos = nullptr;      // "Banco :" items "id name"
    QLineEdit* Edit11 = nullptr;      // "Cuenta :"
    // First reference: names, surnames, telephone, address, time known.
    QLineEdit* Edit12 = nullptr;
    QLineEdit* Edit13 = nullptr;
    QLineEdit* Edit14 = nullptr;
    QLineEdit* Edit15 = nullptr;
    QLineEdit* Edit16 = nullptr;
    // Second reference: names, surnames, telephone, address, time known.
    QLineEdit* Edit17 = nullptr;
    QLineEdit* Edit18 = nullptr;
    QLineEdit* Edit19 = nullptr;
    QLineEdit* Edit20 = nullptr;
    QLineEdit* Edit21 = nullptr;
    QComboBox* horario = nullptr;     // hidden "Horario :" ("NO", "SI"); not sent
    QComboBox* usuario = nullptr;     // hidden "Usuario :"; not sent
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // Set by the caller.
    QLabel* Label29 = nullptr;        // hidden: the vendor's bank id
    QLabel* Label30 = nullptr;        // hidden: the stored "Horario" position
    QLabel* Label31 = nullptr;        // "A" or "M"

    void cmdAceptarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmDatosVende1* frmDatosVende1;
