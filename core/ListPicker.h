#pragma once
// What the sub-bank and agency pickers share: a stay-on-top list filled from its caller's SELECT,
// two filter boxes, and hidden labels through which the caller hands over the statement, the
// position and an extra first row, and reads back the choice.
//
// Caller's side (most forms use gvb::pickReceiver / gvb::pickAgency of core/Pickers.h instead):
//   el_sql  the caller's own fixed SELECT, any values in it quoted with frmData->Q()
//   xleft, xtop  where the picker opens, as decimal text
//   xtodo   text of an extra first row (its other cells empty); "" for none
//   ShowModal(), then agencia: code, one blank, name of the chosen row; "" when nothing was chosen
//
// The picker runs el_sql as it is and nothing else: the filter boxes filter the rows in memory.
// A statement that fails leaves only the extra row and asks for the lost-connection notice (a
// routine's refusal shows its own message instead).
#include "platform/Form.h"

#include <vector>

class QLabel;
class QLineEdit;
namespace gvb::ui {
class Grid;
}

namespace gvb {

class ListPicker : public TForm {
    Q_OBJECT
public:
    gvb::ui::Grid* Tabla = nullptr;
    QLineEdit* pp1 = nullptr;     // filter on the code column
    QLineEdit* pp = nullptr;      // filter on the name column
    QLabel* Label1 = nullptr;     // " <-- Buscar"

    // The protocol (hidden).
    QLabel* el_sql = nullptr;
    QLabel* xleft = nullptr;
    QLabel* xtop = nullptr;
    QLabel* xtodo = nullptr;
    QLabel* agencia = nullptr;

    // Shows only the rows whose cell in the code (pp1) or name (pp) column contains the text,
    // upper and lower case alike; an empty text shows every row. Each call decides every row from
    // its own column alone, so the last box typed in wins.
    void Filtrar(int column, const QString& text);
    // The choice of a row (a double click does this): fills the answer and closes the picker.
    void Elegir(int row);

protected:
    // fields: the statement's columns read into the grid, in the grid's column order ("" leaves
    // the cell empty); headers and visibility go with them.
    struct Column {
        QString header;
        QString field;
        int width = 0;
        bool visible = true;
    };
    ListPicker(const QString& caption, const std::vector<Column>& columns, QWidget* parent);
    void FormShow() override;
    // The answer of a chosen row beyond agencia (the agency picker's bank code).
    virtual void elegido(int) {}
    virtual void limpiarRespuesta() {}

private:
    std::vector<Column> columns_;
};

}  // namespace gvb
