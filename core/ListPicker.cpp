/*
 * A modal picker that the caller sets up through hidden labels before showing it. el_sql holds the
 * statement, xleft and xtop the position, and xtodo the text of an extra first row. FormShow
 * clears everything, moves the dialog and runs the statement into the grid. The two search boxes
 * filter the grid by its first and second columns. A double click writes the row's first two cells
 * to agencia, calls elegido and closes with mrOk.
 */
#include "core/ListPicker.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace gvb {

ListPicker::ListPicker(const QString& caption, const std::vector<Column>& columns, QWidget* parent)
    : TForm(parent), columns_(columns) {
    setCaption(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    resize(460, 380);

    auto* box = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    pp1 = ui::named(new QLineEdit(this), QStringLiteral("pp1"));
    pp1->setFixedWidth(70);
    pp = ui::named(new QLineEdit(this), QStringLiteral("pp"));
    Label1 = ui::named(new QLabel(QStringLiteral(" <-- Buscar"), this), QStringLiteral("Label1"));
    search->addWidget(pp1);
    search->addWidget(pp, 1);
    search->addWidget(Label1);
    box->addLayout(search);

    Tabla = ui::named(new ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->setShowGrid(true);
    std::vector<ui::GridColumn> grid;
    for (const Column& c : columns_)
        grid.push_back(ui::GridColumn(c.name, c.header, ui::ColumnKind::Text, c.width, {}, c.visible)
                           .asReadOnly()
                           .unsortable());   // the extra first row stays first
    Tabla->SetColumns(grid);
    box->addWidget(Tabla, 1);

    // These labels are never shown; they only carry values between the caller and the picker.
    auto hidden = [this](const char* name) {
        auto* l = ui::named(new QLabel(this), QString::fromLatin1(name));
        l->hide();
        return l;
    };
    el_sql = hidden("el_sql");
    xleft = hidden("xleft");
    xtop = hidden("xtop");
    xtodo = hidden("xtodo");
    agencia = hidden("agencia");

    on(pp1, &QLineEdit::textChanged, [this](const QString& t) { Filtrar(0, t); });
    on(pp, &QLineEdit::textChanged, [this](const QString& t) { Filtrar(1, t); });
    on(Tabla, &ui::Grid::CellDblClick, [this](int, int row) { Elegir(row); });
}

void ListPicker::FormShow() {
    // Where the caller asked; a position that is not a number leaves the picker where it was.
    bool okX = false, okY = false;
    const int x = xleft->text().trimmed().toInt(&okX);
    const int y = xtop->text().trimmed().toInt(&okY);
    // Both coordinates must parse: "120" with an empty top leaves the position unchanged.
    if (okX && okY) move(x, y);

    Tabla->ClearRows();
    pp1->clear();
    pp->clear();
    agencia->clear();
    limpiarRespuesta();

    // Runs on the shared Query1, with the data module's read retry.
    const Outcome r = data().select(Retry::Read, data().Query1, el_sql->text());
    if (r) fillGrid(*Tabla, *r.query());
    if (!xtodo->text().isEmpty()) {
        // The extra row goes in even when the statement failed, so it can still be chosen.
        Tabla->InsertRow(0);
        Tabla->Cells(0, 0) = xtodo->text();
    }
    // An empty list because the statement failed is not an empty list: say so.
    if (!r) showFailure(r);
}

void ListPicker::Filtrar(int column, const QString& text) { Tabla->FilterRows(text, {column}); }

void ListPicker::Elegir(int row) {
    // Ignores a double click outside the rows.
    if (row < 0 || row >= Tabla->RowCount()) return;
    // A row holding "01" and "Centro" leaves "01 Centro" in agencia.
    agencia->setText(Tabla->text(0, row) + QLatin1Char(' ') + Tabla->text(1, row));
    elegido(row);
    setModalResult(ui::mrOk);
}

}  // namespace gvb
