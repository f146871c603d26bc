#pragma once
// The one way a form fills its grid, or a combo box, from a statement's rows.
//
//   Lista->SetColumns({{"nombre_user", "Nombre Usuario", ColumnKind::Text, 260}, ...});   // once
//   const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
//   if (!r) { Lista->ClearRows(); gvb::showFailure(r); return; }
//   gvb::fillGrid(*Lista, *r.query(), [&](int row) { Lista->Cells("configura", row) = ...; });
//
// The grid's rows are replaced, inside one update scope (the view shows the rows even when a read
// throws midway), by one row per result row: each named column takes the field of the same name
// (a money column the exact amount, any other the field's text); a column whose name is no field
// of the result stays empty. `each` then sets what is not a plain field, with the query on that
// result row. The query is closed afterwards, however the fill ends.
//
//   cGrupo->clear();
//   cGrupo->addItem(gvb::scope::kAllListed);                       // an "all" item first, when any
//   gvb::fillCombo(*cGrupo, *r.query(), {{"grupo", "descripcion"}, " ", true});
//   gvb::fillCombo(*bancas, *r.query(), {{"codigo_ban", "nombre_ban"}, " ", false, "codigo_ban"});
//
// Rows a query thread prepared, too many to add in one turn of the event loop (tens of thousands),
// go in slices: each slice of rows added inside one update scope, the window painting and answering
// between slices; `done` follows the last one. The form stays busy until then. Nothing follows once
// the grid is gone, or once the fill returned is cancelled (a form cancels it before it empties the
// grid or fills it again).
//
//   gvb::fillGridInSlices(*Lista, n, [&](int row) { Lista->Cells("c1", row) = ...; }, [this] { setBusy(false); });
//
// A statement's rows (a long read's) go in slices the same way, each named column as fillGrid fills
// it and `each` with the fill's query on that row; the rows are taken over from `q`, which is closed
// at once and free for the next statement.
//
//   fill_ = gvb::fillGridInSlices(*Tabla, *q, [&](gvb::Query& row, int r) { ... }, [this] { ... });
//
// fillCombo adds one item per result row, from the first, after what the combo holds: the fields'
// texts joined by the separator (upper case when asked), with the data field's text as the item's
// data when one is named. It sends the combo's signals as adding the items by hand would, chooses
// nothing, and closes the query afterwards. For an item that is no join of fields, the overload
// takes the item's text from the query on its row.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;

namespace gvb {
class Query;
namespace ui {
class Grid;
}

void fillGrid(ui::Grid& grid, Query& q, const std::function<void(int row)>& each = {});

// A fill in slices under way.
class SliceFill {
public:
    virtual ~SliceFill() = default;
    // Stops it before its next slice; `done` is not called.
    virtual void cancel() = 0;
    // Neither finished nor cancelled.
    virtual bool running() const = 0;
    // Adds the rows left at once, then `done` (before what needs every row, an export).
    virtual void finish() = 0;
};

std::shared_ptr<SliceFill> fillGridInSlices(ui::Grid& grid, int rows, std::function<void(int row)> fillRow,
                                            std::function<void()> done, int perSlice = 500);
std::shared_ptr<SliceFill> fillGridInSlices(ui::Grid& grid, Query& q, std::function<void(Query& row, int r)> each,
                                            std::function<void()> done, int perSlice = 500);

struct ComboItems {
    QStringList fields;
    QString separator = QStringLiteral(" ");
    bool upper = false;
    QString data = {};
};
void fillCombo(QComboBox& combo, Query& q, const ComboItems& items);
void fillCombo(QComboBox& combo, Query& q, const std::function<QString(Query& q)>& item);

}  // namespace gvb
