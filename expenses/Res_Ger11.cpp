/*
 * Shows one level below a sub-bank over a fixed range. setInput stores the drilled sub-bank and
 * its dates and fills the header labels, then FormShow fills Tabla from the sub-level statement
 * and closes the window when no row comes back. Each row carries a hidden tipo telling sub-banks
 * ("1") from agencies: it colours the code cell, picks which final summary a double click opens,
 * and lets only sub-bank rows open a further window of this same class through Sub-Niveles.
 * setInput must run before the window shows, since every query reads in_.
 */
#include "expenses/Res_Ger11.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/QueryThread.h"
#include "expenses/ExpenseKit.h"
#include "expenses/ManagementSql.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/BalanceRows.h"
#include "reports/DrillInputs.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmRES_GER11* frmRES_GER11 = nullptr;

using gvb::ui::ColumnKind;

namespace {
// Background of the code cell on a sub-bank row; agency rows get white.
const QColor kSubBankCell(0xC0, 0xDC, 0xC0);
// The tipo value that marks a sub-bank row; any other value is handled as an agency.
const QString kSubBankRow = QStringLiteral("1");
}  // namespace

TfrmRES_GER11::TfrmRES_GER11(QWidget* parent) : ReportForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRES_GER11"));
    setCaption(QStringLiteral(".:: Resumen Gerencial Especifico ::."));
    resize(1100, 560);
    merata2 = named(new QLabel(this), QStringLiteral("merata2"));
    nombre = named(new QLabel(this), QStringLiteral("nombre"));
    xfecha = named(new QLabel(this), QStringLiteral("fecha"));
    xfecha2 = named(new QLabel(this), QStringLiteral("fecha2"));
    auto* head = new QHBoxLayout;
    head->addWidget(merata2);
    head->addWidget(nombre);
    head->addStretch(1);
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    head->addWidget(xfecha);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    head->addWidget(xfecha2);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tabla->SetColumns(gvb::rep::balanceColumns(
        {{"codigo", "Codigo", ColumnKind::Text, 60}, {"banca", "Agencia", ColumnKind::Text, 200}},
        {{"tipo", "tipo", ColumnKind::Text, 0, {}, false}}));
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaDblClick(row); });
    gvb::ui::PopupMenu popup(this, Tabla);
    apar1 = popup.add(QStringLiteral("Sub-Niveles"), QStringLiteral("apar1"), [this] { apar1Click(); });
    totales = new gvb::rep::BalanceTotals(this, true);

    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    gvb::rep::stackBalanceForm(this, head, Tabla, totales, buttons.layout());
}

TfrmRES_GER11::~TfrmRES_GER11() {
    if (frmRES_GER11 == this) frmRES_GER11 = nullptr;
}

void TfrmRES_GER11::setInput(const ManagementLevelInput& input) {
    // in_ is what statement(), the drills and the print read; the print, though, takes its dates
    // from the xfecha and xfecha2 labels set here.
    in_ = input;
    merata2->setText(input.merata2);
    nombre->setText(input.nombre);
    xfecha->setText(gvb::rep::shortDate(input.fecha));
    xfecha2->setText(gvb::rep::shortDate(input.fecha2));
}

// Lists the level under in_.merata2 from in_.fecha to in_.fecha2.
QString TfrmRES_GER11::statement() { return gvb::expenses::subLevelStatement(data(), in_.fecha, in_.fecha2, in_.merata2); }

void TfrmRES_GER11::FormShow() {
    // An empty level (or one that could not be read) closes itself once its modal loop runs.
    Rellenar(gvb::rep::kList);
    // The zero timer lets Close run once the event loop turns, and only if the window is still
    // visible by then.
    if (Tabla->RowCount() == 0) QTimer::singleShot(0, this, [this] { if (isVisible()) Close(); });
}

void TfrmRES_GER11::Rellenar(const QString&) {
    TfrmData& d = data();
    // Totals and rows are cleared before the read, so a failed or empty read leaves an empty grid,
    // which FormShow takes as the cue to close.
    totales->clear();
    Tabla->ClearRows();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement()), gvb::rep::kNoExistenDatos);
    if (!q) return;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("codigo"), row) = q->FieldByName(QStringLiteral("cod_agencia")).AsString();
        Tabla->Cells(QStringLiteral("banca"), row) = q->FieldByName(QStringLiteral("nombre")).AsString();
        const bool subBank = q->FieldByName(QStringLiteral("tipo")).AsString() == kSubBankRow;
        // Every row gets a colour: green for tipo 1, white otherwise.
        Tabla->Cells(QStringLiteral("codigo"), row).setColor(subBank ? kSubBankCell : QColor(Qt::white));
        totales->add(*Tabla, row);
    });
    totales->show();
}

void TfrmRES_GER11::TablaDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    const bool subBank = Tabla->text(QStringLiteral("tipo"), row) == kSubBankRow;
    // A sub-bank row opens the final summary by sub-bank days, any other row by agency days, both
    // over this level's range.
    gvb::rep::openFinalSummary({subBank ? gvb::rep::kSubBankDays : gvb::rep::kAgencyDays, Tabla->text(QStringLiteral("codigo"), row),
                                Tabla->text(QStringLiteral("banca"), row), in_.fecha, in_.fecha2});
}

void TfrmRES_GER11::apar1Click() {
    const int row = Tabla->SelectedRow();
    // An agency has no level below it.
    if (row < 0 || Tabla->text(QStringLiteral("tipo"), row) != kSubBankRow) return;
    // The next level keeps this level's range and takes the row's code and name.
    const ManagementLevelInput next{Tabla->text(QStringLiteral("codigo"), row), Tabla->text(QStringLiteral("banca"), row), in_.fecha,
                                    in_.fecha2};
    // Opens a new window each time, so levels stack one window per drill.
    gvb::rep::openLevel<TfrmRES_GER11>(this, [&](TfrmRES_GER11& f) { f.setInput(next); });
}

void TfrmRES_GER11::cmdReporteClick() {
    TfrmData& d = data();
    // Read again instead of taken from the grid; a null from rows() prints nothing.
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement()), gvb::rep::kNoExistenDatos);
    if (!q) return;
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    d.Query->Close();
    const std::optional<QString> horo = gvb::expenses::serverTime(d);
    if (!horo) return;
    gvb::report::Report r;
    buildReport(r,
                {d.BDBANCA, gvb::rep::shortDate(d.SDate()), *horo, in_.merata2 + u' ' + in_.nombre, xfecha->text(),
                 xfecha2->text(), d.cheuser2},
                d.formato);
    gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Normal, this);
}

void TfrmRES_GER11::buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money) {
    using namespace gvb::report;
    r.title = QStringLiteral("Resumen Gerencial Especifico");
    // Landscape: eight amount columns wide enough for ten millions and their totals.
    r.page = {Paper::Letter, Orientation::Landscape, 8, 10, 8, 10};
    auto& ph = r.pageHeader(34);
    gvb::rep::addBalancePrintHeader(ph, {QStringLiteral("Resumen Gerencial Especifico"), t.bank, t.issued, t.time, t.receiver,
                                         t.from, t.to, t.user});
    // Eight columns from x0 = 54, each w = 26 wide: Pendiente at 54 through Saldo at 236, ending
    // at 262.
    const double y = 27, x0 = 54, w = 26;
    ph.label(0, y, 14, QStringLiteral("Codigo")).bold();
    ph.label(15, y, 38, QStringLiteral("Nombre")).bold();
    const QStringList headings{"Pendiente", "Brutas", "Porcen.", "Premios", "Util.Dia", "Ajustes", "Pagos/Envi", "Saldo"};
    for (int i = 0; i < headings.size(); ++i) ph.label(x0 + i * w, y, w, headings[i]).bold().right();
    auto& det = r.detail(5);
    det.field(0, 0, 14, QStringLiteral("cod_agencia"));
    // Names are cut to 22 characters to fit the 38-wide column.
    det.field(15, 0, 38, QStringLiteral("nombre")).maxChars(22);
    for (std::size_t i = 0; i < gvb::rep::kBalanceAmounts.size(); ++i) {
        const QString& a = gvb::rep::kBalanceAmounts[i];
        // Columns follow the order of kBalanceAmounts, which has to match the order of headings
        // above.
        auto& e = det.field(x0 + double(i) * w, 0, w, a).mask(money).right();
        if (gvb::rep::redWhenNegative(a)) e.redNegative();
    }
    auto& s = r.summary(18);
    s.label(0, 2, 30, QStringLiteral("Totales:")).bold();
    for (std::size_t i = 0; i < gvb::rep::kBalanceAmounts.size(); ++i) {
        const QString& a = gvb::rep::kBalanceAmounts[i];
        auto& e = s.sum(x0 + double(i) * w, 2, w, a).mask(money).right().bold();
        if (i <= 4) e.redNegative();   // pending, gross, commission, prizes, day profit
    }
    // Placed at height 7 under the Ajustes and Pagos/Envi columns, x0 + 5w = 184 and x0 + 6w =
    // 210.
    gvb::rep::addSignSplit(s, 7, x0 + 5 * w, x0 + 6 * w, w, money, true);
}

void TfrmRES_GER11::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Resumen Gerencial Especifico ");
    o.businessDate = data().SDate();
    // Code and name, columns A and B from row 2, are given as text ranges.
    o.textRanges = {QStringLiteral("A2:B")};
    gvb::xl::ExportToExcel(*Tabla, o);
}
