#pragma once
// "...::: Cargar Premios :::...": loads the results of the lotteries ticked in TfrmSeleccion2, every
// row of its grid, through b_premiun, then closes.
#include "platform/Form.h"

class QPushButton;
namespace gvb::ui {
class DatePicker;
class Grid;
}

class TfrmPremios : public TForm {
    Q_OBJECT
public:
    explicit TfrmPremios(QWidget* parent = nullptr);
    ~TfrmPremios() override;

    gvb::ui::DatePicker* fecha = nullptr;
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdPremiar = nullptr;   // "Premiar"
    QPushButton* cmdCerrar = nullptr;

    // One row per ticked lottery, with the results loaded on the date: at the opening the business
    // date (and the animals' names), after a change of date the picker's date as stored.
    void Listar(bool opening);
    void TablaCellClick(int col, int row);
    bool TablaEditAccept(int col, int row, QString& text);
    // Loads every row in order, each settled in a query thread under the wait form (the walk of
    // gvb::prizes::walkResults), then shows the notice and closes.
    void cmdPremiarClick();
    bool busy() const { return busy_; }
    void reject() override;

protected:
    void FormShow() override;

private:
    void setBusy(bool on);
    bool busy_ = false;
};

extern TfrmPremios* frmPremios;
