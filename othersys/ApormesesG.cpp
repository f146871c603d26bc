/*
 * Implements the month and day consolidated forms. PeriodForm builds the code label, the period
 * grid with six amount columns and the totals row, and its fill sends one request and loads both
 * rows and totals. The month form adds a year spin and opens the day form on a double click.
 * openMonths is the entry from the code lists, and both forms rely on setInput running before
 * ShowModal.
 */
#include "othersys/ApormesesG.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Statement.h"
#include "othersys/ApordiasG.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/ExcelExport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using gvb::ui::ColumnKind;

TfrmApormesesG* frmApormesesG = nullptr;

namespace {
// This is the lower bound of the year spin; the upper bound never falls below it.
constexpr int kApormesesGFirstYear = 2021;
const QString kPeriodMask = QStringLiteral("#,##0");
}  // namespace

namespace gvb::cons {

void openMonths(ui::Grid& grid) {
    const int row = grid.SelectedRow();
    const QString code = row < 0 ? QString() : grid.text(QStringLiteral("codigo"), row);
    // No selection and a row with an empty codigo both end in the same message, without opening
    // the form.
    if (code.isEmpty()) {
        ShowMessage(rep::kSeleccioneCodigo);
        return;
    }
    auto& f = ui::single<TfrmApormesesG>();
    f.setInput({code, grid.text(QStringLiteral("nombre"), row), grid.text(QStringLiteral("tipo"), row)});
    f.ShowModal();
}

PeriodForm::PeriodForm(QWidget* parent, const QString& periodField, const QString& periodHeader,
                       const QString& exportTitle)
    : ReportForm(parent), periodField_(periodField), exportTitle_(exportTitle) {
    resize(820, 480);
    auto label = [this](const char* name) { return ui::named(new QLabel(this), QString::fromLatin1(name)); };
    codigoNombre = label("codigoNombre");
    xtipo = label("xtipo");
    xtipo->hide();
    Tabla = ui::named(new ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    // The period column comes first, followed by the six amount columns formatted with
    // kPeriodMask. foot_ is the totals row built on the labels xb to xgr.
    std::vector<ui::GridColumn> columns{{periodField, periodHeader, ColumnKind::Text, 80}};
    for (auto& c : amountColumns({QStringLiteral("Brutas"), QStringLiteral("Comision"), QStringLiteral("Premios"),
                                  QStringLiteral("Utilidad"), QStringLiteral("G.Banca"), QStringLiteral("G.Recepto")},
                                 kPeriodMask))
        columns.push_back(c);
    Tabla->SetColumns(columns);
    foot_ = salesTotalsRow({&xb, &xn, &xp, &xu, &xg, &xgr});
}

void PeriodForm::layOut(QLayout* header) {
    auto* box = new QVBoxLayout(this);
    box->addLayout(header);
    box->addWidget(Tabla, 1);
    box->addLayout(foot_);
    ui::ButtonRow buttons(this);
    BitBtn1 = buttons.add(QStringLiteral("Export."), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    box->addLayout(buttons.layout());
}

void PeriodForm::fill(const QString& tiprep, int year, int month) {
    TfrmData& d = data();
    Limpiar();
    const QDate first(year, 1, 1);
    // Both dates are 1 January of the year, for example 2023-01-01 for 2023. The month travels
    // separately in r.mes: 1 from the month form, and the shown month from the day form.
    auto r = request(d, tiprep, TfrmData::mino(codigoNombre->text()), first, first);
    r.cual = cualOf(xtipo->text());
    r.ano = year;
    r.mes = month;
    const auto outcome = ask(d, d.Query, r);
    if (!outcome) return;
    Query* q = rows(*outcome, rep::kNoExistenDatos);
    if (!q) return;
    fillGrid(*Tabla, *q, [&](int row) {
        // The period text is upper-cased. Each amount goes to the cell named kAmountFields[i] and
        // is added to running total i, so the footer sums exactly the rows shown.
        Tabla->Cells(periodField_, row) = q->FieldByName(periodField_).AsString().toUpper();
        const std::vector<Decimal> amounts = amountsOf(*q);
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            Tabla->Cells(kAmountFields[static_cast<int>(i)], row) = amounts[i];
            totals.add(i, amounts[i]);
        }
    });
    q->Close();
}

void PeriodForm::BitBtn1Click() {
    xl::ExportOptions o;
    o.title = exportTitle_;
    o.businessDate = data().SDate();
    // Columns A and B from row 2 down are exported as text ranges.
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = {};   // the cell texts as they stand, thousands separators included
    xl::ExportToExcel(*Tabla, o);
}

}  // namespace gvb::cons

TfrmApormesesG::TfrmApormesesG(QWidget* parent)
    : PeriodForm(parent, QStringLiteral("meses"), QStringLiteral("Meses"), gvb::cons::kTituloNivel) {
    setCaption(QStringLiteral(".:: Cuadre Por Meses  Sistemas Consolidados ::."));
    ano = gvb::ui::named(new QSpinBox(this), QStringLiteral("ano"));
    // The business year is known once signed in, when the form factory makes this form; the form is
    // reused, so the spin keeps the last year chosen.
    const int year = data().SAno > 0 ? data().SAno : QDate::currentDate().year();
    // The upper bound is never below 2021. With a year of 2019 the range is 2021 to 2021, and the
    // spin clamps the value to 2021.
    ano->setRange(kApormesesGFirstYear, std::max(kApormesesGFirstYear, year));
    ano->setValue(year);
    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Buscar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    auto* head = new QGridLayout;
    head->addWidget(codigoNombre, 0, 0, 1, 4);
    head->addWidget(new QLabel(QStringLiteral("AÑO:"), this), 1, 0);
    head->addWidget(ano, 1, 1);
    head->addLayout(buttons.layout(), 1, 2);
    head->setColumnStretch(3, 1);
    layOut(head);
    // Changing the year only clears the grid; Buscar or the next show reads the new year.
    on(ano, &QSpinBox::valueChanged, [this](int) { anoChange(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmApormesesG::~TfrmApormesesG() {
    if (frmApormesesG == this) frmApormesesG = nullptr;
}

void TfrmApormesesG::setInput(const gvb::cons::MonthsInput& in) {
    codigoNombre->setText(in.code + QStringLiteral(" ") + in.name);
    xtipo->setText(in.tipo);
}

void TfrmApormesesG::FormShow() { Rellenar(); }

void TfrmApormesesG::cmdAgregarClick() { Rellenar(); }

// The month form asks with kPorAno for the whole year, passing 1 as the month.
void TfrmApormesesG::Rellenar(const QString&) { fill(gvb::json::kPorAno, ano->value(), 1); }

void TfrmApormesesG::TablaCellDblClick(int row) {
    // Rows out of range and rows with an empty meses cell are refused with the same message used
    // for a missing code.
    const QString month = row < 0 || row >= Tabla->RowCount() ? QString() : Tabla->text(QStringLiteral("meses"), row);
    if (month.isEmpty()) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    auto& days = gvb::ui::single<TfrmApordiasG>();
    // The day form receives the code label, the month as the grid shows it, the hidden tipo and
    // the year as the spin's text.
    days.setInput({codigoNombre->text(), month, xtipo->text(), ano->text()});
    days.ShowModal();
}
