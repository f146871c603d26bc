/*
 * Builds and runs the management summary window. The constructor lays out the date range, the
 * Receptor/Fecha mode, two search boxes, the grid, a totals strip and the buttons. Rellenar first
 * reads the bank's expense count and total for the range into xxcg and xxtg. It then fills Tabla
 * from statement(), whose shape depends on dayMode(). Printing runs that statement again and lays
 * it out through the static buildReport, using xxcg and xxtg from the last fill, while double
 * click and Sub-Niveles drill from a row's code into other windows.
 */
#include "expenses/Res_Ger.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/QueryThread.h"
#include "core/base/Scope.h"
#include "expenses/ExpenseKit.h"
#include "expenses/ManagementSql.h"
#include "expenses/Res_Ger11.h"
#include "expenses/Res_Ger12New.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/BalanceRows.h"
#include "reports/DrillInputs.h"
#include "reports/ExcelExport.h"
#include "reports/ReportSql.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Points at the open window; the destructor clears it only while it still points at this instance,
// so a newer one is left alone.
TfrmRes_Ger* frmRes_Ger = nullptr;

using gvb::ui::ColumnKind;

TfrmRes_Ger::TfrmRes_Ger(QWidget* parent) : ReportForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmRes_Ger"));
    setCaption(QStringLiteral(".:: Resumen Gerencial ::."));
    resize(1100, 600);
    makeDates();
    rb1 = named(new QRadioButton(QStringLiteral("Receptor"), this), QStringLiteral("rb1"));
    rb2 = named(new QRadioButton(QStringLiteral("Fecha"), this), QStringLiteral("rb2"));
    // The mode starts on one row per sub-bank, and FormShow sets it back to that each time the
    // window shows.
    rb1->setChecked(true);
    pp1 = named(new QLineEdit(this), QStringLiteral("pp1"));
    pp = named(new QLineEdit(this), QStringLiteral("pp"));
    papa = named(new QLabel(this), QStringLiteral("papa"));
    // papa only holds the parent code that statement() reads off a sub-bank console; it is never
    // shown.
    papa->hide();
    auto* Memo1 = named(new gvb::ui::Memo(this), QStringLiteral("Memo1"));
    Memo1->setLines({QStringLiteral("** Nota:"), QStringLiteral("Pulsar Click "), QStringLiteral("Derecho"),
                     QStringLiteral("sobre el "), QStringLiteral("Reporte")});
    Memo1->setReadOnly(true);
    Memo1->setMaximumSize(110, 90);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    head->addWidget(fecha);
    head->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    head->addWidget(fecha2);
    head->addWidget(rb1);
    head->addWidget(rb2);
    head->addStretch(1);
    head->addWidget(pp1);
    head->addWidget(pp);
    head->addWidget(new QLabel(QStringLiteral(" <-- Buscar"), this));
    head->addWidget(Memo1);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tabla->SetColumns(gvb::rep::balanceColumns(
        {{"codigo", "Codigo", ColumnKind::Text, 60}, {"banca", "Receptor", ColumnKind::Text, 200}}));
    // The clicked column is ignored; only the row decides what the drill opens.
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaDblClick(row); });
    gvb::ui::PopupMenu popup(this, Tabla);
    apar1 = popup.add(QStringLiteral("Sub-Niveles"), QStringLiteral("apar1"), [this] { apar1Click(); });
    // Each box filters on its own column as the user types, working on the rows already in the
    // grid with no new query.
    on(pp1, &QLineEdit::textChanged, [this] { filter(pp1, QStringLiteral("codigo")); });
    on(pp, &QLineEdit::textChanged, [this] { filter(pp, QStringLiteral("banca")); });
    totales = new gvb::rep::BalanceTotals(this, true);

    gvb::ui::ButtonRow buttons(this);
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { cmdProcesarClick(); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = buttons.add(QStringLiteral("GASTOS"), QStringLiteral("BitBtn2"), [this] { BitBtn2Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    gvb::rep::stackBalanceForm(this, head, Tabla, totales, buttons.layout());
}

TfrmRes_Ger::~TfrmRes_Ger() {
    if (frmRes_Ger == this) frmRes_Ger = nullptr;
}

bool TfrmRes_Ger::dayMode() const { return rb2->isChecked(); }

void TfrmRes_Ger::FormShow() {
    TfrmData& d = data();
    rb1->setChecked(true);
    Tabla->ClearRows();
    // On a sub-bank console this holds its own code; elsewhere it is left empty, and that empty
    // text is what statement() passes on.
    papa->setText(gvb::scope::isSubBankConsole(d) ? d.BDBANCA : QString());
    datesToday();
    totales->clear();
    // Fills at once with the range datesToday sets, so the window opens with data.
    Rellenar(gvb::rep::kList);
}

QString TfrmRes_Ger::statement() {
    TfrmData& d = data();
    // A sub-bank console lists its own sub-bank; the head office the first level.
    const bool own = gvb::scope::isSubBankConsole(d);
    return gvb::expenses::managementStatement(d, fecha->Date(), fecha2->Date(), dayMode(), own ? d.BDBANCA : papa->text(), own);
}

void TfrmRes_Ger::cmdProcesarClick() {
    // Headers follow the mode chosen now: in day mode the code column has no header, since its
    // cells stay empty, and the name column reads Fecha; otherwise they read Codigo and Agencia.
    Tabla->Columns(QStringLiteral("codigo")).setHeader(dayMode() ? QString() : QStringLiteral("Codigo"));
    Tabla->Columns(QStringLiteral("banca")).setHeader(dayMode() ? QStringLiteral("Fecha") : QStringLiteral("Agencia"));
    Rellenar(gvb::rep::kList);
}

void TfrmRes_Ger::Rellenar(const QString&) {
    TfrmData& d = data();
    // A start date that datesAllowed rejects stops the fill before any query, and the previous
    // rows stay.
    if (!datesAllowed(fecha->Date())) return;
    // The expense count and total are read first, in Query1, leaving Query for the rows; a failure
    // here returns before the grid is cleared.
    const gvb::Outcome e = d.select(gvb::Retry::Read, d.Query1,
                                    gvb::expenses::managementExpensesStatement(d, fecha->Date(), fecha2->Date()));
    if (!e) {
        gvb::showFailure(e);
        return;
    }
    // xxcg and xxtg keep these values until the next fill; cmdReporteClick prints them without
    // reading them again.
    xxcg = e.value(QStringLiteral("xxcg")).toLongLong();
    xxtg = e.query()->FieldByName(QStringLiteral("xxtg")).AsDecimal();
    d.Query1->Close();
    Tabla->ClearRows();
    totales->clear();
    // A null from rows() ends the fill, with the grid and totals already cleared above.
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement()), gvb::rep::kNoExistenDatos);
    if (!q) return;
    // In day mode each row is a date, so the code cell stays empty and the name cell holds the
    // short date instead of the agency name.
    const bool days = dayMode();
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("codigo"), row) = days ? QString() : q->FieldByName(QStringLiteral("cod_agencia")).AsString();
        Tabla->Cells(QStringLiteral("banca"), row) =
            days ? gvb::rep::shortDate(q->FieldByName(QStringLiteral("fecha")).AsDate()) : q->FieldByName(QStringLiteral("nombre")).AsString();
        // Each row is added to the totals as it is filled, so the totals cover exactly the rows
        // read.
        totales->add(*Tabla, row);
    });
    totales->show(days ? QStringLiteral("0") : QString());
}

void TfrmRes_Ger::filter(QLineEdit* edit, const QString& column) {
    // Matching is a case-insensitive substring test: with "ab", a cell reading "XABY" stays shown,
    // and an empty box shows every row. Each call sets every row's visibility from this box alone,
    // so the last edited box decides what is hidden.
    const QString want = edit->text().toUpper();
    for (int row = 0; row < Tabla->RowCount(); ++row)
        Tabla->setRowHidden(row, !want.isEmpty() && !Tabla->text(column, row).toUpper().contains(want));
}

void TfrmRes_Ger::TablaDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    const QString code = Tabla->text(QStringLiteral("codigo"), row);
    // Day-mode rows have no code, so double clicking them opens nothing.
    if (code.isEmpty()) return;
    // Opens the final summary by sub-bank days for the row, over the dates in the boxes now, which
    // may differ from the range of the last fill.
    gvb::rep::openFinalSummary({gvb::rep::kSubBankDays, code, Tabla->text(QStringLiteral("banca"), row), fecha->Date(), fecha2->Date()});
}

void TfrmRes_Ger::apar1Click() {
    const int row = Tabla->SelectedRow();
    // Without a selected row nothing opens; a day row with an empty code is also skipped below.
    if (row < 0) return;
    const QString code = Tabla->text(QStringLiteral("codigo"), row);
    if (code.isEmpty()) return;
    const ManagementLevelInput in{code, Tabla->text(QStringLiteral("banca"), row), fecha->Date(), fecha2->Date()};
    // Opens a new specific summary window for each drill, handed the row's code, name and the
    // current dates.
    gvb::rep::openLevel<TfrmRES_GER11>(this, [&](TfrmRES_GER11& f) { f.setInput(in); });
}

void TfrmRes_Ger::BitBtn2Click() {
    auto& g = gvb::ui::single<TfrmRes_Ger12New>();
    // Uses the console's own bank code, not the listed row, with the current dates; setInput must
    // come before ShowModal, since that window's FormShow reads them.
    g.setInput(data().BDBANCA, fecha->Date(), fecha2->Date());
    g.ShowModal();
}

void TfrmRes_Ger::cmdReporteClick() {
    TfrmData& d = data();
    // The rows are read again instead of taken from the grid, so the print follows the current
    // dates and mode even if Procesar was not pressed.
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement()), gvb::rep::kNoExistenDatos);
    if (!q) return;
    // The rows are taken into a DataSet before Query is closed; the layout is built from that
    // DataSet.
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    d.Query->Close();
    const std::optional<QString> horo = gvb::expenses::serverTime(d);
    // Without the server time no report is built.
    if (!horo) return;
    gvb::report::Report r;
    // The expense count and total come from the last fill, not from this read.
    buildReport(r, dayMode(),
                {gvb::rep::shortDate(d.SDate()), *horo, d.NombreBanca, gvb::rep::shortDate(fecha->Date()),
                 gvb::rep::shortDate(fecha2->Date()), d.cheuser2, xxcg, gvb::rep::money(xxtg)},
                d.formato);
    gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Normal, this);
}

void TfrmRes_Ger::buildReport(gvb::report::Report& r, bool dayMode, const PrintTexts& t, const QString& money) {
    using namespace gvb::report;
    r.title = QStringLiteral("Resumens Gerencial");
    r.page = {Paper::Letter, Orientation::Portrait, 10, 10, 10, 10};
    auto& ph = r.pageHeader(34);
    gvb::rep::addBalancePrintHeader(ph, {QStringLiteral("Resumens Gerencial"), t.bankName, t.issued, t.time, QString(), t.from,
                                         t.to, t.user});
    // Amount columns start at x0 = 76 and are w = 24 wide: Pendiente at 76, Util.Dia 100, Ajustes
    // 124, Pagos/Envi 148, Saldo 172, ending at 196.
    const double y = 27, x0 = 76, w = 24;
    ph.label(0, y, 16, dayMode ? QString() : QStringLiteral("Codigo")).bold();
    ph.label(16, y, 60, dayMode ? QStringLiteral("Fecha") : QStringLiteral("Nombre")).bold();
    // amounts and headings are paired by index, so both lists must keep the same order and length.
    const QStringList amounts{"pendiente", "util_dia", "ajustes", "pagos", "saldo"};
    const QStringList headings{"Pendiente", "Util.Dia", "Ajustes", "Pagos/Envi", "Saldo"};
    for (int i = 0; i < headings.size(); ++i) ph.label(x0 + i * w, y, w, headings[i]).bold().right();

    // In the day mode the pending and balance figures are not summed.
    auto counted = [dayMode](const QString& column) {
        // Feeds the summary sums row by row; in day mode Pendiente and Saldo give zero, so two
        // days with saldo 50 and 70 total 0, not 120.
        return [column, dayMode](const Row& row) -> QVariant {
            if (dayMode && (column == u"pendiente" || column == u"saldo")) return QVariant::fromValue(gvb::Decimal());
            return QVariant::fromValue(row.number(column));
        };
    };
    auto& det = r.detail(5);
    // In day mode the code cell is blank and the name cell shows the row's date.
    det.computed(0, 0, 16, [dayMode](const Row& row) { return dayMode ? QString() : row.text(QStringLiteral("cod_agencia")); });
    det.computed(16, 0, 60, [dayMode](const Row& row) {
        return dayMode ? gvb::rep::shortDate(row.value(QStringLiteral("fecha")).toDate()) : row.text(QStringLiteral("nombre"));
    });
    for (int i = 0; i < amounts.size(); ++i) {
        const QString a = amounts[i];
        auto& e = det.computed(x0 + i * w, 0, w, [a, money](const Row& row) {
                        // Each amount is formatted with the currency mask and prefixed with two
                        // spaces.
                        return QStringLiteral("  ") + QString::fromStdString(gvb::formatFloat(money.toStdString(), row.number(a)));
                    }).right();
        // In the detail Pendiente and Saldo turn red below zero; in the summary the red marks go
        // to Pendiente and Util.Dia.
        if (a == u"pendiente" || a == u"saldo") e.colorIf(gvb::rep::redBelowZero(a));
    }
    auto& s = r.summary(30);
    s.label(0, 2, 30, QStringLiteral("Totales:")).bold();
    for (int i = 0; i < amounts.size(); ++i) {
        auto& e = s.sum(x0 + i * w, 2, w, counted(amounts[i])).mask(money).right().bold();
        if (amounts[i] == u"pendiente" || amounts[i] == u"util_dia") e.redNegative();
    }
    // Placed at height 7 under the Ajustes and Pagos/Envi columns, x0 + 2w = 124 and x0 + 3w =
    // 148.
    gvb::rep::addSignSplit(s, 7, x0 + 2 * w, x0 + 3 * w, w, money, true);
    // Prints the expense count and total handed in through t, which cmdReporteClick takes from the
    // last fill.
    s.label(0, 19, 40, QStringLiteral("Cantidad Gastos: ") + QString::number(t.expenses));
    s.label(60, 19, 60, QStringLiteral("Total Gastos: ") + t.expensesTotal);
}

void TfrmRes_Ger::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Resumen Gerencial ");
    o.businessDate = data().SDate();
    // Columns A and B from row 2, the code and name, are given as text ranges.
    o.textRanges = {QStringLiteral("A2:B")};
    gvb::xl::ExportToExcel(*Tabla, o);
}
