#pragma once
// ".:: Copiar Ruta ::.": copies a template route of the head bank (week "99" of '0001') to a
// collector of the console's bank for any week (the caller presets Semana to the current one).
// "Aceptar" sends the copy, shows the reply and closes; a refusal is shown and the dialog stays.
// Created before sign-in: the constructor runs no statement.
#include "platform/Form.h"

class QComboBox;
class QPushButton;

class TfrmRutaCopia : public TForm {
    Q_OBJECT
public:
    explicit TfrmRutaCopia(QWidget* parent = nullptr);
    ~TfrmRutaCopia() override;

    QComboBox* xorigen = nullptr;     // "Cobrador Origen  :": collectors with a template route
    QComboBox* xGrupo = nullptr;      // "Cobrador Destino :": active collectors of the console's bank
    QComboBox* Semana = nullptr;      // "Semana :": the 56 week texts, preset by the caller
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void cmdAceptarClick();

protected:
    void FormShow() override;
};

extern TfrmRutaCopia* frmRutaCopia;
