#pragma once
// ".:: Premiar ::.": loads the winning result of each draw of a day. "Procesar" lists the lotteries
// that play on the date (with any result already loaded), narrowed by status, kind and product; the
// user ticks draws, types the number and picks the sign (an animal's name is filled in from the
// number), and "Premiar" sends each ticked draw to b_premiun, which stores it and settles the prizes.
#include "platform/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace gvb::ui {
class DatePicker;
class Grid;
}

class TfrmPremios_new : public TForm {
    Q_OBJECT
public:
    explicit TfrmPremios_new(QWidget* parent = nullptr);
    ~TfrmPremios_new() override;

    gvb::ui::DatePicker* fecha = nullptr;
    // Status: "Todos", "Sin Premios", "Cerrados sin Premios".
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb7 = nullptr;
    QRadioButton* rb2 = nullptr;
    // Kind: "Todos", "Sin Signo", "Con Signo", "Sin y Con Signo", "Cuatro Cifras", "Animalitos-Figuras".
    QRadioButton* rb9 = nullptr;
    QRadioButton* rb3 = nullptr;
    QRadioButton* rb4 = nullptr;
    QRadioButton* rb8 = nullptr;
    QRadioButton* rb5 = nullptr;
    QRadioButton* rb6 = nullptr;
    QComboBox* cLoteriaa = nullptr;          // "Todos" and every product
    QCheckBox* Ipt = nullptr;                // "Seleccionar Todos"
    QLabel* Label5 = nullptr;                // the note on the two-animal entry
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdProcesar = nullptr;   // "Procesar"
    QPushButton* cmdPremiar = nullptr;    // "Premiar"
    QPushButton* cmdCerrar = nullptr;

    // The listing statement for the chosen date, status, kind and product.
    QString listing() const;
    void Rellenar();
    // Empties the grid (a change of date, product, status or kind).
    void Limpiar();
    // The sign list of the "Signo" column for the row: signs, Ca-signs, the Mega items.
    void TablaCellClick(int col, int row);
    // The check of a typed "Nro": false refuses the entry (some refusals empty the row's cells).
    bool TablaEditAccept(int col, int row, QString& text);
    void IptClick(bool checked);
    // "Premiar": the ticked rows, each settled in a query thread under the wait form, one after the
    // other; the commands rest meanwhile. The notice after a load says how many paid prizes were
    // kept although their line no longer wins.
    void cmdPremiarClick();
    bool busy() const { return busy_; }
    void reject() override;

    // The number b_premiun is sent for what was typed, by the lottery's signo_lot.
    static QString numberToSend(const QString& signo, const QString& nro);

protected:
    void FormShow() override;

private:
    void setBusy(bool on);
    bool busy_ = false;
};

extern TfrmPremios_new* frmPremios_new;
