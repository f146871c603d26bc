#pragma once
// The print the lists of plays share: four played numbers side by side in each detail band (number,
// amount and sign, in the grid's order: first place, second, ... then the next band) under four
// column pairs "Número" / "Monto", and the summary "Total Monto Jugado:" with the total as shown.
#include <QString>

namespace gvb::report {
class DataSet;
class Report;
}
namespace gvb::ui {
class Grid;
}

namespace gvb::sales {

// Column header, detail band across and summary of `r` (whose page header the form adds first).
void addPlaysAcross(report::Report& r, const QString& mask, const QString& total);

// The grid's rows as the print reads them: "numero", "valor" (the exact amount) and "signo", from the
// grid columns of those names.
report::DataSet playsOf(ui::Grid& grid);

}  // namespace gvb::sales
