#pragma once
// The combination of two agencies: agency 1 with serial 1 at an origin this bank may combine from
// (the rows of b_db, "db rec" in capitals) and agency 2 with serial 2 at this bank, recorded by
// b_age_aut with operation 'C' (which checks that agency 2 lies in the console's sub-tree and that
// serial 2 is authorised for it). Without any origin "Combinar" refuses and closes. No menu entry
// or button opens it; it is registered for the factory.
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCombiAge : public TForm {
    Q_OBJECT
public:
    explicit TfrmCombiAge(QWidget* parent = nullptr);
    ~TfrmCombiAge() override;

    QComboBox* ban_rec = nullptr;      // "Origen.:"
    QLabel* origen = nullptr;          // "Desde..:": the chosen origin
    QLineEdit* agenciaOrigen = nullptr;    // "Agencia 1 : "
    QLineEdit* serialOrigen = nullptr;     // "Serial 1 : "
    QLabel* destino = nullptr;             // "Hasta..:": this bank's name
    QLineEdit* agenciaDestino = nullptr;   // "Agencia 2 : "
    QLineEdit* serialDestino = nullptr;    // "Serial 2 : "
    QPushButton* cmdCombinar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void ban_recChange();
    void cmdCombinarClick();
    void cmdCerrarClick() { Close(); }

protected:
    void FormShow() override;
};

extern TfrmCombiAge* frmCombiAge;
