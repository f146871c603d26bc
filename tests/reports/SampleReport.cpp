#include "tests/reports/SampleReport.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/DrillInputs.h"
#include "reports/GridTools.h"
#include "reports/PrintCatalogue.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;
using gvb::ui::GridColumn;

TfrmMuestraVentas* frmMuestraVentas = nullptr;
TfrmMuestraNivel* frmMuestraNivel = nullptr;
int TfrmMuestraNivel::alive = 0;

TfrmMuestraVentas::TfrmMuestraVentas(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      xba(gvb::ui::named(new QPushButton(this), QStringLiteral("xba"))),
      cCodAgencia(gvb::ui::named(new QLineEdit(this), QStringLiteral("cCodAgencia"))),
      receiver(xbr, cLoteriar, {gvb::scope::kAllReceivers, 12, 30}),
      agency(xba, cCodAgencia, {gvb::scope::kAllAgencies, gvb::scope::kAllReceivers, 8, 200}) {
    setCaption(QStringLiteral(".:: Ventas del Dia ::."));
    cLoteriar->hide();
    cCodAgencia->hide();
    makeDates();
    fecha2->hide();
    cGrupo = gvb::ui::named(new gvb::ui::CodeCombo(this), QStringLiteral("cGrupo"));
    auto* box = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    top->addWidget(xbr);
    top->addWidget(new QLabel(QStringLiteral("Agencia :"), this));
    top->addWidget(xba);
    top->addWidget(new QLabel(QStringLiteral("Grupo :"), this));
    top->addWidget(cGrupo);
    top->addWidget(new QLabel(QStringLiteral("Fecha :"), this));
    top->addWidget(fecha);
    box->addLayout(top);

    gvb::ui::ButtonRow search(this);
    pp1 = search.add(new QLineEdit(this), QStringLiteral("pp1"));
    pp = search.add(new QLineEdit(this), QStringLiteral("pp"));
    Ipt = search.add(new QCheckBox(QStringLiteral("Imprimir Todos"), this), QStringLiteral("Ipt"));
    box->addLayout(search.layout());

    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({{"codigo", "Codigo", ColumnKind::Text, 70},
                       {"nombre", "Agencia", ColumnKind::Text, 200},
                       {"lineas", "Lineas", ColumnKind::Integer, 60},
                       {"monto", "Monto", ColumnKind::Money, 100, "#,##0.00"},
                       {"che", "", ColumnKind::CheckBox, 30}});
    box->addWidget(Tabla, 1);

    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    xl = gvb::ui::named(new QLabel(this), QStringLiteral("xl"));
    xm = gvb::ui::named(new QLabel(this), QStringLiteral("xm"));
    foot->addWidget(xl);
    foot->addWidget(xm);
    box->addLayout(foot);
    totals.bind({xl, xm});

    gvb::ui::ButtonRow buttons(this);
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [this] { Rellenar(gvb::rep::kList); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { Rellenar(gvb::rep::kPrint); });
    buttons.stretch();
    buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    on(cGrupo, &QComboBox::activated, [this] { Limpiar(); });
    on(fecha, &QDateEdit::dateChanged, [this] { Limpiar(); });
    on(Ipt, &QCheckBox::clicked, [this](bool ticked) { gvb::rep::tickAll(*Tabla, QStringLiteral("che"), ticked); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    gvb::rep::bindSearch(this, pp, Tabla, {QStringLiteral("nombre")}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {QStringLiteral("codigo")}, gvb::rep::SearchTrigger::Click);

    receiver.changed = [this] {
        agency.follow(data(), receiver.text());
        Limpiar();
    };
    agency.changed = [this] { Limpiar(); };
}

TfrmMuestraVentas::~TfrmMuestraVentas() {
    if (frmMuestraVentas == this) frmMuestraVentas = nullptr;
}

void TfrmMuestraVentas::FormShow() {
    TfrmData& d = data();
    Limpiar();
    datesToday();
    receiver.reset(d);
    agency.follow(d, receiver.text());
    gvb::rep::fillGroups(*cGrupo, d, gvb::rep::GroupItems::CodeAndDescription);
    lastStatement.clear();
}

void TfrmMuestraVentas::Limpiar() {
    ReportForm::Limpiar();
    Ipt->setChecked(false);
}

QString TfrmMuestraVentas::statement(const QString& selection) const {
    const TfrmData& d = data();
    const QDate day = fecha->Date();
    QString s = QStringLiteral("SELECT r.cod_agencia AS codigo, a.nombre_age AS nombre, count(*) AS lineas, "
                               "sum(r.monto) AS monto FROM ") +
                gvb::rep::ticketLinesTable(day, d.SDate()) +
                QStringLiteral(" r JOIN agencias_banca a ON a.codigo_age = r.cod_agencia WHERE r.fecha = ") + d.Q(day) +
                QStringLiteral(" AND r.anulado = ") + d.Q("N");
    if (!receiver.all())
        s += QStringLiteral(" AND (a.codigo_ban = ") + d.Q(receiver.code()) + QStringLiteral(" OR esmiag(r.cod_agencia, ") +
             d.Q(receiver.code()) + QStringLiteral(") = ") + d.Q("SI") + QLatin1Char(')');
    if (!agency.all()) s += QStringLiteral(" AND r.cod_agencia = ") + d.Q(agency.code());
    if (cGrupo->currentIndex() > 0)
        s += QStringLiteral(" AND b_cualgrupo(r.cod_agencia, ") + d.Q(cGrupo->Code()) + QStringLiteral(") = ") + d.Q("SI");
    return s + selection + QStringLiteral(" GROUP BY r.cod_agencia, a.nombre_age ORDER BY r.cod_agencia");
}

void TfrmMuestraVentas::Rellenar(const QString& mode) {
    TfrmData& d = data();
    if (!datesAllowed(fecha->Date())) return;
    if (mode == gvb::rep::kPrint) {
        const QString selection = gvb::rep::inSelection(d, QStringLiteral("r.cod_agencia"),
                                                        gvb::rep::tickedTexts(*Tabla, QStringLiteral("che"), QStringLiteral("codigo")));
        if (selection.isEmpty()) {
            ShowMessage(gvb::rep::kSinSeleccion);
            return;
        }
        gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query, statement(selection)), gvb::rep::kNoExistenDatos);
        if (!q) return;
        const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
        q->Close();
        auto h = gvb::rep::PrintHeader::of(d, QStringLiteral("Ventas del Dia x Agencia"));
        h.from = fecha->Date();
        h.filters = {{QStringLiteral("Receptor:"), receiver.text()}, {QStringLiteral("Agencia:"), agency.text()}};
        gvb::report::Report r;
        buildReport(r, h, d.formato);
        gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Maximized, this);
        return;
    }
    Limpiar();
    lastStatement = statement({});
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query, lastStatement), gvb::rep::kNoExistenDatos);
    if (!q) return;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(QStringLiteral("che"), row) = true;
        totals.add(0, gvb::Decimal::fromInt(q->FieldByName(QStringLiteral("lineas")).AsLargeInt()));
        totals.add(1, q->FieldByName(QStringLiteral("monto")).AsDecimal());
        if (afterRow) afterRow(row);
    });
    Ipt->setChecked(true);
}

void TfrmMuestraVentas::xbrClick() { receiver.pick(this); }
void TfrmMuestraVentas::xbaClick() { agency.pick(this); }

void TfrmMuestraVentas::TablaCellDblClick(int row) {
    gvb::rep::AgencyRangeInput in;
    in.agency = Tabla->text(QStringLiteral("codigo"), row);
    in.agencyName = Tabla->text(QStringLiteral("nombre"), row);
    in.fecha = in.fecha2 = fecha->Date();
    in.subBank = receiver.code();
    gvb::rep::openLevel<TfrmMuestraNivel>(this, [&](TfrmMuestraNivel& f) { f.setInput(in); });
}

TfrmMuestraNivel::TfrmMuestraNivel(QWidget* parent) : ReportForm(parent) {
    ++alive;
    setCaption(QStringLiteral(".:: Nivel ::."));
    auto* box = new QVBoxLayout(this);
    merata2 = gvb::ui::named(new QLabel(this), QStringLiteral("merata2"));
    fechaTexto = gvb::ui::named(new QLabel(this), QStringLiteral("fecha"));
    box->addWidget(merata2);
    box->addWidget(fechaTexto);
}

TfrmMuestraNivel::~TfrmMuestraNivel() {
    --alive;
    if (frmMuestraNivel == this) frmMuestraNivel = nullptr;
}

void TfrmMuestraVentas::buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask) {
    gvb::rep::addPrintHeader(r, h);
    auto& ch = r.columnHeader(5);
    ch.label(0, 0, 25, QStringLiteral("Codigo")).bold();
    ch.label(25, 0, 80, QStringLiteral("Agencia")).bold();
    ch.label(110, 0, 30, QStringLiteral("Monto")).bold().right();
    auto& det = r.detail(5);
    det.field(0, 0, 25, QStringLiteral("codigo"));
    det.field(25, 0, 80, QStringLiteral("nombre"));
    det.field(110, 0, 30, QStringLiteral("monto")).mask(mask).right();
    auto& sum = r.summary(6);
    sum.label(25, 0, 80, QStringLiteral("Totales:")).bold();
    sum.sum(110, 0, 30, QStringLiteral("monto")).mask(mask).right();
}

void TfrmMuestraNivel::setInput(const gvb::rep::AgencyRangeInput& in) {
    merata2->setText(in.agency);
    fechaTexto->setText(gvb::rep::shortDate(in.fecha));
}

void registerSampleReportForms() {
    gvb::ui::registerForm(frmMuestraVentas);
    gvb::ui::registerForm(frmMuestraNivel, true);
    gvb::rep::registerPrint(QStringLiteral("Ventas del Dia x Agencia"), [](gvb::report::Report& r,
                                                                           const gvb::rep::Widest& w) {
        TfrmMuestraVentas::buildReport(r,
                                       w.header(QStringLiteral("Ventas del Dia x Agencia"),
                                                {QStringLiteral("Receptor:"), QStringLiteral("Agencia:")}),
                                       w.mask());
    });
}
