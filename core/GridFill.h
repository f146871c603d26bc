#pragma once
// The one way a form fills its grid from a statement's rows.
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
#include <functional>

namespace gvb {
class Query;
namespace ui {
class Grid;
}

void fillGrid(ui::Grid& grid, Query& q, const std::function<void(int row)>& each = {});

}  // namespace gvb
