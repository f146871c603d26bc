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
// The picker runs el_sql as it is and nothing else: the filter boxes filter the rows in memory
// (the grid's filter: the view shows the matching rows, the grid keeps them all). A statement that
// fails leaves only the extra row and its failure is shown (gvb::showFailure).
//
// A reference picker: columns declared once by name, filled by gvb::fillGrid from a statement
// call; the forms open it through core/Pickers.h.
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
    // The grid's columns in order, each named after the statement's field that fills it (a column
    // whose name is no field of the statement stays empty).
    struct Column {
        QString name;
        QString header;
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
