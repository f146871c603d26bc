#pragma once
// "...::: Organizar Loterías :::...": the display order of the lotteries. The user drags a row onto
// another (the rows between shift by one towards where it came from) or moves the working row (the
// row last pressed) with the up and down buttons; "Guardar" stores row i's position as i, one
// b_lot_ord per row in row order. A call that fails or is refused stops the save there: the message
// says so and the form stays open with the wanted order, and pressing "Guardar" again completes it
// (every call sets an absolute position).
#include "platform/Form.h"

#include <QPoint>

class QPushButton;
class QToolButton;
namespace gvb::ui {
class Grid;
}

class TfrmOrdenar : public TForm {
    Q_OBJECT
public:
    explicit TfrmOrdenar(QWidget* parent = nullptr);
    ~TfrmOrdenar() override;

    // Columns, by name: codigo_lot "Lotería", signo_lot "Signo", both upper-cased.
    gvb::ui::Grid* Tabla = nullptr;
    QToolButton* arriba = nullptr;
    QToolButton* abajo = nullptr;
    QPushButton* Pmodificar = nullptr;   // "Guardar"
    QPushButton* cmdCerrar = nullptr;

    int fila = -1;                       // the working row; -1 until a row is pressed

    // Drag and drop of one row; points in the coordinates of the grid's rows (its viewport).
    void TablaMouseDown(const QPoint& at);
    void TablaMouseUp(const QPoint& at);
    void arribaClick();
    void abajoClick();
    void PmodificarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowAt(const QPoint& at) const;
    void swapRows(int a, int b);
    QPoint pressed_;
};

extern TfrmOrdenar* frmOrdenar;
