#pragma once
// "...::: Cargar Premios :::...": the results loaded for one day, with how many of the lotteries that
// play that day have one ("Premiadas :") and how many have none ("No Premiadas :"). The opener sets
// `marca` ("X" from the main menu: the form shows the business date; empty from a list of days: the
// form shows the `fecha` the opener set) before it shows the form.
#include "reports/DrillInputs.h"
#include "reports/ReportForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TfrmVPremios : public gvb::rep::ReportForm, public gvb::rep::InputTarget<gvb::rep::DayResultsInput> {
    Q_OBJECT
public:
    explicit TfrmVPremios(QWidget* parent = nullptr);
    ~TfrmVPremios() override;

    QLabel* marca = nullptr;
    QRadioButton* rb1 = nullptr;   // "Todos"
    QRadioButton* rb2 = nullptr;   // "Solo Loterias"
    QRadioButton* rb3 = nullptr;   // "Solo Ani/Figuras"
    QRadioButton* rb4 = nullptr;   // "Solo Producto"
    QComboBox* cLoteriaa = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* Label3 = nullptr;      // lotteries with a result
    QLabel* Label5 = nullptr;      // lotteries playing that day without one
    QPushButton* cmdCerrar = nullptr;

    // Opened from a list of days: that day (`marca` empty).
    void setInput(const gvb::rep::DayResultsInput& in) override;
    void Limpiar() override;
    void Rellenar(const QString& mode) override;

protected:
    void FormShow() override;

private:
    QString condition() const;
};
extern TfrmVPremios* frmVPremios;
