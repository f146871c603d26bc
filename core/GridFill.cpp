#include "core/GridFill.h"

#include "core/base/Query.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <vector>

namespace gvb {

namespace {

struct CloseAfter {
    Query& q;
    ~CloseAfter() { q.Close(); }
};

}  // namespace


void fillGrid(ui::Grid& grid, Query& q, const std::function<void(int row)>& each) {
    const CloseAfter closeAfter{q};
    ui::GridUpdate update(grid);
    grid.ClearRows();

    struct Source {
        int column;
        QString field;
        bool money;
    };
    std::vector<Source> sources;
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        const QString name = grid.Columns(c).def().name;
        if (!name.isEmpty() && q.hasField(name))
            sources.push_back({c, name, grid.Columns(c).kind() == ui::ColumnKind::Money});
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const int r = grid.AddRow();
        for (const Source& s : sources) {
            const Field f = q.FieldByName(s.field);
            if (s.money) grid.Cells(s.column, r) = f.AsDecimal();
            else grid.Cells(s.column, r) = f.AsString();
        }
        if (each) each(r);
    }
}

void fillGridInSlices(ui::Grid& grid, int rows, std::function<void(int row)> fillRow, std::function<void()> done,
                      int perSlice) {
    struct Slices {
        ui::Grid* grid;
        int rows, perSlice, next = 0;
        std::function<void(int)> fillRow;
        std::function<void()> done;
        void step(const std::shared_ptr<Slices>& self) {
            const int end = std::min(rows, next + perSlice);
            {
                ui::GridUpdate update(*grid);
                if (end > next) grid->AddRow(end - next);
                for (; next < end; ++next) fillRow(next);
            }
            if (next < rows)
                QTimer::singleShot(0, grid, [self] { self->step(self); });
            else if (done)
                done();
        }
    };
    auto s = std::make_shared<Slices>(Slices{&grid, rows, std::max(1, perSlice), 0, std::move(fillRow), std::move(done)});
    s->step(s);
}

void fillCombo(QComboBox& combo, Query& q, const ComboItems& items) {
    const CloseAfter closeAfter{q};
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList parts;
        for (const QString& f : items.fields) parts << q.FieldByName(f).AsString();
        QString text = parts.join(items.separator);
        if (items.upper) text = text.toUpper();
        if (items.data.isEmpty()) combo.addItem(text);
        else combo.addItem(text, q.FieldByName(items.data).AsString());
    }
}

void fillCombo(QComboBox& combo, Query& q, const std::function<QString(Query& q)>& item) {
    const CloseAfter closeAfter{q};
    for (q.First(); !q.Eof(); q.Next()) combo.addItem(item(q));
}

}  // namespace gvb
