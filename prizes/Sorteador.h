#pragma once
// ".:: Nro Seleccionado ::.": records, for a date, the numbers selected for three draws (two lotteries
// without sign, one with sign and its sign) through b_premiar_tri; "Listado" shows the recorded
// selections (TfrmSorteador2). The main menu opens it by its hot key, for the head bank's super user.
#include "platform/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class DatePicker;
}

class TfrmSorteador : public TForm {
    Q_OBJECT
public:
    explicit TfrmSorteador(QWidget* parent = nullptr);
    ~TfrmSorteador() override;

    QComboBox* A = nullptr;          // lotteries without sign
    QLineEdit* numeroA = nullptr;    // the number drawn in A
    QComboBox* B = nullptr;          // lotteries without sign
    QLineEdit* numeroB = nullptr;    // in B
    QComboBox* ZO = nullptr;         // lotteries with sign
    QLineEdit* numeroZO = nullptr;   // in ZO
    QComboBox* animals = nullptr;    // the twelve signs
    gvb::ui::DatePicker* fecha = nullptr;
    QPushButton* cmdAgregar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;    // "Cancelar"
    QPushButton* cmdReporte = nullptr;   // "Listado"

    // The text the server parses: A$numeroA$$B$numeroB$$ZO$numeroZO$sign, each part as its control shows it.
    QString selection() const;

    void cmdAgregarClick();
    void cmdReporteClick();

protected:
    void FormShow() override;
};

extern TfrmSorteador* frmSorteador;
