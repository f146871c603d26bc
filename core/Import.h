#pragma once
// Importing a file into typed rows, and handing them to a routine all or none.
//
//   const std::vector<gvb::import::Field> fields = {
//       {"codigo", "Código", Kind::Code, 10, true},
//       {"monto", "Monto", Kind::Amount, 0, true, {.integers = 12, .places = 2}},
//       {"fecha", "Fecha", Kind::Date},
//   };
//   table_ = gvb::import::read(path, fields);          // .xlsx (first worksheet), .csv, .txt, .prn
//   gvb::import::show(*Tabla, table_);                  // every row, before anything is written
//   if (table_.problem) { ShowMessage(table_.problem.message); return; }   // nothing may be written
//   ...
//   const auto w = gvb::import::write(d, table_, "b_fila_importa", Writing::OneTransaction,
//                                     [&](const gvb::import::Row& r) { return r.args(); });
//   ShowMessage(w.report);
//
// Reading: the first headingRows rows of the sheet are headings; field i is the sheet's column i + 1
// (A, B, ...); rows with no value are skipped. Every value is checked by its kind: a text or code
// within its length (a code holds no blanks), an amount by the amount rule (a workbook's number by
// its exact stored decimal), a date (a workbook date, or dd/mm/yyyy), a whole number; a required
// field may not be empty. The table keeps every row for the grid (a bad value as it came) and the
// first bad value, named by sheet row and column: "Fila 4, columna C: Monto: "1,5000" no es ...".
//
// Writing: one call of the routine per row, in order, never when the table has a problem.
//   OneTransaction  for a routine that does not commit on its own: the calls run in one
//                   transaction, committed after the last row; a refusal or failure rolls every row
//                   back, so nothing of the file is written.
//   RowByRow        for a routine that commits each row itself: the calls stop at the first
//                   refusal or failure, and the report names exactly the rows written.
#include "core/base/Statement.h"
#include "platform/base/Amount.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class TfrmData;
namespace gvb::ui {
class Grid;
}
namespace gvb::xlsx {
struct SheetData;
}

namespace gvb::import {

enum class Kind { Text, Code, Amount, Date, Integer };

struct Field {
    QString name;            // the grid's column
    QString caption;         // the heading the staff know it by, used in the messages
    Kind kind = Kind::Text;
    int length = 0;          // Text, Code: at most this many characters (0: any)
    bool required = false;
    amount::Rule rule{};     // Amount
};

struct Row {
    int line = 0;                   // the sheet's row (1-based)
    std::vector<QVariant> values;   // by field: QString, gvb::Decimal, QDate or qint64; null when empty
    // The values as a routine's arguments, in field order (an amount exact, a date 'yyyy-mm-dd').
    SqlArgs args() const;
};

struct Problem {
    int line = 0;       // 0: none; -1: the file itself
    int column = 0;     // 1-based
    QString message;
    explicit operator bool() const { return line != 0; }
};

struct Table {
    std::vector<Field> fields;
    std::vector<Row> rows;
    Problem problem;    // the first bad value, or the file that could not be read (line -1)
};

// A file by its extension; a file that cannot be read gives a table with no rows and the reader's
// message as its problem.
Table read(const QString& path, const std::vector<Field>& fields, int headingRows = 1);
Table fromSheet(const xlsx::SheetData& sheet, const std::vector<Field>& fields, int headingRows = 1);

// The rows in a grid: a "Fila" column with the sheet row, then one column per field (amounts as
// Money, dates as Date, whole numbers as Integer).
void show(ui::Grid& grid, const Table& table);

enum class Writing { OneTransaction, RowByRow };

struct Written {
    std::vector<int> lines;   // sheet rows the server kept
    bool complete = false;    // every row written
    Outcome failure;          // the refusal or failure that stopped it (when not complete)
    QString report;           // for the user: what was written and what stopped it
};

using ArgsOf = std::function<SqlArgs(const Row&)>;
Written write(TfrmData& d, const Table& table, const QString& routine, Writing how, const ArgsOf& args);

// Sheet rows as ranges: "2 a 5, 8".
QString lineRanges(const std::vector<int>& lines);

}  // namespace gvb::import
