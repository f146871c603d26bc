/*
 * Shows one sub-bank's level: the sub-banks and agencies below it, with their amounts and the
 * commission left over, and opens deeper windows from it. openOtherSalesLevel makes a
 * TfrmRotroSis2 through openLevel and sets its input. FormShow reads that input to fill the header
 * and build the statement, and rows go through sales::fillAmounts into w.totals. The hidden tipo
 * column carries 1 for a sub-bank and 2 for an agency, and both the double click and
 * openOtherSalesDays choose their next window by it.
 */
#include "othersys/RotroSis2.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "othersys/Rotrosis21.h"
#include "othersys/Rotrosis3.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/DrillInputs.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>

using gvb::ui::ColumnKind;
using gvb::ui::named;
namespace sales = gvb::othersys::sales;

namespace {

std::vector<gvb::ui::GridColumn> levelColumns() {
    std::vector<gvb::ui::GridColumn> cols{{QStringLiteral("codigo"), QStringLiteral("Codigo"), ColumnKind::Text, 70},
                                          {QStringLiteral("nombre"), QStringLiteral("Banca"), ColumnKind::Text, 180}};
    for (auto& c : sales::amountColumns()) cols.push_back(c);
    for (auto& c : sales::chargeColumns()) cols.push_back(c);
    // tipo comes last and is 0 wide; it holds the statement's 1 or 2 for each row.
    cols.push_back({QStringLiteral("tipo"), QStringLiteral("tipo"), ColumnKind::Text, 0, {}, false});
    return cols;
}

const QColor kSubBankCode(192, 220, 192);

}  // namespace

void openOtherSalesLevel(QWidget* owner, const OtherSalesLevel& level) {
    // Each call makes a window; the callback copies level into its input, and the window builds
    // everything from input when shown.
    gvb::rep::openLevel<TfrmRotroSis2>(owner, [&](TfrmRotroSis2& f) { f.input = level; });
}

void openOtherSalesDays(gvb::ui::Grid& grid, const QDate& from, const QDate& to, const QString& system) {
    const int row = grid.SelectedRow();
    // Without a selected row nothing opens.
    if (row < 0 || row >= grid.RowCount()) return;
    auto& f = gvb::ui::single<TfrmRotrosis3>();
    // merata is the code and name joined by a space. The window also gets the span and the system
    // id, then is shown modally.
    f.merata = grid.text(QStringLiteral("codigo"), row) + u' ' + grid.text(QStringLiteral("nombre"), row);
    f.from = from;
    f.to = to;
    f.system = system;
    // A grid without a tipo column, such as TfrmRotroSis's, always counts as sub-bank rows; only
    // tipo 2 reads the agencies' rows.
    f.agency = grid.ColumnIndex(QStringLiteral("tipo")) >= 0 && grid.text(QStringLiteral("tipo"), row) == u"2";
    f.ShowModal();
}

TfrmRotroSis2::TfrmRotroSis2(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmRotroSis2"));
    setCaption(QStringLiteral(".:: Reporte Otros Sistemas  (Sub-Niveles) ::."));
    w.make(this, levelColumns());
    comige = named(new QLabel(this), QStringLiteral("comige"));
    difere = named(new QLabel(this), QStringLiteral("difere"));
    auto* diff = new QHBoxLayout;
    diff->addWidget(new QLabel(QStringLiteral("Comision General : "), this));
    diff->addWidget(comige);
    diff->addWidget(new QLabel(QStringLiteral("Diferencia :"), this));
    diff->addWidget(difere);
    diff->addStretch(1);
    // count() - 1 puts the commission line just before the last item w.make added to outer.
    w.outer->insertLayout(w.outer->count() - 1, diff);
    resize(1000, 500);
    gvb::ui::PopupMenu popup(this, w.Tabla);
    popup.add(QStringLiteral("Reporte x Fecha"), QStringLiteral("MenuItem1"), [this] { ReportexFecha(); });
    on(w.Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaDblClick(row); });
}

void TfrmRotroSis2::FormShow() {
    TfrmData& d = data();
    w.totals.clear();
    w.setHeader(input.code, input.name, input.from, input.to);
    comige->setText(input.commission);
    // Both parts of the UNION share the day range and the summed columns. The premios sum is named
    // premio here, which fillAmounts accepts.
    const QString range = QStringLiteral(" fecha >=") + d.Q(input.from) + QStringLiteral(" AND fecha<=") + d.Q(input.to);
    const QString sums = QStringLiteral("sum(ventas) as brutas,sum(comision)as netas,sum(premios) as premio,"
                                        "sum(utilidad) as utilidad,sum(utilidad_total) as gan,cod_2 as codo2,"
                                        "id_cargo as idcargo, ");
    // Sub-banks come from historico_sistemas_rec by cod_padre with tipo 1, and agencies from
    // historico_sistemas_age by cod_banca with tipo 2. Both are filtered on input.system and
    // grouped by cod_agencia.
    const QString sql =
        QStringLiteral("SELECT cod_agencia as codigo,cualnombre_rec(cod_agencia) as nombre,") + sums +
        QStringLiteral("1 as tipo from historico_sistemas_rec where") + range + QStringLiteral(" and cod_padre=") +
        d.Q(input.code) + QStringLiteral(" and id_sistema=") + d.Q(input.system) +
        QStringLiteral(" group by cod_agencia UNION SELECT cod_agencia as codigo,cualnombre(cod_agencia) as nombre,") +
        sums + QStringLiteral("2 as tipo FROM historico_sistemas_age WHERE") + range + QStringLiteral(" and cod_banca=") +
        d.Q(input.code) + QStringLiteral(" and id_sistema=") + d.Q(input.system) + QStringLiteral(" GROUP BY cod_agencia");
    // Diferencia is cleared before the read, so a failed read leaves it blank instead of showing
    // an older value.
    difere->clear();
    gvb::Query* rows = w.read(d, sql);
    if (!rows) return;
    gvb::Decimal commissions;
    gvb::Query& q = *rows;
    gvb::fillGrid(*w.Tabla, q, [&](int row) {
        for (const char* c : {"codigo", "nombre"})
            w.Tabla->Cells(QString::fromLatin1(c), row) = q.FieldByName(QString::fromLatin1(c)).AsString().toUpper();
        sales::fillAmounts(*w.Tabla, row, q, w.totals);
        // commissions adds each row's netas as a Decimal, for Diferencia below.
        commissions += q.FieldByName("netas").AsDecimal();
        const bool subBank = q.FieldByName("tipo").AsString() == u"1";
        w.Tabla->Cells(QStringLiteral("codigo"), row).setColor(subBank ? kSubBankCode : QColor(Qt::white));
    });
    // The commission one level up as it came (a grid cell: its shown text), less the rows'.
    const gvb::Decimal general =
        gvb::Decimal::parse(input.commission.toStdString()).value_or(gvb::Decimal());
    // A commission text that does not parse counts as zero. Example: 500.00 over rows with netas
    // 300.00 and 150.00 shows 50.00.
    difere->setText(gvb::rep::money(general - commissions));
}

void TfrmRotroSis2::TablaDblClick(int row) {
    gvb::ui::Grid& t = *w.Tabla;
    if (row < 0 || row >= t.RowCount()) return;
    // A sub-bank row opens a new sub-level with its own netas as the commission. Any other row is
    // an agency and opens TfrmRotrosis21 modally without the system id, so its days cover all
    // systems.
    if (t.text(QStringLiteral("tipo"), row) == u"1") {
        openOtherSalesLevel(this, {t.text(QStringLiteral("codigo"), row), t.text(QStringLiteral("nombre"), row), input.from,
                                   input.to, t.text(QStringLiteral("netas"), row), input.system});
        return;
    }
    auto& f = gvb::ui::single<TfrmRotrosis21>();
    f.code = t.text(QStringLiteral("codigo"), row);
    f.name = t.text(QStringLiteral("nombre"), row);
    f.from = input.from;
    f.to = input.to;
    f.ShowModal();
}

void TfrmRotroSis2::ReportexFecha() { openOtherSalesDays(*w.Tabla, input.from, input.to, input.system); }
