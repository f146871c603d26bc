#include "sales/VentasGene.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/DrillInputs.h"
#include "reports/GridTools.h"
#include "reports/PrintHeader.h"
#include "sales/VentasGene11A.h"
#include "sales/VentasGene11T.h"
#include "sales/VentasGene11U.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmVentasGene* frmVentasGene = nullptr;

namespace {
}  // namespace

TfrmVentasGene::TfrmVentasGene(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, {gvb::scope::kAllReceivers, 12, 30}) {
    using gvb::ui::named;
    setCaption(QStringLiteral(".:: Resumen de Ventas x Tickets ::."));
    resize(900, 600);
    cLoteriar->hide();
    makeDates();
    cGrupo = named(new gvb::ui::CodeCombo(this), QStringLiteral("cGrupo"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    top->addWidget(fecha);
    top->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    top->addWidget(fecha2);
    top->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    top->addWidget(xbr);
    top->addWidget(new QLabel(QStringLiteral("Grupo :"), this));
    top->addWidget(cGrupo, 1);
    bsSkinButton1 = named(new QPushButton(QStringLiteral("Procesar"), this), QStringLiteral("bsSkinButton1"));
    top->addWidget(bsSkinButton1);
    auto* printBox = new QGroupBox(QStringLiteral(" IMPRIMIR "), this);
    auto* printRow = new QHBoxLayout(printBox);
    cmdReporte = named(new QPushButton(QStringLiteral("Imprimir"), printBox), QStringLiteral("cmdReporte"));
    printRow->addWidget(cmdReporte);
    top->addWidget(printBox);

    gvb::ui::ButtonRow search(this);
    pp = search.add(new QLineEdit(this), QStringLiteral("pp"));
    pp1 = search.add(new QLineEdit(this), QStringLiteral("pp1"));
    pp2 = search.add(new QLineEdit(this), QStringLiteral("pp2"));
    search.add(new QLabel(QStringLiteral("<- Buscar"), this), QStringLiteral("lblBuscar"));
    search.stretch();

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({{"banca", "Banca", ColumnKind::Text, 70},
                       {"age", "Cod_Agencia", ColumnKind::Text, 90},
                       {"nombre", "Nombre Agencia", ColumnKind::Text, 220},
                       {"vendidos", "Tik. Vendidos", ColumnKind::Integer, 80},
                       {"brutas", "Monto Vendido", ColumnKind::Money, 100},
                       {"anulados", "Tik. Anulados", ColumnKind::Integer, 80},
                       {"anulado", "Monto Anulado", ColumnKind::Money, 100}});
    gvb::ui::PopupMenu popup(this, Tabla);
    listatodo = popup.add(QStringLiteral("Anulados"), QStringLiteral("listatodo"), [this] { listatodoClick(); });
    VentasxUsuario1 = popup.add(QStringLiteral("Ventas x Usuario"), QStringLiteral("VentasxUsuario1"),
                                [this] { VentasxUsuario1Click(); });

    xn = named(new QLabel(this), QStringLiteral("xn"));
    xp = named(new QLabel(this), QStringLiteral("xp"));
    xu = named(new QLabel(this), QStringLiteral("xu"));
    xg = named(new QLabel(this), QStringLiteral("xg"));
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this), 3);
    for (QLabel* x : {xn, xp, xu, xg}) {
        x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        foot->addWidget(x, 1);
    }
    totals.bind({xn, xp, xu, xg});

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addLayout(search.layout());
    box->addWidget(Tabla, 1);
    box->addLayout(foot);
    box->addLayout(buttons.layout());

    on(bsSkinButton1, &QPushButton::clicked, [this] { Rellenar(gvb::rep::kList); });
    on(cmdReporte, &QPushButton::clicked, [this] { Rellenar(gvb::rep::kPrint); });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    gvb::rep::bindSearch(this, pp, Tabla, {QStringLiteral("banca")}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {QStringLiteral("age")}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp2, Tabla, {QStringLiteral("nombre")}, gvb::rep::SearchTrigger::Change);
    // Another sub-bank empties the grid; the group and the dates do not.
    receiver.changed = [this] { Limpiar(); };
}

TfrmVentasGene::~TfrmVentasGene() {
    if (frmVentasGene == this) frmVentasGene = nullptr;
}

void TfrmVentasGene::FormShow() {
    TfrmData& d = data();
    receiver.reset(d);
    gvb::rep::fillGroups(*cGrupo, d, gvb::rep::GroupItems::CodeAndDescription, gvb::scope::kAllItem);
    datesToday();
    pp->clear();
    pp1->clear();
    pp2->clear();
    Limpiar();
}

void TfrmVentasGene::xbrClick() { receiver.pick(this); }

QString TfrmVentasGene::statement(const TfrmData& d, const QString& receiver, const QString& group, const QDate& from,
                                  const QDate& to) {
    const QString n = d.Q("N"), s = d.Q("S");
    return QStringLiteral("SELECT a.codigo_ban AS banca,a.codigo_age AS age,a.nombre_age  AS nombre,"
                          "COUNT(CASE WHEN t.anulado=") +
           n + QStringLiteral(" AND t.monto_total > 0 THEN 1 END)  AS vendidos, IFNULL(SUM(CASE WHEN t.anulado = ") + n +
           QStringLiteral(" THEN t.monto_total END), 0) AS brutas, COUNT(CASE WHEN t.anulado = ") + s +
           QStringLiteral(" AND t.monto_total > 0 THEN 1 END)  AS anulados, IFNULL(SUM(CASE WHEN t.anulado = ") + s +
           QStringLiteral(" THEN t.monto_total END), 0)    AS anulado FROM agencias_banca a INNER JOIN tickets t ON  "
                          "t.cod_agencia = a.codigo_age AND t.fecha BETWEEN ") +
           d.Q(from) + QStringLiteral(" AND ") + d.Q(to) + QStringLiteral(" WHERE if(") + d.Q(receiver) +
           QLatin1Char('=') + d.Q(gvb::scope::kAllItem) + QStringLiteral(",1,esmiag(a.codigo_age,") + d.Q(receiver) +
           QStringLiteral(")=") + d.Q("SI") + QStringLiteral(") AND if(") + d.Q(group) + QLatin1Char('=') +
           d.Q(gvb::scope::kAllItem) + QStringLiteral(",1,b_cualgrupo(a.codigo_age,") + d.Q(group) + QStringLiteral(")=") +
           d.Q("SI") +
           QStringLiteral(") GROUP BY a.codigo_ban, a.codigo_age, a.nombre_age HAVING vendidos + anulados > 0 ORDER BY "
                          "banca, age");
}

void TfrmVentasGene::Rellenar(const QString& mode) {
    TfrmData& d = data();
    if (!datesAllowed(fecha->Date())) return;
    const QString r = receiver.all() ? gvb::scope::kAllItem : receiver.code();
    const QString g = cGrupo->currentIndex() > 0 ? cGrupo->Code() : gvb::scope::kAllItem;
    totals.clear();
    const QString sql = statement(d, r, g, fecha->Date(), fecha2->Date());
    const gvb::Outcome outcome = d.select(gvb::Retry::Read, d.Query, sql);
    Tabla->ClearRows();
    gvb::Query* q = rows(outcome, gvb::rep::kNoExistenDatos);
    if (!q) return;
    const gvb::report::DataSet printed = gvb::report::DataSet::fromResult(q->resultSet());
    totals.clear();
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        for (const char* c : {"banca", "age", "nombre"})
            Tabla->Cells(QString::fromLatin1(c), row) = q->FieldByName(QString::fromLatin1(c)).AsString().toUpper();
        totals.addCount(0, q->FieldByName(QStringLiteral("vendidos")).AsLargeInt());
        totals.add(1, q->FieldByName(QStringLiteral("brutas")).AsDecimal());
        totals.addCount(2, q->FieldByName(QStringLiteral("anulados")).AsLargeInt());
        totals.add(3, q->FieldByName(QStringLiteral("anulado")).AsDecimal());
    });
    if (mode == gvb::rep::kPrint) print(printed);
}

void TfrmVentasGene::print(const gvb::report::DataSet& rowsPrinted) {
    TfrmData& d = data();
    auto h = gvb::rep::PrintHeader::of(d, QStringLiteral("Resumen Gral de Ventas"));
    h.from = fecha->Date();
    h.to = fecha2->Date();
    h.filters = {{QStringLiteral("Consulta General"), QString()},
                 {QStringLiteral("Receptor:"), cLoteriar->text()},
                 {QStringLiteral("Grupo:"), cGrupo->currentText()}};
    gvb::report::Report rep;
    buildReport(rep, h, d.formato);
    gvb::report::preview(rep.layout(rowsPrinted), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmVentasGene::buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask) {
    r.title = gvb::rep::kDefaultPrintTitle;
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    gvb::rep::addPrintHeader(r, h);
    auto& ch = r.columnHeader(6);
    ch.label(0, 0, 18, QStringLiteral("Banca")).bold();
    ch.label(18, 0, 22, QStringLiteral("Cod_Agencia")).bold();
    ch.label(40, 0, 60, QStringLiteral("Agencia")).bold();
    ch.label(100, 0, 22, QStringLiteral("T. Vendidos")).bold().right();
    ch.label(122, 0, 25, QStringLiteral("Monto ")).bold().right();
    ch.label(147, 0, 22, QStringLiteral("T.Anulados")).bold().right();
    ch.label(169, 0, 25, QStringLiteral("Monto ")).bold().right();
    auto& det = r.detail(5);
    det.field(0, 0, 18, QStringLiteral("banca")).upper();
    det.field(18, 0, 22, QStringLiteral("age")).upper();
    det.field(40, 0, 60, QStringLiteral("nombre")).upper().maxChars(40);
    det.field(100, 0, 22, QStringLiteral("vendidos")).right();
    det.field(122, 0, 25, QStringLiteral("brutas")).mask(mask).right();
    det.field(147, 0, 22, QStringLiteral("anulados")).right();
    det.field(169, 0, 25, QStringLiteral("anulado")).mask(mask).right();
    auto& sum = r.summary(6);
    sum.label(40, 0, 60, QStringLiteral("Totales:")).bold();
    // The counts as plain numbers, the amounts in the money format.
    sum.sum(100, 0, 22, QStringLiteral("vendidos")).mask(QStringLiteral("0")).right().bold();
    sum.sum(122, 0, 25, QStringLiteral("brutas")).mask(mask).right().bold();
    sum.sum(147, 0, 22, QStringLiteral("anulados")).mask(QStringLiteral("0")).right().bold();
    sum.sum(169, 0, 25, QStringLiteral("anulado")).mask(mask).right().bold();
}

gvb::rep::AgencyRangeInput TfrmVentasGene::rowInput(int row) const {
    gvb::rep::AgencyRangeInput in;
    in.agency = Tabla->text(QStringLiteral("age"), row);
    in.agencyName = Tabla->text(QStringLiteral("nombre"), row);
    in.fecha = fecha->Date();
    in.fecha2 = fecha2->Date();
    in.subBank = Tabla->text(QStringLiteral("banca"), row);
    return in;
}

void TfrmVentasGene::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    const gvb::rep::AgencyRangeInput in = rowInput(row);
    auto& f = gvb::ui::single<TfrmVentasGene11T>();
    f.setInput(in);
    f.ShowModal();
}

void TfrmVentasGene::listatodoClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    const gvb::rep::AgencyRangeInput in = rowInput(row);
    auto& f = gvb::ui::single<TfrmVentasGene11A>();
    f.setInput(in);
    f.ShowModal();
}

void TfrmVentasGene::VentasxUsuario1Click() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    gvb::sales::UserSalesInput in;
    in.agency = Tabla->text(QStringLiteral("age"), row);
    in.name = Tabla->text(QStringLiteral("nombre"), row);
    in.from = fecha->Date();
    in.to = fecha2->Date();
    in.receiver = cLoteriar->text();   // the whole text: "Todos " or "code name"
    auto& f = gvb::ui::single<TfrmVentasGene11U>();
    f.setInput(in);
    f.ShowModal();
}
