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
    QRadioButton* todos = nullptr;          // "Todos"
    QRadioButton* soloLoterias = nullptr;   // "Solo Loterias"
    QRadioButton* soloFiguras = nullptr;    // "Solo Ani/Figuras"
    QRadioButton* soloProducto = nullptr;   // "Solo Producto"
    QComboBox* cLoteriaa = nullptr;
    QPushButton* cmdProcesar = nullptr;
    QLabel* premiadas = nullptr;     // lotteries with a result
    QLabel* noPremiadas = nullptr;   // lotteries playing that day without one
    QPushButton* cmdCerrar = nullptr;

    // Opened from a list of days: that day (`marca` empty).
    void setInput(const gvb::rep::DayResultsInput& in) override;
    void Limpiar() override;
    void Rellenar(const QString& mode) override;

    enum class Choice { All, Lotteries, Figures, Product };   // the four radio buttons
    // How many results the day has (cuento) and how many lotteries play that day (total).
    static QString countStatement(const TfrmData& d, const QDate& day);
    // The day's results of the choice; a product of "Todos" lists every lottery.
    static QString statement(const TfrmData& d, const QDate& day, Choice choice, const QString& product);

protected:
    void FormShow() override;

private:
    Choice choice() const;
};
extern TfrmVPremios* frmVPremios;
