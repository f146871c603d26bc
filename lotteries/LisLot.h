#pragma once
// "Loterias": the lottery catalogue, one kind at a time (radio buttons "Todas", "Sin signo", "Con
// Signo", "4 Cifras", "Figuras"), with the counts of lotteries with and without sign, and beside it
// the selected lottery's weekdays, closing hours and limits in a panel that only shows them.
// "Modificar" (or a double click) opens the editor TfrmLoterxx on the selected lottery and re-reads
// its row when the editor closes.
#include "platform/Form.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
namespace gvb::ui {
class CheckList;
class Grid;
}  // namespace gvb::ui

class TfrmLisLot : public TForm {
    Q_OBJECT
public:
    explicit TfrmLisLot(QWidget* parent = nullptr);
    ~TfrmLisLot() override;

    // Columns, by name: codigo_lot "Loteria" (coloured by the kind), cierre "Cierre", tope_tri
    // "Tope/Triple", tope_ter "Tope Terminal" (these three stay empty), estado_lot "Estado",
    // signo_lot "Signo".
    gvb::ui::Grid* Lista = nullptr;
    QRadioButton* todas = nullptr;          // Todas
    QRadioButton* sinSigno = nullptr;       // Sin signo
    QRadioButton* conSigno = nullptr;       // Con Signo
    QRadioButton* cuatroCifras = nullptr;   // 4 Cifras
    QRadioButton* figuras = nullptr;        // Figuras
    QLabel* totalConSigno = nullptr;        // lotteries with sign
    QLabel* totalSinSigno = nullptr;        // lotteries without sign
    QLabel* totalLoterias = nullptr;        // total
    // The detail panel (disabled): name, sign, state, the day checklist and per weekday (row n beside
    // day n) the closing hour hl<n>, the triples' limit tri<n> and the terminals' limit ter<n>.
    QWidget* Panel = nullptr;
    QLineEdit* NomLoteria = nullptr;
    QLineEdit* sino = nullptr;
    QLineEdit* cEsta = nullptr;
    gvb::ui::CheckList* Listado = nullptr;
    std::array<QLineEdit*, 7> hl{};
    std::array<QLineEdit*, 7> tri{};
    std::array<QLineEdit*, 7> ter{};
    QPushButton* cmdModificar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();
    void Mostrar();
    void cmdModificarClick();

protected:
    void FormShow() override;
};

extern TfrmLisLot* frmLisLot;
