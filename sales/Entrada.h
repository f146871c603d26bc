#pragma once
// ".:: Informacion Sistema ::.": the control panel a user with payment rights sees after signing in,
// before the menu: the days of the last week with loaded results (and how many lotteries still lack
// one), yesterday's sales of the home system and of the other systems (right 87), and the last week of
// the bank's or sub-bank's balances (right 67). A day of the first grid opens its loaded results; a day
// of the last one the global sales report of that day (head bank) or the sub-bank's final summary of
// that day. "Continuar" leads to the menu. A new window at every sign-in, deleted once it closes.
#include "platform/Form.h"

class QLabel;
class QPushButton;
class QWidget;

namespace gvb::ui {
class Grid;
}

class TfrmEntrada : public TForm {
    Q_OBJECT
public:
    explicit TfrmEntrada(QWidget* parent = nullptr);
    ~TfrmEntrada() override;

    // The home system's name in the per-system grid.
    static inline const QString kHomeSystem = QStringLiteral("Sabrelo");

    gvb::ui::Grid* Tabla = nullptr;    // the premiation control
    QWidget* Panel2 = nullptr;
    gvb::ui::Grid* Tabla1 = nullptr;   // yesterday per system
    QWidget* Panel4 = nullptr;
    QLabel* cLoteriar = nullptr;
    QWidget* Panel3 = nullptr;
    gvb::ui::Grid* Tabla2 = nullptr;   // the last week's balances
    QLabel* xn = nullptr;              // "Total  :" the gross sales of the week
    QPushButton* cmdAgregar = nullptr; // "Continuar"

    void TablaCellDblClick(int row);
    void Tabla2CellDblClick(int row);

protected:
    void FormShow() override;

private:
    // Each grid reads once; a failed read is shown once and the other grids stay empty.
    bool fillPremiation();
    bool fillSystems();
    bool fillWeek();
};

extern TfrmEntrada* frmEntrada;
