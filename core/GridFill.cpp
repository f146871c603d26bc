#include "core/GridFill.h"

#include "core/base/Query.h"
#include "platform/Grid.h"

#include <QComboBox>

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
