#include "accounts/SettlementSheet.h"

#include "accounts/Mensa3.h"
#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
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

const QColor kRedCell(255, 0, 0);
const QColor kEntryFont(0, 128, 0);

// Totals in label order: the five amounts, then the split (adjustments +, payments +, adjustments -,
// payments -).
enum Total : std::size_t { SumFirst = 0, AdjPositive = 5, PayPositive = 6, AdjNegative = 7, PayNegative = 8 };

}  // namespace

SettlementSheet::SettlementSheet(QWidget* parent, SheetColumns columns) : ReportForm(parent), columns_(std::move(columns)) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    std::vector<gvb::ui::GridColumn> cols;
    for (const auto& c : columns_.leading) cols.emplace_back(c.name, c.header, ColumnKind::Text, c.width);
    for (const auto& c : columns_.amounts) cols.emplace_back(c.name, c.header, ColumnKind::Money, c.width, kSheetMask);
    for (const auto& c : columns_.trailing) cols.emplace_back(c.name, c.header, ColumnKind::Text, c.width);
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
    entryCaption->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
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
    gvb::rep::bindSearch(this, pp, Tabla, {columns_.searchFirst}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {columns_.searchSecond}, gvb::rep::SearchTrigger::Change);

    // The totals stand under their own columns and follow them; the count goes on a line below.
    auto* panel = new QWidget(this);
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* under = new gvb::ui::ColumnTotals(Tabla, panel);
    under->caption(0, new QLabel(QStringLiteral("TOTALES:")));
    xp = named(new QLabel, QStringLiteral("xp"));
    xu = named(new QLabel, QStringLiteral("xu"));
    xa = named(new QLabel, QStringLiteral("xa"));
    xe = named(new QLabel, QStringLiteral("xe"));
    xs = named(new QLabel, QStringLiteral("xs"));
    std::size_t i = 0;
    for (QLabel* l : {xp, xu, xa, xe, xs})
        if (i < columns_.amounts.size()) under->place(0, columns_.amounts[i++].name, l);
    under->caption(1, new QLabel(QStringLiteral("POSITIVOS..: ")));
    auto* negCaption = new QLabel(QStringLiteral("NEGATIVOS..:"));
    negCaption->setStyleSheet(QStringLiteral("color: red"));
    under->caption(2, negCaption);
    xa_p = named(new QLabel, QStringLiteral("xa_p"));
    xp_p = named(new QLabel, QStringLiteral("xp_p"));
    xa_n = named(new QLabel, QStringLiteral("xa_n"));
    xp_n = named(new QLabel, QStringLiteral("xp_n"));
    for (QLabel* l : {xa_n, xp_n}) l->setStyleSheet(QStringLiteral("color: red"));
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
    totals.bind({xp, xu, xa, xe, xs, xa_p, xp_p, xa_n, xp_n});

    Label12 = named(new QLabel(this), columns_.handshakeName);
    Label12->hide();
}

void SettlementSheet::Limpiar() {
    ReportForm::Limpiar();
    totage->clear();
}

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
    Tabla0->ClearRows();
    gvb::fillGrid(*Tabla0, *q, [&](int) {
        for (const char* c : {"cod_agencia", "nombre_age"})
            Tabla0->Cells(QString::fromLatin1(c), 0) = q->FieldByName(QString::fromLatin1(c)).AsString().toUpper();
    });
    for (int c = 0; c < Tabla0->ColumnCount(); ++c) {
        auto cell = Tabla0->Cells(c, 0);
        cell.setColor(kRedCell);
        cell.setFontColor(kEntryFont);
    }
    return true;
}

gvb::Query* SettlementSheet::sheetRows(const gvb::Outcome& outcome) {
    if (!outcome) {
        Limpiar();   // a failure leaves no figures of an earlier fill behind
        gvb::showFailure(outcome);
        return nullptr;
    }
    gvb::Query* q = outcome.query();
    if (q && !q->IsEmpty()) return q;
    if (q) q->Close();
    Limpiar();
    if (sema2 == QStringLiteral("X") || !columns_.quietFirstEmpty) ShowMessage(gvb::rep::kNoExistenDatos);
    sema2 = QStringLiteral("X");
    return nullptr;
}

void SettlementSheet::fillSheet(gvb::Query& q, const std::function<void(int row)>& each) {
    Limpiar();
    int count = 0;
    gvb::fillGrid(*Tabla, q, [&](int row) {
        for (const auto& c : columns_.leading)
            Tabla->Cells(c.name, row) = q.FieldByName(c.name).AsString().toUpper();
        std::size_t i = SumFirst;
        for (const auto& c : columns_.amounts) {
            const gvb::Decimal v = q.FieldByName(c.name).AsDecimal();
            auto cell = Tabla->Cells(c.name, row);
            cell = v;
            if (v < gvb::Decimal()) cell.setColor(kRedCell);
            totals.add(i++, v);
        }
        const gvb::Decimal adj = q.FieldByName(columns_.adjustments).AsDecimal();
        const gvb::Decimal pay = q.FieldByName(columns_.payments).AsDecimal();
        totals.add(adj > gvb::Decimal() ? AdjPositive : AdjNegative, adj);
        totals.add(pay > gvb::Decimal() ? PayPositive : PayNegative, pay);
        for (const auto& c : columns_.trailing) Tabla->Cells(c.name, row) = q.FieldByName(c.name).AsString();
        if (each) each(row);
        totage->setText(QString::number(++count));
    });
    // A split side no row reached still reads 0.00 once the sheet has rows.
    for (std::size_t i : {std::size_t(AdjPositive), std::size_t(PayPositive), std::size_t(AdjNegative), std::size_t(PayNegative)})
        totals.set(i, totals.sum(i));
}

void SettlementSheet::openEntry(TForm& dialog) {
    voyen = Tabla->SelectedRow();
    Label12->setText(QStringLiteral("N"));
    dialog.ShowModal();
    if (Label12->text() != QStringLiteral("N")) return;
    Rellenar(gvb::rep::kList);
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
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}

void SettlementSheet::printSheet(const QString& statement,
                                 const std::function<void(gvb::report::Report&, const QString& time)>& build) {
    TfrmData& d = data();
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query1, statement), gvb::rep::kNoExistenDatos);
    if (!q) return;
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    q->Close();
    const auto time = gvb::rep::serverTime(d);
    if (!time) return;
    gvb::report::Report rep;
    build(rep, *time);
    gvb::report::preview(rep.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

void SettlementSheet::openNotice(const QString& marca) {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    auto& m = gvb::ui::single<TfrmMensa3>();
    m.marca->setText(marca);
    m.Label17->setText(Tabla->text(QStringLiteral("cod_agencia"), row));
    m.ShowModal();
}

gvb::report::Band& SettlementSheet::addPrintPage(gvb::report::Report& r, const PrintHeader& h,
                                                 const std::vector<PrintColumn>& columns, std::size_t firstAmount) {
    using gvb::report::Orientation;
    using gvb::report::Paper;
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    r.title = h.title;
    auto& ph = r.pageHeader(34);
    ph.label(50, 0, 96, h.title).bold().size(12).center();
    ph.label(0, 0, 45, QStringLiteral("BANCA")).bold();
    ph.label(0, 5, 60, h.bankName);
    ph.label(0, 11, 20, QStringLiteral("Receptor:"));
    ph.label(20, 11, 60, h.receiver);
    ph.label(85, 11, 20, QStringLiteral("Usuario :"));
    ph.label(105, 11, 30, h.user);
    ph.pageNumber(150, 0, 46, QStringLiteral("Pagina : %1")).right();
    ph.label(140, 6, 30, QStringLiteral("Fecha de emisión:"));
    ph.label(170, 6, 26, h.issued).right();
    ph.label(140, 11, 30, QStringLiteral("Fecha:"));
    ph.label(170, 11, 26, h.day).right();
    ph.label(140, 16, 30, QStringLiteral("Hora.:"));
    ph.label(170, 16, 26, h.time).right();
    auto& det = r.detail(5);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const PrintColumn& c = columns[i];
        auto& head = ph.label(c.x, 28, c.width, QString::fromLatin1(c.caption)).bold();
        auto& e = det.field(c.x, 0, c.width, QString::fromLatin1(c.field));
        if (i >= firstAmount) {
            head.right();
            e.mask(kSheetPrintMask).right().redNegative();
        } else {
            e.upper();
        }
    }
    return ph;
}

void SettlementSheet::addPrintSummary(gvb::report::Report& r, const SheetColumns& c, const std::vector<double>& x,
                                      double width, double captionX, const QString& countCaption, const QString& countText) {
    using gvb::report::Row;
    auto& s = r.summary(24);
    s.label(captionX, 0, 30, QStringLiteral("Totales:")).bold();
    std::size_t i = 0;
    double adjX = 0, payX = 0;
    for (const auto& a : c.amounts) {
        const double at = x.at(i++);
        s.sum(at, 0, width, a.name).mask(kSheetPrintMask).right().redNegative();
        if (a.name == c.adjustments) adjX = at;
        if (a.name == c.payments) payX = at;
    }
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
    s.label(captionX, 6, 30, QStringLiteral("Positivos :"));
    s.sum(adjX, 6, width, positive(c.adjustments)).mask(kSheetPrintMask).right();
    s.sum(payX, 6, width, positive(c.payments)).mask(kSheetPrintMask).right();
    s.label(captionX, 12, 30, QStringLiteral("Negativos :")).color(gvb::report::kRed);
    s.sum(adjX, 12, width, negative(c.adjustments)).mask(kSheetPrintMask).right().color(gvb::report::kRed);
    s.sum(payX, 12, width, negative(c.payments)).mask(kSheetPrintMask).right().color(gvb::report::kRed);
    s.label(captionX, 18, 35, countCaption);
    s.label(captionX + 35, 18, 20, countText);
}

}  // namespace gvb::acc
