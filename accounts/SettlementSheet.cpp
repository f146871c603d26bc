/*
 * Builds the shared daily settlement sheet from one SheetColumns declaration. The constructor
 * turns it into the amount grid, the last-entry grid, the search edits and a totals panel whose
 * labels are bound to total slots: one per amount in declared order, then four sign-split slots. A
 * sheet's refill runs fillLastEntry, then sheetRows, and hands the returned query to fillSheet,
 * which writes the cells and adds to those slots. openEntry wraps an entry dialog and refills
 * through Rellenar. printSheet reads the rows again and lets the sheet build its report from
 * addPrintPage and addPrintSummary.
 */
#include "accounts/SettlementSheet.h"

#include "accounts/Mensa3.h"
#include "core/Data.h"
#include "core/GridFill.h"
#include "core/QueryThread.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Style.h"
#include "platform/Report.h"
#include "reports/ExcelExport.h"
#include "platform/FormRegistry.h"
#include "reports/GridTools.h"
#include "reports/PrintHeader.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace gvb::acc {

namespace {

// Red marks negative amount cells and the background of the last entry's row; that row's font is
// green.
const QColor kRedCell(255, 0, 0);
const QColor kEntryFont(0, 128, 0);

// The totals after the amounts' sums, in label order: the split of adjustments and payments.
enum Split : std::size_t { AdjPositive, PayPositive, AdjNegative, PayNegative, SplitCount };

// Where an amount stands among the declared amounts.
int amountIndex(const SheetColumns& c, const QString& name) {
    // This is a linear scan, so with duplicate names the first declared amount wins; it returns -1
    // when no amount has that name.
    for (std::size_t i = 0; i < c.amounts.size(); ++i)
        if (c.amounts[i].name == name) return int(i);
    return -1;
}

// The slot of a split total: after one slot for each declared amount.
std::size_t splitSlot(const SheetColumns& c, Split s) { return c.amounts.size() + s; }

}  // namespace

QString SheetColumn::selected() const { return select.isEmpty() ? name : select + QStringLiteral(" AS ") + name; }

// The pointers point into this object's vectors, so they stay valid only while those vectors are
// not changed or destroyed.
std::vector<const SheetColumn*> SheetColumns::all() const {
    std::vector<const SheetColumn*> out;
    for (const auto* part : {&leading, &amounts, &trailing})
        for (const auto& c : *part) out.push_back(&c);
    return out;
}

const SheetColumn* SheetColumns::amount(const QString& name) const {
    const int i = amountIndex(*this, name);
    // The pointer returned is into amounts, which lets callers compare it with a column from all()
    // to tell amounts from text columns.
    return i < 0 ? nullptr : &amounts[std::size_t(i)];
}

QString SheetColumns::selectList(bool printedOnly) const {
    QStringList out;
    for (const SheetColumn* c : all())
        if (!printedOnly || !c->printCaption.isEmpty()) out << c->selected();
    return out.join(QStringLiteral(", "));
}

std::vector<SheetColumn> settlementAmounts(const QString& adjustmentsHeader, const QString& charges) {
    // The amounts lie side by side on paper, each 24 wide: 76 to 100, 100 to 124, and so on up to
    // 196. The total names must be xp, xu, xa, xe and xs for the constructor's label lookups to
    // find them.
    return {{.name = "pendiente", .header = "Pendiente", .printCaption = "Pendiente", .printX = 76, .printWidth = 24, .total = "xp"},
            {.name = "util_dia", .header = "Utilidad del Dia", .printCaption = "Util.Dia", .printX = 100, .printWidth = 24,
             .total = "xu"},
            {.name = "ajustes", .header = adjustmentsHeader, .select = charges, .printCaption = "Ajustes", .printX = 124,
             .printWidth = 24, .total = "xa"},
            {.name = "pagos", .header = "Pago/Envio", .printCaption = "Pagos/Envi", .printX = 148, .printWidth = 24, .total = "xe"},
            {.name = "saldo", .header = "Saldo", .printCaption = "Saldo", .printX = 172, .printWidth = 24, .total = "xs"}};
}

SettlementSheet::SettlementSheet(QWidget* parent, SheetColumns columns) : ReportForm(parent), columns_(std::move(columns)) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    std::vector<gvb::ui::GridColumn> cols;
    for (const auto& c : columns_.leading) cols.emplace_back(c.name, c.header, ColumnKind::Text, c.width);
    for (const auto& c : columns_.amounts) cols.emplace_back(c.name, c.header, ColumnKind::Money, c.width, kSheetMask);
    for (const auto& c : columns_.trailing) cols.emplace_back(c.name, c.header, ColumnKind::Text, c.width);
    // Every column is made unsortable first, so only the one named in sortable gets a sorting
    // header.
    for (auto& c : cols) c.sortable = false;
    Tabla->SetColumns(cols);
    if (!columns_.sortable.isEmpty()) Tabla->Columns(columns_.sortable).setSortable(true);

    Tabla0 = named(new gvb::ui::Grid(this), QStringLiteral("Tabla0"));
    Tabla0->setMaximumHeight(60);
    Tabla0->SetColumns({{"id", "ID", ColumnKind::Integer, 60},
                        {"cod_agencia", "Codigo", ColumnKind::Text, 80},
                        {"nombre_age", "Nombre", ColumnKind::Text, 180},
                        {"banca", "Banca", ColumnKind::Text, 60},
                        {"usuario", "Usuario", ColumnKind::Text, 80},
                        {"monto", "Monto", ColumnKind::Money, 100, kSheetMask},
                        {"desc_pago", "Descripcion", ColumnKind::Text, 150},
                        {"fecha_car", "Fecha/Hora", ColumnKind::Text, 130}});
    auto* entryBox = new QWidget(this);
    auto* entryLayout = new QVBoxLayout(entryBox);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    auto* entryCaption = new QLabel(columns_.lastEntryCaption, entryBox);
    gvb::ui::emphasisReadable(entryCaption, Qt::red);
    entryLayout->addWidget(entryCaption);
    entryLayout->addWidget(Tabla0);
    lastEntryPanel_ = entryBox;

    auto* search = new QWidget(this);
    auto* sl = new QHBoxLayout(search);
    sl->setContentsMargins(0, 0, 0, 0);
    pp = named(new QLineEdit(search), QStringLiteral("pp"));
    pp1 = named(new QLineEdit(search), QStringLiteral("pp1"));
    sl->addWidget(pp);
    sl->addWidget(pp1);
    sl->addWidget(new QLabel(QStringLiteral("<- Buscar"), search));
    sl->addStretch(1);
    searchPanel_ = search;
    // Each edit filters Tabla on its own column as its text changes.
    gvb::rep::bindSearch(this, pp, Tabla, {columns_.searchFirst}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {columns_.searchSecond}, gvb::rep::SearchTrigger::Change);

    // The totals stand under their own columns and follow them; the count goes on a line below.
    auto* panel = new QWidget(this);
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* under = new gvb::ui::ColumnTotals(Tabla, panel);
    under->caption(0, new QLabel(QStringLiteral("TOTALES:")));
    // One sum label for each declared amount, in the amounts' order, under its own column.
    std::vector<QLabel*> bound;
    for (const auto& a : columns_.amounts) {
        // Each sum label takes its amount's total as its object name; the lookups below, and a
        // sheet's own code, find it by that name.
        auto* l = named(new QLabel, a.total);
        under->place(0, a.name, l);
        bound.push_back(l);
    }
    // findChild searches the panel by object name. It finds these labels once placement has put
    // them under the panel, and a name that no amount declared leaves that member null.
    const auto sumLabel = [&](const char* name) { return panel->findChild<QLabel*>(QString::fromLatin1(name)); };
    xp = sumLabel("xp");
    xu = sumLabel("xu");
    xa = sumLabel("xa");
    xe = sumLabel("xe");
    xs = sumLabel("xs");
    under->caption(1, new QLabel(QStringLiteral("POSITIVOS..: ")));
    auto* negCaption = new QLabel(QStringLiteral("NEGATIVOS..:"));
    gvb::ui::textReadable(negCaption, Qt::red);
    under->caption(2, negCaption);
    xa_p = named(new QLabel, QStringLiteral("xa_p"));
    xp_p = named(new QLabel, QStringLiteral("xp_p"));
    xa_n = named(new QLabel, QStringLiteral("xa_n"));
    xp_n = named(new QLabel, QStringLiteral("xp_n"));
    for (QLabel* l : {xa_n, xp_n}) gvb::ui::textReadable(l, Qt::red);
    under->place(1, columns_.adjustments, xa_p);
    under->place(1, columns_.payments, xp_p);
    under->place(2, columns_.adjustments, xa_n);
    under->place(2, columns_.payments, xp_n);
    pl->addWidget(under);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(columns_.countCaption, panel));
    totage = named(new QLabel(panel), QStringLiteral("totage"));
    count->addWidget(totage);
    count->addStretch(1);
    pl->addLayout(count);
    totalsPanel_ = panel;
    // The bound list grows to one slot per amount plus the four split slots. With the five
    // settlement amounts that makes nine slots, with the split taking slots 5 to 8.
    bound.resize(splitSlot(columns_, SplitCount));
    bound[splitSlot(columns_, AdjPositive)] = xa_p;
    bound[splitSlot(columns_, PayPositive)] = xp_p;
    bound[splitSlot(columns_, AdjNegative)] = xa_n;
    bound[splitSlot(columns_, PayNegative)] = xp_n;
    // The order of bound is the slot order that fillSheet adds to: the amounts first by declared
    // position, then the split.
    totals.bind(bound);

    senalEntrada = named(new QLabel(this), QStringLiteral("senalEntrada"));
    senalEntrada->hide();
}

void SettlementSheet::Limpiar() {
    ReportForm::Limpiar();
    totage->clear();
}

// Clearing sema2 makes the next empty fill of a quietFirstEmpty sheet silent again.
void SettlementSheet::resetSheet() {
    sema2.clear();
    pp->clear();
    pp1->clear();
    Limpiar();
}

bool SettlementSheet::fillLastEntry(TfrmData& d, const QString& statement) {
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::Query* q = r.query();
    if (q->IsEmpty()) {   // nothing newer: the grid keeps what it showed
        q->Close();
        return true;
    }
    // The old rows are removed only once a newer row is known to exist.
    Tabla0->ClearRows();
    // The callback writes the code and the name upper-cased into row 0.
    gvb::fillGrid(*Tabla0, *q, [&](int) {
        for (const char* c : {"cod_agencia", "nombre_age"})
            Tabla0->Cells(QString::fromLatin1(c), 0) = q->FieldByName(QString::fromLatin1(c)).AsString().toUpper();
    });
    // Every cell of row 0 gets the red background and the green font.
    for (int c = 0; c < Tabla0->ColumnCount(); ++c) {
        auto cell = Tabla0->Cells(c, 0);
        cell.setColor(kRedCell);
        cell.setFontColor(kEntryFont);
    }
    return true;
}

gvb::Query* SettlementSheet::sheetRows(const QString& statement) {
    TfrmData& d = data();
    const gvb::Outcome outcome = gvb::selectLong(*this, d, d.Query1, statement);
    if (!outcome) {
        Limpiar();   // a failure leaves no figures of an earlier fill behind
        gvb::showFailure(outcome);
        return nullptr;
    }
    gvb::Query* q = outcome.query();
    if (q && !q->IsEmpty()) return q;
    if (q) q->Close();
    Limpiar();
    // Trace: on a quietFirstEmpty sheet, the first empty fill finds sema2 empty and stays silent,
    // then sets it to X, so the second empty fill shows the message. A sheet without
    // quietFirstEmpty shows the message every time.
    if (sema2 == QStringLiteral("X") || !columns_.quietFirstEmpty) ShowMessage(gvb::rep::kNoExistenDatos);
    sema2 = QStringLiteral("X");
    return nullptr;
}

void SettlementSheet::fillSheet(gvb::Query& q, const std::function<void(int row)>& each) {
    // The grid and the labels are emptied before any row is written, and the count restarts at 0.
    Limpiar();
    int count = 0;
    gvb::fillGrid(*Tabla, q, [&](int row) {
        for (const auto& c : columns_.leading)
            Tabla->Cells(c.name, row) = q.FieldByName(c.name).AsString().toUpper();
        // slot follows the amounts' declared order, matching the order in which the constructor
        // bound the sum labels.
        std::size_t slot = 0;
        for (const auto& c : columns_.amounts) {
            const gvb::Decimal v = q.FieldByName(c.name).AsDecimal();
            auto cell = Tabla->Cells(c.name, row);
            cell = v;
            // Only strictly negative values turn red; zero does not.
            if (v < gvb::Decimal()) cell.setColor(kRedCell);
            totals.add(slot++, v);
        }
        const gvb::Decimal adj = q.FieldByName(columns_.adjustments).AsDecimal();
        const gvb::Decimal pay = q.FieldByName(columns_.payments).AsDecimal();
        // The screen splits on > 0, so a zero goes to the negative slot but adds nothing, and the
        // sums agree with the print's >= 0 split. Example: adjustments of 10, 0 and -4 give a
        // positive sum of 10 and a negative sum of -4.
        totals.add(splitSlot(columns_, adj > gvb::Decimal() ? AdjPositive : AdjNegative), adj);
        totals.add(splitSlot(columns_, pay > gvb::Decimal() ? PayPositive : PayNegative), pay);
        for (const auto& c : columns_.trailing) Tabla->Cells(c.name, row) = q.FieldByName(c.name).AsString();
        if (each) each(row);
        // The count label is rewritten after every row, so it ends at the row total.
        totage->setText(QString::number(++count));
    });
    // A split side no row reached still reads 0.00 once the sheet has rows.
    for (Split part : {AdjPositive, PayPositive, AdjNegative, PayNegative}) {
        const std::size_t i = splitSlot(columns_, part);
        totals.set(i, totals.sum(i));
    }
}

void SettlementSheet::openEntry(TForm& dialog) {
    // The row is saved before the dialog opens, since the refill replaces the grid's rows.
    voyen = Tabla->SelectedRow();
    senalEntrada->setText(QStringLiteral("N"));
    dialog.ShowModal();
    // Any text other than N ends here without a refill.
    if (senalEntrada->text() != QStringLiteral("N")) return;
    Rellenar(gvb::rep::kList);
    // The saved index is used only if the refilled grid still has that many rows; a negative view
    // row skips the scroll.
    if (voyen >= 0 && voyen < Tabla->RowCount()) {
        Tabla->setSelectedRow(voyen);
        const int v = Tabla->viewRow(voyen);
        if (v >= 0) Tabla->scrollTo(Tabla->model()->index(v, 0));
    }
}

SettlementSheet::FootButtons SettlementSheet::addFootButtons(QBoxLayout* outer, std::function<void()> print,
                                                             std::function<void()> exportGrid) {
    gvb::ui::ButtonRow buttons(this);
    FootButtons made;
    made.print = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), std::move(print));
    made.exportGrid = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), std::move(exportGrid));
    buttons.stretch();
    made.close = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());
    return made;
}

SettlementSheet::FootButtons SettlementSheet::layOutSheet(QLayout* top, std::function<void()> print,
                                                          std::function<void()> exportGrid) {
    // The layout is installed on this window, and Qt keeps only one layout per widget, so a second
    // call would not replace it. top comes first, and the grid takes the spare height through
    // stretch 1.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(searchPanel_);
    outer->addWidget(Tabla, 1);
    outer->addWidget(lastEntryPanel_);
    outer->addWidget(totalsPanel_);
    return addFootButtons(outer, std::move(print), std::move(exportGrid));
}

void SettlementSheet::exportGrid(const QString& title) {
    gvb::xl::ExportOptions o;
    o.title = title;
    o.businessDate = data().SDate();
    // Cells from A2 through column B are exported as text, so the codes in the first two columns
    // keep their written form below the header row.
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}

void SettlementSheet::printSheet(const QString& statement,
                                 const std::function<void(gvb::report::Report&, const QString& time)>& build) {
    TfrmData& d = data();
    // Without a result the print ends here, before the server time is read.
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query1, statement), gvb::rep::kNoExistenDatos);
    if (!q) return;
    // The data set is taken from the result before Close, so it must be built first.
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    q->Close();
    const auto time = gvb::rep::serverTime(d);
    if (!time) return;
    gvb::report::Report rep;
    build(rep, *time);
    gvb::report::preview(rep.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

void SettlementSheet::openNotice(const QString& marca) {
    // With no selected row nothing happens. The code comes from cod_agencia, so a sheet that uses
    // this needs that column.
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    auto& m = gvb::ui::single<TfrmMensa3>();
    m.marca->setText(marca);
    m.codigo->setText(Tabla->text(QStringLiteral("cod_agencia"), row));
    m.ShowModal();
}

gvb::report::Band& SettlementSheet::addPrintPage(gvb::report::Report& r, const PrintHeader& h, const SheetColumns& c) {
    using gvb::report::Orientation;
    using gvb::report::Paper;
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    r.title = h.title;
    auto& ph = r.pageHeader(34);
    ph.label(50, 0, 96, h.title).bold().size(12).center();
    ph.label(0, 0, 45, QStringLiteral("BANCA")).bold();
    ph.label(0, 5, 48, h.bankName).elide();   // clear of the title
    ph.label(0, 11, 20, QStringLiteral("Receptor:"));
    ph.label(20, 11, 64, h.receiver).elide();
    ph.label(85, 11, 20, QStringLiteral("Usuario :"));
    ph.label(105, 11, 34, h.user).elide();
    ph.pageNumber(150, 0, 46, QStringLiteral("Pagina : %1")).right();
    ph.label(140, 6, 30, QStringLiteral("Fecha de emisión:"));
    ph.label(170, 6, 26, h.issued).right();
    ph.label(140, 11, 30, QStringLiteral("Fecha:"));
    ph.label(170, 11, 26, h.day).right();
    ph.label(140, 16, 30, QStringLiteral("Hora.:"));
    ph.label(170, 16, 26, h.time).right();
    auto& det = r.detail(5);
    // Only columns with a print caption get a header caption and a detail field, both at the same
    // x and width.
    for (const SheetColumn* col : c.all()) {
        if (col->printCaption.isEmpty()) continue;
        auto& head = ph.label(col->printX, 28, col->printWidth, col->printCaption).bold();
        auto& e = det.field(col->printX, 0, col->printWidth, col->name);
        // Pointer identity tells an amount from a text column: amount() returns an address inside
        // amounts, which equals col only for amount columns.
        if (c.amount(col->name) == col) {
            head.right();
            e.mask(kSheetPrintMask).right().redNegative();
        } else {
            e.upper().elide();
        }
    }
    return ph;
}

void SettlementSheet::addPrintSummary(gvb::report::Report& r, const SheetColumns& c, double captionX, const QString& countCaption,
                                      const QString& countText) {
    using gvb::report::Row;
    // The summary band is 24 tall, with four lines at 0, 6, 12 and 18.
    auto& s = r.summary(24);
    s.label(captionX, 0, 30, QStringLiteral("Totales:")).bold();
    for (const auto& a : c.amounts) s.sum(a.printX, 0, a.printWidth, a.name).mask(kSheetPrintMask).right().redNegative();
    // positive keeps values >= 0 and gives 0 otherwise, and negative keeps only values < 0. Summed
    // over the rows, -3 and 5 give 5 and -3.
    const auto positive = [](const QString& name) {
        return [name](const Row& row) {
            const gvb::Decimal v = row.number(name);
            return QVariant::fromValue(v >= gvb::Decimal() ? v : gvb::Decimal());
        };
    };
    const auto negative = [](const QString& name) {
        return [name](const Row& row) {
            const gvb::Decimal v = row.number(name);
            return QVariant::fromValue(v < gvb::Decimal() ? v : gvb::Decimal());
        };
    };
    // c.adjustments and c.payments must name declared amounts, since the results are dereferenced
    // without a check.
    const SheetColumn& adj = *c.amount(c.adjustments);
    const SheetColumn& pay = *c.amount(c.payments);
    s.label(captionX, 6, 30, QStringLiteral("Positivos :"));
    s.sum(adj.printX, 6, adj.printWidth, positive(adj.name)).mask(kSheetPrintMask).right();
    s.sum(pay.printX, 6, pay.printWidth, positive(pay.name)).mask(kSheetPrintMask).right();
    s.label(captionX, 12, 30, QStringLiteral("Negativos :")).color(gvb::report::kRed);
    s.sum(adj.printX, 12, adj.printWidth, negative(adj.name)).mask(kSheetPrintMask).right().color(gvb::report::kRed);
    s.sum(pay.printX, 12, pay.printWidth, negative(pay.name)).mask(kSheetPrintMask).right().color(gvb::report::kRed);
    s.label(captionX, 18, 35, countCaption);
    s.label(captionX + 35, 18, 20, countText);
}

}  // namespace gvb::acc
