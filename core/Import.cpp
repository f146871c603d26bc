/*
 * Reads an .xlsx or delimited file into a Table, checks each cell against its Field, shows the
 * rows in a grid, and writes them through one routine call per row on Query2. read chooses the
 * reader by extension and turns a reader error into a file-level problem. fromSheet calls readCell
 * for every field of every row and keeps only the first problem. write either wraps the calls in
 * one transaction or stops at the first failed row. The connection's thread id is compared with
 * the one at START TRANSACTION to tell when a reconnect has cut the calls loose from the
 * transaction.
 */
#include "core/Import.h"

#include "core/Data.h"
#include "platform/Grid.h"
#include "platform/QtRegional.h"
#include "platform/base/QtDecimal.h"
#include "platform/base/XlsxReader.h"

namespace gvb::import {

namespace {

// Caps the shown value at 20 characters, so a long bad value cannot swamp the message.
QString quoted(const QString& text) { return u'"' + text.left(20) + u'"'; }

// The cell as text, for the text kinds and for showing a bad value as it came.
QString cellText(const xlsx::Cell& c) {
    // A number cell uses its own stored text when it has any; every other cell uses its display
    // form.
    if (c.kind == xlsx::CellKind::Number && !c.text.empty()) return QString::fromStdString(c.text);
    return QString::fromStdString(c.display());
}

// One cell read by its field: the value, or the refusal (naming the field) in *problem.
QVariant readCell(const xlsx::Cell* c, const Field& f, QString* problem) {
    // A missing cell reads as empty, so past the empty check `c` is never null, and the cases
    // below rely on that when they read c->kind.
    const QString text = c ? cellText(*c).trimmed() : QString();
    if (text.isEmpty()) {
        // An empty optional field gives an invalid QVariant with no problem, which Row::args later
        // sends as SQL null.
        if (f.required) *problem = QStringLiteral("Ingrese ") + f.caption;
        return {};
    }
    switch (f.kind) {
    case Kind::Text:
    case Kind::Code:
        // Blanks in a code are checked before the length, and a cell gets at most one problem. The
        // text is returned either way, so the grid shows the value as it came.
        if (f.kind == Kind::Code && text.contains(u' '))
            *problem = f.caption + QStringLiteral(": ") + quoted(text) + QStringLiteral(" no es un código (sin espacios)");
        else if (f.length > 0 && text.size() > f.length)
            *problem = f.caption + QStringLiteral(" admite ") + QString::number(f.length) +
                       QStringLiteral(" caracteres: ") + quoted(text);
        return text;
    case Kind::Amount: {
        std::string typed = text.toStdString();
        // For a number cell, amount::read checks the cell's exact stored decimal rather than the
        // shown text; a number with no exact decimal is refused.
        if (c->kind == xlsx::CellKind::Number) {
            const std::optional<Decimal> exact = c->decimal();
            if (!exact) {
                *problem = f.caption + QStringLiteral(": ") + quoted(text) + QStringLiteral(" no es un importe exacto");
                return text;
            }
            typed = exact->toString();
        } else if (c->kind != xlsx::CellKind::Text) {
            // A text that can never read as an amount, so the refusal message quotes the cell as
            // it came.
            typed = "#";   // a date, a flag or an error: no amount
        }
        const amount::Reading r = amount::read(typed, f.rule);
        if (!r) {
            *problem = QString::fromStdString(amount::message(f.caption.toStdString(), text.toStdString(), r.fault, f.rule));
            return text;
        }
        return toVariant(r.value);
    }
    case Kind::Date: {
        QDate date;
        if (c->kind == xlsx::CellKind::Date) {
            int y = 0, m = 0, d = 0, s = 0;
            // A serial that fails to convert leaves the date invalid, which leads to the refusal
            // below.
            if (xlsx::serialToDate(c->number, y, m, d, s)) date = QDate(y, m, d);
        } else if (c->kind == xlsx::CellKind::Text) {
            date = regional::parseShortDateQ(text);
        }
        if (!date.isValid()) {
            *problem = f.caption + QStringLiteral(": ") + quoted(text) + QStringLiteral(" no es una fecha (dd/mm/aaaa)");
            return text;
        }
        return date;
    }
    case Kind::Integer: {
        // Whole numbers of up to 18 digits, no decimal places, sign allowed. Only number and text
        // cells may hold one, and any other cell kind is refused even when its text reads.
        const amount::Reading r = amount::read(text.toStdString(), {.integers = 18, .places = 0, .sign = true});
        if (!r || (c->kind != xlsx::CellKind::Number && c->kind != xlsx::CellKind::Text)) {
            *problem = f.caption + QStringLiteral(": ") + quoted(text) + QStringLiteral(" no es un número entero");
            return text;
        }
        // The decimal is printed with no places and then parsed as a 64-bit integer for the
        // QVariant.
        return QString::fromStdString(r.value.toString(0)).toLongLong();
    }
    }
    // Reached only for a kind outside the enum; the value is returned as text.
    return text;
}

ui::ColumnKind columnKind(Kind k) {
    switch (k) {
    case Kind::Amount: return ui::ColumnKind::Money;
    case Kind::Date: return ui::ColumnKind::Date;
    case Kind::Integer: return ui::ColumnKind::Integer;
    // Code and Text both show as text columns.
    default: return ui::ColumnKind::Text;
    }
}

Outcome runText(TfrmData& d, Retry retry, const QString& statement) {
    // Query2 is closed and its SQL replaced, so any result it held is dropped before the statement
    // runs.
    Query* q = d.Query2;
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(statement);
    return d.run(retry, q);
}

}  // namespace

SqlArgs Row::args() const {
    SqlArgs out;
    for (const QVariant& v : values) {
        // Checked in this order: null or invalid first, then decimal, date and 64-bit integer;
        // anything else goes as text.
        if (!v.isValid() || v.isNull()) out.push_back(SqlValue::null());
        else if (holdsDecimal(v)) out.emplace_back(v.value<Decimal>());
        else if (v.typeId() == QMetaType::QDate) out.emplace_back(v.toDate());
        else if (v.typeId() == QMetaType::LongLong) out.emplace_back(v.toLongLong());
        else out.emplace_back(v.toString());
    }
    return out;
}

Table fromSheet(const xlsx::SheetData& sheet, const std::vector<Field>& fields, int headingRows) {
    Table t;
    t.fields = fields;
    for (const xlsx::Row& r : sheet.rows) {
        // Sheet rows are 1-based: with headingRows 1, sheet row 1 is skipped and row 2 becomes the
        // first data row. Only rows the reader returned are visited.
        if (static_cast<int>(r.index) <= headingRows) continue;
        Row row;
        row.line = static_cast<int>(r.index);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            QString problem;
            // Field i reads sheet column i + 1; find gives null when that cell is absent, which
            // readCell treats as empty.
            row.values.push_back(readCell(r.find(static_cast<std::uint32_t>(i + 1)), fields[i], &problem));
            // Only the first problem is kept, but every row and field is still read so the grid
            // can show them all.
            if (!problem.isEmpty() && !t.problem) {
                t.problem.line = row.line;
                t.problem.column = static_cast<int>(i + 1);
                t.problem.message = QStringLiteral("Fila %1, columna %2: ")
                                        .arg(row.line)
                                        .arg(QString::fromStdString(xlsx::columnLetters(static_cast<std::uint32_t>(i + 1)))) +
                                    problem;
            }
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table read(const QString& path, const std::vector<Field>& fields, int headingRows) {
    try {
        // The extension alone decides; every other path goes to the delimited reader.
        if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
            const xlsx::Workbook book = xlsx::Workbook::open(path.toStdString());
            const int sheet = book.firstWorksheet();
            if (sheet < 0) throw xlsx::Error(xlsx::Error::NoSuchSheet, "el libro no tiene hojas de cálculo");
            return fromSheet(book.read(sheet), fields, headingRows);
        }
        return fromSheet(xlsx::readDelimitedFile(path.toStdString()), fields, headingRows);
    } catch (const xlsx::Error& e) {
        Table t;
        t.fields = fields;
        t.problem.line = -1;
        t.problem.message = QStringLiteral("No se puede leer el archivo: ") + QString::fromStdString(e.what());
        return t;
    }
}

void show(ui::Grid& grid, const Table& table) {
    std::vector<ui::GridColumn> columns;
    columns.emplace_back(QStringLiteral("fila"), QStringLiteral("Fila"), ui::ColumnKind::Integer, 50);
    for (const Field& f : table.fields)
        columns.emplace_back(f.name, f.caption, columnKind(f.kind), f.kind == Kind::Text ? 200 : 100);
    // Columns are set before the update scope opens. Rows are then added inside it, each value
    // placed by its field's column name.
    grid.SetColumns(columns);
    ui::GridUpdate update(&grid);
    for (const Row& r : table.rows) {
        const int row = grid.AddRow();
        grid.Cells(QStringLiteral("fila"), row) = r.line;
        for (std::size_t i = 0; i < r.values.size(); ++i)
            grid.setValue(grid.ColumnOf(table.fields[i].name), row, r.values[i]);
    }
}

// Turns runs of consecutive numbers into ranges, for example 2, 3, 4, 5, 8 becomes "2 a 5, 8". An
// empty list gives an empty string. The input is expected in ascending order.
QString lineRanges(const std::vector<int>& lines) {
    QStringList parts;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
        parts << (j == i ? QString::number(lines[i])
                         : QString::number(lines[i]) + QStringLiteral(" a ") + QString::number(lines[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

Written write(TfrmData& d, const Table& table, const QString& routine, Writing how, const ArgsOf& args) {
    Written w;
    // With a problem in the table, nothing runs; failure stays default, and only the report is
    // set.
    if (table.problem) {
        w.report = QStringLiteral("No se grabó ninguna fila. ") + table.problem.message;
        return w;
    }
    const bool together = how == Writing::OneTransaction;
    unsigned long session = 0;
    if (together) {
        const Outcome begin = runText(d, Retry::Write, QStringLiteral("START TRANSACTION"));
        if (!begin) {
            w.failure = begin;
            w.report = QStringLiteral("No se grabó ninguna fila: ") + begin.text();
            return w;
        }
        // The connection's thread id just after START TRANSACTION; a different id later means the
        // connection was reopened.
        session = d.Query2->connection()->threadId();
    }
    std::vector<int> done;
    for (const Row& r : table.rows) {
        const SqlArgs a = args(r);
        // A connection the server dropped has lost the transaction: going on would write the rest on
        // a new connection, row by row.
        if (together && d.Query2->connection()->goneWhileIdle()) {
            w.report = QStringLiteral("No se grabó ninguna fila: se perdió la conexión antes de la fila %1.").arg(r.line);
            return w;
        }
        const Outcome o = d.call(Retry::Write, d.Query2, routine, a);
        // Closed after each call, so Query2 carries no result into the next row or into ROLLBACK
        // and COMMIT.
        d.Query2->Close();
        // A connection reopened on the way ran the call outside the transaction: the server rolled
        // back the rows before it, and this one stands alone.
        const bool reopened = together && d.Query2->connection()->threadId() != session;
        if (o && !reopened) {
            done.push_back(r.line);
            continue;
        }
        w.failure = o;
        // A call that succeeded can still land here in a transaction when the connection was
        // reopened; it is then reported as a lost connection.
        const QString why = o ? QStringLiteral("se perdió la conexión") : o.text();
        if (together) {
            // After a reopen, the server has already rolled back, so ROLLBACK is sent only on the
            // original connection. A successful call after a reopen leaves exactly that one row
            // written.
            if (!reopened) runText(d, Retry::Write, QStringLiteral("ROLLBACK"));
            if (reopened && o) w.lines = {r.line};
            w.report = w.lines.empty()
                           ? QStringLiteral("No se grabó ninguna fila: la fila %1 no se pudo grabar (%2).").arg(r.line).arg(why)
                           : QStringLiteral("Se perdió la conexión en la fila %1: solo quedó grabada esa fila.").arg(r.line);
        } else {
            // Row by row, the rows before the failing one were each committed by the routine. A
            // lost connection adds a note, since the failing row may have been kept too.
            w.lines = done;
            const QString kept = done.empty() ? QStringLiteral("No se grabó ninguna fila")
                                              : QStringLiteral("Se grabaron las filas ") + lineRanges(done);
            const QString doubt = o.lostConnection()
                                      ? QStringLiteral(" (se perdió la conexión: compruebe si la fila %1 quedó grabada)").arg(r.line)
                                      : QString();
            w.report = kept + QStringLiteral(". La fila %1 no se pudo grabar: %2%3. Las filas siguientes no se grabaron.")
                                  .arg(r.line)
                                  .arg(why, doubt);
        }
        return w;
    }
    if (together) {
        const Outcome commit = runText(d, Retry::Write, QStringLiteral("COMMIT"));
        // A reopen at COMMIT means the transaction was lost even if the COMMIT itself reports
        // success.
        const bool reopened = d.Query2->connection()->threadId() != session;
        if (!commit || reopened) {
            w.failure = commit;
            // A connection lost during COMMIT leaves unknown whether the server committed, so the
            // user is asked to check.
            if (commit.lostConnection())
                w.report = QStringLiteral("Se perdió la conexión al confirmar: compruebe si el archivo quedó grabado.");
            else
                w.report = QStringLiteral("No se grabó ninguna fila: ") +
                           (reopened ? QStringLiteral("se perdió la conexión") : commit.text());
            return w;
        }
    }
    w.lines = std::move(done);
    w.complete = true;
    // Reached only when every row was called and, in a transaction, committed on the same
    // connection.
    w.report = QStringLiteral("Se grabaron %1 filas.").arg(w.lines.size());
    return w;
}

}  // namespace gvb::import
