/*
 * Builds the summed report of one other system over a span of days: one row per code from
 * historico_sistemas_rec, with six amounts, two charge columns and totals under the grid. Rellenar
 * checks the choice and the starting day, clears the grid and totals, and runs statement() on
 * d.Query. It then either fills the grid through sales::fillAmounts, which also adds to sums, or
 * hands the rows to buildReport for a preview. A double click opens the row's sub-level window and
 * the pop-up opens its day rows, both with the system id and the two days.
 */
#include "othersys/RotroSis.h"

#include "core/GridFill.h"
#include "othersys/RotroSis2.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/QtDecimal.h"
#include "platform/base/ReportLayout.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRotroSis* frmRotroSis = nullptr;

using gvb::ui::ColumnKind;
using gvb::ui::named;


namespace sales = gvb::othersys::sales;

// makeDates comes first because it creates fecha and fecha2, which the layout below places.
TfrmRotroSis::TfrmRotroSis(QWidget* parent) : ReportForm(parent) {
    setObjectName(QStringLiteral("frmRotroSis"));
    setCaption(QStringLiteral(".:: Reporte Otros Sistemas ::."));
    makeDates();
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Desde :"), this), 0, 0);
    top->addWidget(fecha, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 0, 2);
    top->addWidget(fecha2, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Sistema Alterno :"), this), 1, 0);
    top->addWidget(systems.ajustes, 1, 1, 1, 3);
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    std::vector<gvb::ui::GridColumn> cols{{QStringLiteral("codigo"), QStringLiteral("Codigo"), ColumnKind::Text, 70},
                                          {QStringLiteral("nombre"), QStringLiteral("Banca"), ColumnKind::Text, 180}};
    // The grid's columns are codigo and nombre, then the six amount columns, then the charge
    // columns.
    for (auto& c : sales::amountColumns()) cols.push_back(c);
    for (auto& c : sales::chargeColumns()) cols.push_back(c);
    Tabla->SetColumns(cols);
    auto* foot = new QHBoxLayout;
    // This comes after SetColumns: the six total labels go into foot, each placed under its amount
    // column of Tabla.
    sums.make(this, foot, *Tabla);
    gvb::ui::ButtonRow buttons(this);
    // Both buttons run Rellenar: kList fills the grid, and kPrint previews a report instead.
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { Rellenar(gvb::rep::kList); });
    cmdImprimir = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdImprimir"), [this] { Rellenar(gvb::rep::kPrint); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"),
                          [this] { gvb::othersys::exportGrid(*Tabla, data()); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Tabla, 1);
    outer->addLayout(foot);
    outer->addLayout(buttons.layout());
    resize(1000, 520);
    gvb::ui::PopupMenu popup(this, Tabla);
    popup.add(QStringLiteral("Reporte x Fecha"), QStringLiteral("MenuItem1"), [this] { ReportexFecha(); });
    // Choosing another system clears the grid and the totals, so old rows do not stay under the
    // new system.
    systems.onChoose([this] { Limpiar(); });
    // Only the row of the double click is used; TablaDblClick checks its range.
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaDblClick(row); });
}

TfrmRotroSis::~TfrmRotroSis() {
    if (frmRotroSis == this) frmRotroSis = nullptr;
}

void TfrmRotroSis::FormShow() {
    TfrmData& d = data();
    // Each showing resets both days through datesToday and refills the system choice for
    // d.BDBANCA.
    datesToday();
    systems.fill(d, d.BDBANCA);
}

// The totals keep their own sums; without clear() a second run would add onto the first run's
// totals.
void TfrmRotroSis::Limpiar() {
    ReportForm::Limpiar();
    sums.clear();
}

// Two selects over the same days and system, joined by UNION and each summed per cod_agencia. The
// first takes rows with niv_ban=1 when the console's bank equals the literal code in head,
// otherwise only the console's own cod_agencia. It does so only if exactly one cargos_concepto row
// with this id has cod_banca equal to head, or a cod_banca for which esmirec(ban, cod_banca) is
// si. The second takes rows whose cod_padre is the console's bank, when the concept's cod_banca is
// that bank. UNION drops identical rows.
QString TfrmRotroSis::statement() const {
    const TfrmData& d = data();
    const QString ban = d.Q(d.BDBANCA), sis = d.Q(systems.id()), head = d.Q("0001");
    const QString range = QStringLiteral(" from historico_sistemas_rec where fecha >=") + d.Q(fecha->Date()) +
                          QStringLiteral(" AND fecha<=") + d.Q(fecha2->Date()) + QStringLiteral(" and id_sistema=") + sis;
    const QString columns =
        QStringLiteral("SELECT cod_agencia as codigo,cualnombre_rec(cod_agencia) as nombre,sum(ventas) as brutas,"
                       "sum(comision)as netas, sum(premios) as premios, sum(utilidad) as utilidad,"
                       "sum(utilidad_total) as gan,cod_2 as codo2,id_cargo as idcargo");
    return columns + range + QStringLiteral(" and if(") + head + u'=' + ban +
           QStringLiteral(",niv_ban=1,cod_agencia=") + ban + QStringLiteral(") and (select count(*) from cargos_concepto where id=") +
           sis + QStringLiteral(" and (cod_banca=") + head + QStringLiteral(" or esmirec(") + ban +
           QStringLiteral(",cod_banca)=") + d.Q("si") + QStringLiteral(")=1) group by cod_agencia union ") + columns + range +
           QStringLiteral(" and cod_padre=") + ban + QStringLiteral(" and (select count(*) from cargos_concepto where id=") +
           sis + QStringLiteral(" and (cod_banca=") + ban + QStringLiteral(")) group by cod_agencia");
}

void TfrmRotroSis::Rellenar(const QString& mode) {
    TfrmData& d = data();
    // The form starts with no system: the report asks for one instead of answering with no rows.
    if (!systems.chosen()) {
        ShowMessage(QStringLiteral("Debe seleccionar un Sistema Alterno..."));
        return;
    }
    // A refused starting day ends the run before the grid is cleared.
    if (!datesAllowed(fecha->Date())) return;
    Limpiar();
    // rows() takes the outcome and kNoExistenDatos. A null result ends the run, with the grid and
    // totals already cleared.
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query, statement()), gvb::rep::kNoExistenDatos);
    if (!q) return;
    if (mode == gvb::rep::kPrint) {
        // The print goes over the rows; the grid and the totals stay empty.
        const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
        q->Close();
        gvb::report::Report r;
        auto h = gvb::rep::PrintHeader::of(d, QStringLiteral("Reporte Otros Sistemas"));
        h.from = fecha->Date();
        h.to = fecha2->Date();
        // The header carries both days and the chosen system's name. The preview opens maximized
        // with this form as owner.
        buildReport(r, {h, systems.name()});
        gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Maximized, this);
        return;
    }
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        // Code and name go into the grid in upper case; fillAmounts writes the six amounts and
        // adds them to sums.
        for (const char* c : {"codigo", "nombre"})
            Tabla->Cells(QString::fromLatin1(c), row) = q->FieldByName(QString::fromLatin1(c)).AsString().toUpper();
        sales::fillAmounts(*Tabla, row, *q, sums);
    });
}

// Sets up a landscape Letter page with margins of 10 on each side. The heading band is 6 high,
// each detail row 5 and the totals band 6.
void TfrmRotroSis::buildReport(gvb::report::Report& r, const PrintTexts& t) {
    using gvb::report::Row;
    // Landscape: six amount columns wide enough for ten millions and their totals, apart from the codes.
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Landscape, 10, 10, 10, 10};
    auto h = t.header;
    h.filters = {{QStringLiteral("Sistema Alterno :"), t.system}};
    gvb::rep::addPrintHeader(r, h);
    const QString mask = QStringLiteral("#,##0.00");
    auto number = [](const Row& row, const char* c) { return row.number(QString::fromLatin1(c)); };
    // Both gains are rounded per row with RoundEuros. Example: utilidad 150.00 and gan 100.00 give
    // Gan/Banca 100.00 and Gan/Rece 50.00.
    auto gain = [number](const Row& row) { return gvb::RoundEuros(number(row, "gan")); };
    auto subGain = [number](const Row& row) { return gvb::RoundEuros(number(row, "utilidad") - number(row, "gan")); };
    auto& heads = r.columnHeader(6);
    auto& det = r.detail(5);
    auto& sum = r.summary(6);
    struct Col {
        double x, w;
        const char* head;
        const char* field;   // "" for a computed gain
        int computed;        // 1 the bank's gain, 2 the sub-bank's
        bool amount;
    };
    const Col cols[] = {{0, 18, "Codigo", "codigo", 0, false},       {20, 52, "Banca", "nombre", 0, false},
                        {72, 25, "Ventas B.", "brutas", 0, true},    {97, 25, "Comision", "netas", 0, true},
                        {122, 25, "Premios", "premios", 0, true},    {147, 25, "Utilidad", "utilidad", 0, true},
                        {172, 25, "Gan/Banca", "", 1, true},         {197, 25, "Gan/Rece", "", 2, true},
                        {225, 18, "Codigo 2", "codo2", 0, false},    {245, 14, "Id.Carg", "idcargo", 0, false}};
    // Totales: sits at x 20, inside the Banca column, so the code column stays empty in the totals
    // band.
    sum.label(20, 0, 40, QStringLiteral("Totales:")).bold();
    for (const Col& c : cols) {
        auto& head = heads.label(c.x, 0, c.w, QString::fromLatin1(c.head)).bold();
        const bool amount = c.amount;
        if (amount) head.right();
        // Detail and summary use the same function, so each computed total is the sum of the
        // rounded row values, not a rounding of the summed amounts.
        if (c.computed) {
            const auto fn = c.computed == 1 ? gvb::report::ValueFn([gain](const Row& row) { return gvb::toVariant(gain(row)); })
                                            : gvb::report::ValueFn([subGain](const Row& row) { return gvb::toVariant(subGain(row)); });
            det.computed(c.x, 0, c.w, fn).mask(mask).right();
            sum.sum(c.x, 0, c.w, fn).mask(mask).right();
            continue;
        }
        auto& e = det.field(c.x, 0, c.w, QString::fromLatin1(c.field));
        // Text columns are elided to their width and get no total.
        if (!amount) {
            e.elide();
            continue;
        }
        e.mask(mask).right();
        // Only Utilidad shows negatives in red, and every stored amount field gets a total under
        // it.
        if (std::string(c.field) == "utilidad") e.redNegative();
        sum.sum(c.x, 0, c.w, QString::fromLatin1(c.field)).mask(mask).right();
    }
}

// The row's netas cell goes as its shown text; the sub-level parses it to compute its Diferencia.
void TfrmRotroSis::TablaDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    openOtherSalesLevel(this, {Tabla->text(QStringLiteral("codigo"), row), Tabla->text(QStringLiteral("nombre"), row),
                               fecha->Date(), fecha2->Date(), Tabla->text(QStringLiteral("netas"), row), systems.id()});
}

// Uses the grid's selected row, not the clicked one; openOtherSalesDays does nothing without a
// selection.
void TfrmRotroSis::ReportexFecha() { openOtherSalesDays(*Tabla, fecha->Date(), fecha2->Date(), systems.id()); }
