#pragma once
// What the report forms do with their grids beside filling them: the search boxes and the print
// selection by the check column.
//
// Search boxes: a row stays visible when the box is empty or the box's text occurs in the cell of
// the box's column, upper and lower case alike; each box decides every row by itself, so the box
// changed last decides. This is the grid's own filter (Grid::FilterRows), the same the pickers'
// boxes use (ListPicker::Filtrar); a form only binds each box to its columns and trigger:
//
//   gvb::rep::bindSearch(this, pp, Tabla, {"banca"}, gvb::rep::SearchTrigger::Change);
//   gvb::rep::bindSearch(this, pp1, Tabla, {"codigo"}, gvb::rep::SearchTrigger::Click);
//
// Print selection: "Imprimir Todos" ticks or clears every row; the ticked rows' keys become the
// selection condition (reports/ReportSql.h):
//
//   on(Ipt, &QCheckBox::clicked, [this](bool on) { gvb::rep::tickAll(*Tabla, "che", on); });
//   const QString sel = gvb::rep::inSelection(d, "cod_agencia", gvb::rep::tickedTexts(*Tabla, "che", "codigo"));
//   if (sel.isEmpty()) { ShowMessage(gvb::rep::kSinSeleccion); return; }
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class QLineEdit;
class TForm;

namespace gvb::ui {
class Grid;
}

namespace gvb::rep {

enum class SearchTrigger {
    Change,   // every change of the box's text
    Click,    // a click in the box
};
// Filters the grid's rows by the box's text on the given columns (by name), on the trigger.
void bindSearch(TForm* form, QLineEdit* box, gvb::ui::Grid* grid, const QStringList& columns, SearchTrigger trigger);
// What a box does: the grid's rows by `text` on the named columns.
void searchRows(gvb::ui::Grid& grid, const QStringList& columns, const QString& text);

// Sets the check column of every row.
void tickAll(gvb::ui::Grid& grid, const QString& checkColumn, bool on);
// The key cells (as shown) of the ticked rows, in grid order.
QStringList tickedTexts(gvb::ui::Grid& grid, const QString& checkColumn, const QString& keyColumn);
// The dates of the ticked rows' key cells (a date column), in grid order.
std::vector<QDate> tickedDates(gvb::ui::Grid& grid, const QString& checkColumn, const QString& keyColumn);

}  // namespace gvb::rep
