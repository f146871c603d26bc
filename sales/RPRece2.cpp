#include "sales/RPRece2.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/ExcelExport.h"
#include "reports/Figures.h"
#include "reports/GridTools.h"
#include "reports/PrintHeader.h"
#include "sales/Apormeses2.h"
#include "sales/RPRece21.h"
#include "sales/SalesHistory.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

using gvb::ui::ColumnKind;
using gvb::report::Row;

TfrmRPRece2* frmRPRece2 = nullptr;

namespace {
const QString kRPRece2Money = QStringLiteral("#,##0.00");
const QString kRPRece2Check = QStringLiteral("che");
const QString kRPRece2FromDashboard = QStringLiteral("X");

QVariant rprece2Value(const gvb::Decimal& x) { return QVariant::fromValue(x); }

// The six printed figures of a row, unrounded: gross, commission, prizes, result, the bank's gain and
// the sub-bank's gain.
using RPRece2Figure = std::function<gvb::Decimal(const Row&)>;
const RPRece2Figure kRPRece2Figures[] = {
    [](const Row& r) { return r.number("brutas"); },
    [](const Row& r) { return r.number("brutas") - r.number("netas"); },
    [](const Row& r) { return r.number("premios"); },
    [](const Row& r) { return r.number("netas") - r.number("premios"); },
    [](const Row& r) { return r.number("gan"); },
    [](const Row& r) { return r.number("netas") - r.number("premios") - r.number("gan"); },
};
}  // namespace

TfrmRPRece2::TfrmRPRece2(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, {gvb::scope::kAllReceivers, 12, 30}) {
    using gvb::ui::named;
    setCaption(QStringLiteral(".:: Reporte Maestro ::."));
    resize(1050, 620);
    cLoteriar->hide();
    makeDates();
    vm1 = named(new QRadioButton(QStringLiteral("Todas"), this), QStringLiteral("vm1"));
    vm2 = named(new QRadioButton(QStringLiteral("Solo Loterias"), this), QStringLiteral("vm2"));
    vm3 = named(new QRadioButton(QStringLiteral("Solo Figuras"), this), QStringLiteral("vm3"));
    xvm = named(new QLabel(this), QStringLiteral("xvm"));
    xvm->hide();
    entrada = named(new QLabel(this), QStringLiteral("entrada"));
    entrada->hide();
    rb1 = named(new QRadioButton(QStringLiteral("Fecha"), this), QStringLiteral("rb1"));
    rb2 = named(new QRadioButton(QStringLiteral("Receptor"), this), QStringLiteral("rb2"));
    auto* kinds = new QGroupBox(QStringLiteral("Ventas a Mostrar :"), this);
    auto* kindsBox = new QVBoxLayout(kinds);
    for (QRadioButton* b : {vm1, vm2, vm3}) kindsBox->addWidget(b);
    auto* printBy = new QGroupBox(QStringLiteral("Imprimir por:"), this);
    auto* printByBox = new QHBoxLayout(printBy);
    for (QRadioButton* b : {rb1, rb2}) printByBox->addWidget(b);

    gvb::ui::ButtonRow buttons(this);
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [this] { bsSkinButton1Click(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    left->addWidget(xbr);
    left->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    left->addWidget(fecha);
    left->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    left->addWidget(fecha2);
    left->addWidget(kinds);
    left->addWidget(printBy);
    left->addWidget(new QLabel(QStringLiteral("TECLAS:  F4: Por Meses"), this));
    left->addStretch(1);
    left->addLayout(buttons.layout());

    pp = named(new QLineEdit(this), QStringLiteral("pp"));
    pp1 = named(new QLineEdit(this), QStringLiteral("pp1"));
    Ipt = named(new QCheckBox(QStringLiteral("Imprimir Todos"), this), QStringLiteral("Ipt"));
    auto* search = new QHBoxLayout;
    search->addWidget(pp);
    search->addWidget(pp1, 2);
    search->addStretch(3);
    search->addWidget(Ipt);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({{"codigo", "Codigo", ColumnKind::Text, 80},
                       {"banca", "Banca", ColumnKind::Text, 200},
                       {"brutas", "Brutas", ColumnKind::Money, 100, kRPRece2Money},
                       {"netas", "Comision", ColumnKind::Money, 100, kRPRece2Money},
                       {"premios", "Premios", ColumnKind::Money, 100, kRPRece2Money},
                       {"utilidad", "Utilidad", ColumnKind::Money, 100, kRPRece2Money},
                       {"gyp", "G.Banca", ColumnKind::Money, 100, kRPRece2Money},
                       {"gr", "G.Recepto", ColumnKind::Money, 100, kRPRece2Money},
                       gvb::ui::GridColumn(kRPRece2Check, "", ColumnKind::CheckBox, 30).unsortable()});
    for (const char* c : {"utilidad", "gyp", "gr"}) Tabla->Columns(QString::fromLatin1(c)).setBold(true);

    QHBoxLayout* foot = salesTotalsRow({&xb, &xn, &xp, &xu, &xg, &xgr}, 2);

    auto* right = new QVBoxLayout;
    right->addLayout(search);
    right->addWidget(Tabla, 1);
    right->addLayout(foot);
    auto* box = new QHBoxLayout(this);
    box->addLayout(left);
    box->addLayout(right, 1);

    for (QRadioButton* b : {vm1, vm2, vm3}) on(b, &QRadioButton::clicked, [this] { salesKindClick(); });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Ipt, &QCheckBox::clicked, [this](bool ticked) { gvb::rep::tickAll(*Tabla, kRPRece2Check, ticked); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    on(Tabla, &gvb::ui::Grid::KeyDown, [this](int key, Qt::KeyboardModifiers) { TablaKeyDown(key); });
    gvb::rep::bindSearch(this, pp, Tabla, {QStringLiteral("banca")}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {QStringLiteral("codigo")}, gvb::rep::SearchTrigger::Change);
}

TfrmRPRece2::~TfrmRPRece2() {
    if (frmRPRece2 == this) frmRPRece2 = nullptr;
}

void TfrmRPRece2::setInput(const gvb::rep::GlobalSalesInput& in) {
    entrada->setText(in.origin);
    if (in.fecha.isValid()) fecha->setDate(in.fecha);
    if (in.fecha2.isValid()) fecha2->setDate(in.fecha2);
}

void TfrmRPRece2::FormShow() {
    vm1->setChecked(true);
    salesKindClick();
    rb2->setChecked(true);
    receiver.reset(data());
    Limpiar();
    if (entrada->text() != kRPRece2FromDashboard) {
        datesToday();
        return;
    }
    Rellenar(gvb::rep::kList);
}

void TfrmRPRece2::Limpiar() {
    ReportForm::Limpiar();
    pp->clear();
    pp1->clear();
}

gvb::rep::SalesKind TfrmRPRece2::salesKind() const {
    if (vm2->isChecked()) return gvb::rep::SalesKind::Lotteries;
    if (vm3->isChecked()) return gvb::rep::SalesKind::Figures;
    return gvb::rep::SalesKind::All;
}

void TfrmRPRece2::salesKindClick() { xvm->setText(gvb::rep::salesKindCondition(salesKind())); }

void TfrmRPRece2::xbrClick() { receiver.pick(this); }

std::optional<QString> TfrmRPRece2::scopeCode() const {
    const TfrmData& d = data();
    // A sub-bank console sees its own row only, whatever the picker holds.
    if (gvb::scope::isSubBankConsole(d)) return d.BDBANCA;
    if (receiver.all()) return std::nullopt;
    return receiver.code();
}

QString TfrmRPRece2::scopeCondition(const TfrmData& d, const std::optional<QString>& code) {
    if (code) return QStringLiteral(" and cod_agencia=") + d.Q(*code);
    // Every sub-bank directly below the console's bank: at the head bank, the first level (empty parent).
    const QString parent = gvb::scope::isHeadOffice(d) ? QString() : d.BDBANCA;
    return QStringLiteral(" and cod_padre=") + d.Q(parent);
}

TfrmRPRece2::Selection TfrmRPRece2::selection() const { return {fecha->Date(), fecha2->Date(), scopeCode(), salesKind()}; }

QString TfrmRPRece2::statement(const TfrmData& d, const Selection& s) {
    return QStringLiteral(
               "SELECT cod_agencia as codigo,cualnombre_rec(cod_agencia) as nombre,sum(brutas) as brutas,"
               "sum(netas)as netas,sum(premios) as premios, sum(utilidad) as gan from historico_ganancias_rec "
               "where fecha >=") +
           d.Q(s.from) + QStringLiteral(" AND fecha<=") + d.Q(s.to) + scopeCondition(d, s.code) +
           gvb::rep::salesKindCondition(s.kind) + gvb::sales::userLotteriesCondition(d) +
           QStringLiteral(" group by cod_agencia");
}

QString TfrmRPRece2::printStatement(const TfrmData& d, const Selection& s, bool byDate, const QStringList& codes) {
    const QString head =
        byDate ? QStringLiteral("SELECT fecha as fechita,sum(brutas) as brutas,sum(netas)as netas,sum(premios) as premios, "
                                "sum(utilidad) as gan from historico_ganancias_rec where fecha >=")
               : QStringLiteral("SELECT cod_agencia as agencia,cualnombre_rec(cod_agencia) as nombre,sum(brutas) as brutas,"
                                "sum(netas)as netas,sum(premios) as premios, sum(utilidad) as gan from "
                                "historico_ganancias_rec where fecha >=");
    // The print keeps the user's lotteries as the grid does: it never shows what the grid hides.
    return head + d.Q(s.from) + QStringLiteral(" AND fecha<=") + d.Q(s.to) + scopeCondition(d, s.code) +
           gvb::rep::inSelection(d, QStringLiteral("cod_agencia"), codes) + gvb::rep::salesKindCondition(s.kind) +
           gvb::sales::userLotteriesCondition(d) +
           (byDate ? QStringLiteral(" group by fecha") : QStringLiteral(" group by cod_agencia"));
}

void TfrmRPRece2::Rellenar(const QString& mode) {
    TfrmData& d = data();
    Limpiar();
    if (!datesAllowed(fecha->Date())) return;
    // Many days of the whole network take seconds: read in a query thread while the window paints.
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement(d, selection())), historyNoRows());
    if (!q) return;
    gvb::rep::SalesTotals sums;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        const auto f = gvb::rep::SalesFigures::of(
            q->FieldByName(QStringLiteral("brutas")).AsDecimal(), q->FieldByName(QStringLiteral("netas")).AsDecimal(),
            q->FieldByName(QStringLiteral("premios")).AsDecimal(), q->FieldByName(QStringLiteral("gan")).AsDecimal());
        Tabla->Cells(QStringLiteral("codigo"), row) = q->FieldByName(QStringLiteral("codigo")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("banca"), row) = q->FieldByName(QStringLiteral("nombre")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("brutas"), row) = f.brutas;
        Tabla->Cells(QStringLiteral("netas"), row) = f.comision;
        Tabla->Cells(QStringLiteral("premios"), row) = f.premios;
        Tabla->Cells(QStringLiteral("utilidad"), row) = f.utilidad;
        Tabla->Cells(QStringLiteral("gyp"), row) = f.gBanca;
        Tabla->Cells(QStringLiteral("gr"), row) = f.gReceptor;
        Tabla->Cells(kRPRece2Check, row) = true;
        sums.add(f);
        totals.add(0, f.brutas);
        totals.add(1, f.comision);
        totals.add(2, f.premios);
        totals.add(3, f.utilidad);
        totals.add(4, f.gBanca);
        totals.set(5, sums.gReceptor());
    });
    q->Close();
    Ipt->setChecked(true);
    if (mode == gvb::rep::kPrint) cmdReporteClick();
}

void TfrmRPRece2::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    gvb::rep::SalesLevelInput in;
    in.code = Tabla->text(QStringLiteral("codigo"), row);
    in.name = Tabla->text(QStringLiteral("banca"), row);
    in.fecha = fecha->Date();
    in.fecha2 = fecha2->Date();
    in.commission = Tabla->Cells(QStringLiteral("netas"), row).AsDecimal();
    in.kind = salesKind();
    // A new level owned by this report; every deeper level keeps the same owner.
    gvb::rep::openLevel<TfrmRPRece21>(this, [&](TfrmRPRece21& f) { f.setInput(in); });
}

void TfrmRPRece2::TablaKeyDown(int key) {
    if (key != Qt::Key_F4) return;
    const int row = Tabla->SelectedRow();
    const QString code = row < 0 ? QString() : Tabla->text(QStringLiteral("codigo"), row);
    if (code.isEmpty()) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    auto& months = gvb::ui::single<TfrmApormeses2>();
    months.tablaHistorico->setText(gvb::sales::kSubBankHistory);
    months.codigo->setText(code);
    months.nombre->setText(Tabla->text(QStringLiteral("banca"), row));
    months.ShowModal();
}

void TfrmRPRece2::buildReport(gvb::report::Report& r, gvb::rep::PrintHeader session, const QString& mask, bool byDate,
                              const QString& scope, const QDate& from, const QDate& to) {
    auto& h = session;
    h.title = QStringLiteral("General de Ventas x Receptores");
    h.from = from;
    h.to = to;
    h.filters = {{QStringLiteral("Receptor:"), scope}};
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    gvb::rep::addPrintHeader(r, h);
    // Six amounts of 24 mm (a bold total of tens of millions), right-aligned under their headings.
    const double xs[] = {0, 18, 52, 76, 100, 124, 148, 172};
    const char* heads[] = {"Codigo", "Receptor", "Ventas B.", "Comision", "Premios", "Utilidad", "Gan/Banca", "Gan/Rece"};
    auto& ch = r.columnHeader(6);
    for (int i = 0; i < 8; ++i) {
        auto& l = ch.label(xs[i], 0, (i < 7 ? xs[i + 1] : 196) - xs[i] - 1, QString::fromLatin1(heads[i])).bold();
        if (i >= 2) l.right();
    }
    auto& dt = r.detail(5);
    if (byDate)
        dt.field(xs[0], 0, 20, QStringLiteral("fechita")).dateFormat(QStringLiteral("dd/MM/yyyy"));
    else {
        dt.field(xs[0], 0, 17, QStringLiteral("agencia"));
        dt.field(xs[1], 0, 33, QStringLiteral("nombre"));
    }
    auto redIfNegative = [](const RPRece2Figure& fn) {
        return [fn](const Row& row) {
            return fn(row) < gvb::Decimal() ? std::optional<gvb::report::Rgb>(gvb::report::kRed) : std::nullopt;
        };
    };
    for (int i = 0; i < 6; ++i) {
        const RPRece2Figure fn = kRPRece2Figures[i];
        auto& e = dt.computed(xs[i + 2], 0, 24, [fn](const Row& row) { return rprece2Value(gvb::RoundEuros(fn(row))); })
                      .mask(mask)
                      .right();
        if (i == 0) e.prefix(QStringLiteral("  "));
        if (i >= 3) e.colorIf(redIfNegative(fn));
    }
    auto& s = r.summary(6);
    s.label(xs[1], 0, 33, QStringLiteral("Totales:")).bold();
    for (int i = 0; i < 6; ++i) {
        const RPRece2Figure fn = kRPRece2Figures[i];
        auto& e = s.sum(xs[i + 2], 0, 24, [fn](const Row& row) { return rprece2Value(fn(row)); }).mask(mask).right();
        if (i == 3 || i == 4) e.redNegative();
    }
}

void TfrmRPRece2::cmdReporteClick() {
    TfrmData& d = data();
    if (!datesAllowed(fecha->Date())) return;
    const QStringList codes = gvb::rep::tickedTexts(*Tabla, kRPRece2Check, QStringLiteral("codigo"));
    if (codes.isEmpty()) {
        ShowMessage(gvb::rep::kSinSeleccion);
        return;
    }
    const bool byDate = rb1->isChecked();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, printStatement(d, selection(), byDate, codes)), historyNoRows());
    if (!q) return;
    const auto printed = gvb::report::DataSet::fromResult(q->resultSet());
    q->Close();
    gvb::report::Report report;
    buildReport(report, gvb::rep::PrintHeader::of(d, {}), d.formato, byDate, scopeCode().value_or(gvb::scope::kAllItem),
                fecha->Date(), fecha2->Date());
    gvb::report::preview(report.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPRece2::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Reporte de Vtas Global ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.headerLast = o.cellLast = -2;   // columns 0 to 7: the check column stays out
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
