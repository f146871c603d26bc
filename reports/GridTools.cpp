/*
 * Binds search boxes to a grid's name filter, and sets or reads a grid's check column for print
 * selection. bindSearch captures the box and grid as QPointers, so a box or grid that has been
 * destroyed turns the action into a no-op. The Change trigger connects through the form to
 * textChanged, while Click installs a filter owned by the box. The tick helpers look the check and
 * key columns up by name on each call.
 */
#include "reports/GridTools.h"

#include "platform/Form.h"
#include "platform/Grid.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace gvb::rep {

namespace {

// Runs `action` on every click in a box.
class GridToolsClickFilter : public QObject {
public:
    GridToolsClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The action runs on the press, through ui::guarded. The base filter's result is returned,
        // so the press is not consumed and the box still takes its focus and cursor.
        if (e->type() == QEvent::MouseButtonPress) ui::guarded(action_);
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void searchRows(ui::Grid& grid, const QStringList& columns, const QString& text) {
    grid.FilterRowsByName(text, columns);
}

void bindSearch(TForm* form, QLineEdit* box, ui::Grid* grid, const QStringList& columns, SearchTrigger trigger) {
    QPointer<QLineEdit> b(box);
    QPointer<ui::Grid> g(grid);
    // The lambda copies the column names, so the caller's list need not outlive the binding.
    auto apply = [b, g, columns] {
        if (b && g) searchRows(*g, columns, b->text());
    };
    if (trigger == SearchTrigger::Change) form->on(box, &QLineEdit::textChanged, apply);
    else box->installEventFilter(new GridToolsClickFilter(box, apply));
}

void tickAll(ui::Grid& grid, const QString& checkColumn, bool on) {
    const int col = grid.ColumnOf(checkColumn);
    ui::GridUpdate update(grid);
    // Every row is set, whatever the filter hides.
    for (int r = 0; r < grid.RowCount(); ++r) grid.Cells(col, r) = on;
}

QStringList tickedTexts(ui::Grid& grid, const QString& checkColumn, const QString& keyColumn) {
    const int check = grid.ColumnOf(checkColumn), key = grid.ColumnOf(keyColumn);
    QStringList keys;
    for (int r = 0; r < grid.RowCount(); ++r)
        if (grid.Cells(check, r).AsBoolean()) keys << grid.text(key, r);
    return keys;
}

std::vector<QDate> tickedDates(ui::Grid& grid, const QString& checkColumn, const QString& keyColumn) {
    const int check = grid.ColumnOf(checkColumn), key = grid.ColumnOf(keyColumn);
    std::vector<QDate> keys;
    for (int r = 0; r < grid.RowCount(); ++r)
        if (grid.Cells(check, r).AsBoolean()) keys.push_back(grid.Cells(key, r).AsDate());
    return keys;
}

}  // namespace gvb::rep
