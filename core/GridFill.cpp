/*
 * Fills a grid or a combo box from a query's rows, either in one pass or in slices spread over
 * turns of the event loop. FieldSources matches grid columns to result fields once, then copies
 * one row per call. The one-pass fills close the query through a scoped guard, however they end.
 * The sliced fill keeps itself alive through the shared_ptr that each queued step captures. Its
 * query overload moves the rows into a query of its own, so the caller's query can be reused at
 * once.
 */
#include "core/GridFill.h"

#include "core/base/Query.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <vector>

namespace gvb {

namespace {

// Closes the query in its destructor, so the close happens on a normal return and when an
// exception leaves the fill.
struct CloseAfter {
    Query& q;
    ~CloseAfter() { q.Close(); }
};

// The grid's columns that take a field of the same name, and whether as an exact amount.
class FieldSources {
public:
    // The matching runs once per fill, not once per row. A column with an empty name, or with no
    // field of that name, never enters sources_, so its cells stay empty.
    FieldSources(ui::Grid& grid, const Query& q) {
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            const QString name = grid.Columns(c).def().name;
            if (!name.isEmpty() && q.hasField(name))
                sources_.push_back({c, name, grid.Columns(c).kind() == ui::ColumnKind::Money});
        }
    }
    // Row r of the grid from the query's current row.
    void fill(ui::Grid& grid, const Query& q, int r) const {
        for (const Source& s : sources_) {
            const Field f = q.FieldByName(s.field);
            // A Money column gets the field as a decimal; every other column gets the field's
            // text.
            if (s.money)
                grid.Cells(s.column, r) = f.AsDecimal();
            else
                grid.Cells(s.column, r) = f.AsString();
        }
    }

private:
    struct Source {
        int column;
        QString field;
        bool money;
    };
    std::vector<Source> sources_;
};

}   // namespace

void fillGrid(ui::Grid& grid, Query& q, const std::function<void(int row)>& each) {
    // Declared first so it is destroyed last: the update scope has already ended when the query
    // closes.
    const CloseAfter closeAfter{q};
    ui::GridUpdate update(grid);
    grid.ClearRows();
    const FieldSources sources(grid, q);
    for (q.First(); !q.Eof(); q.Next()) {
        const int r = grid.AddRow();
        sources.fill(grid, q, r);
        // `each` runs after the fields are copied, so it can overwrite a field's column on that
        // row.
        if (each) each(r);
    }
}

std::shared_ptr<SliceFill> fillGridInSlices(ui::Grid& grid, int rows, std::function<void(int row)> fillRow,
                                            std::function<void()> done, int perSlice) {
    // `next` is the first row not yet filled, and `over` stops every later step.
    struct Slices final : SliceFill {
        // A QPointer turns null when the grid is destroyed, which makes step and finish return
        // without touching it.
        QPointer<ui::Grid> grid;
        int rows, perSlice, next = 0;
        std::function<void(int)> fillRow;
        std::function<void()> done;
        bool over = false;
        Slices(ui::Grid* g, int n, int per, std::function<void(int)> f, std::function<void()> d)
            : grid(g), rows(n), perSlice(per), fillRow(std::move(f)), done(std::move(d)) {}
        void cancel() override { over = true; }
        bool running() const override { return !over; }
        void finish() override {
            if (over || !grid) return;
            // Widening the slice to the rows left makes one step fill them all. For example, with
            // 1200 rows, next 500 and perSlice 500, the slice becomes 700. That step reaches
            // `rows`, sets over and calls done, so a step already queued by the timer returns at
            // once.
            perSlice = std::max(perSlice, rows - next);
            step(nullptr);
        }
        // `self` is the owner captured by the next queued step. finish passes null, which is never
        // captured because that step always reaches the last row.
        void step(const std::shared_ptr<Slices>& self) {
            if (over || !grid) return;
            // With 1200 rows and perSlice 500, the slices are 0–500, 500–1000 and 1000–1200.
            const int end = std::min(rows, next + perSlice);
            const bool added = end > next;
            {
                ui::GridUpdate update(*grid);
                if (added) grid->AddRow(end - next);
                for (; next < end; ++next) fillRow(next);
            }
            // A grid the user sorted while it filled keeps its order under the indicator: the slice's
            // rows are sorted in (only rows already filled move; the next slice's rows come after them).
            if (added && grid->SortColumn() >= 0) grid->Sort(grid->SortColumn(), grid->SortOrder());
            if (next < rows) {
                // A zero-delay timer runs after pending events, so the window paints and answers
                // input between slices. With the grid as context, the call is dropped once the
                // grid is destroyed.
                QTimer::singleShot(0, grid, [self] { self->step(self); });
            } else {
                over = true;
                if (done) done();
            }
        }
    };
    // Keeping perSlice at least 1 makes every step advance. With zero rows, the first step adds
    // nothing and calls done before this function returns.
    auto s = std::make_shared<Slices>(&grid, rows, std::max(1, perSlice), std::move(fillRow), std::move(done));
    s->step(s);
    return s;
}

std::shared_ptr<SliceFill> fillGridInSlices(ui::Grid& grid, Query& q, std::function<void(Query& row, int r)> each,
                                            std::function<void()> done, int perSlice) {
    // Only this overload clears the grid; the row-count overload appends after the existing rows.
    grid.ClearRows();
    // The fill's own query holds the rows: `q` is free at once, whatever runs between the slices.
    auto own = std::make_shared<Query>();
    // Built from q while q still holds the result, before its rows move to `own`.
    auto sources = std::make_shared<const FieldSources>(grid, q);
    own->adopt(q.release());
    // Each fillRow reads the current record and then calls Next. Grid row r therefore matches
    // record r only because step fills rows in order from 0.
    own->First();
    const int rows = own->RecordCount();
    ui::Grid* g = &grid;
    return fillGridInSlices(
        grid, rows,
        [own, sources, g, each = std::move(each)](int r) {
            sources->fill(*g, *own, r);
            if (each) each(*own, r);
            own->Next();
        },
        std::move(done), perSlice);
}

void fillCombo(QComboBox& combo, Query& q, const ComboItems& items) {
    const CloseAfter closeAfter{q};
    // Items are appended after whatever the combo already holds, one per row from the first.
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList parts;
        for (const QString& f : items.fields) parts << q.FieldByName(f).AsString();
        QString text = parts.join(items.separator);
        if (items.upper) text = text.toUpper();
        // With no data field named, the item gets no data.
        if (items.data.isEmpty()) combo.addItem(text);
        else combo.addItem(text, q.FieldByName(items.data).AsString());
    }
}

void fillCombo(QComboBox& combo, Query& q, const std::function<QString(Query& q)>& item) {
    const CloseAfter closeAfter{q};
    for (q.First(); !q.Eof(); q.Next()) combo.addItem(item(q));
}

}  // namespace gvb
