#include "sales/RPRece21.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/FormFields.h"
#include "core/GridFill.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/ExcelExport.h"
#include "reports/Figures.h"
#include "reports/GridTools.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"
#include "sales/Apormeses2.h"
#include "sales/Arbol.h"
#include "sales/RPRece211T.h"
#include "sales/SalesHistory.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;
using gvb::report::Row;

TfrmRPRece21* frmRPRece21 = nullptr;

namespace {
const QString kRPRece21Money = QStringLiteral("#,##0.00");
const QString kRPRece21SubBank = QStringLiteral("1");
const QString kRPRece21Agency = QStringLiteral("2");
const QColor kRPRece21SubBankCell(192, 220, 192);
constexpr gvb::report::Rgb kRPRece21Blue = 0x0000FF;

QString rprece21Plain(const gvb::Decimal& x) { return QString::fromStdString(x.toString(2)); }
QString rprece21Whole(const gvb::Decimal& x) { return QString::fromStdString(x.toString(0)); }
QVariant rprece21Value(const gvb::Decimal& x) { return QVariant::fromValue(x); }

// The figures of a printed row of a level.
gvb::Decimal rprece21Comision(const Row& r) { return r.number("brutas") - r.number("netas"); }
gvb::Decimal rprece21Utilidad(const Row& r) { return r.number("netas") - r.number("premio"); }
gvb::Decimal rprece21GanaRece(const Row& r) {
    return gvb::RoundEuros(gvb::RoundEuros(rprece21Utilidad(r)) - r.number("gan"));
}

// The amounts of a row of the report by date, each rounded to a whole number, halves to even.
struct RPRece21Whole {
    gvb::Decimal b, n, p, g;
    explicit RPRece21Whole(const Row& r)
        : b(gvb::rep::roundHalfEven(r.number("brutas"))), n(gvb::rep::roundHalfEven(r.number("netas"))),
          p(gvb::rep::roundHalfEven(r.number("premios"))), g(gvb::rep::roundHalfEven(r.number("gan"))) {}
};

std::optional<gvb::report::Rgb> rprece21RedIfNegative(const gvb::Decimal& x) {
    return x < gvb::Decimal() ? std::optional<gvb::report::Rgb>(gvb::report::kRed) : std::nullopt;
}
}  // namespace

TfrmRPRece21::TfrmRPRece21(QWidget* parent) : ReportForm(parent) {
    setCaption(QStringLiteral(".:: Reporte de Agencias ::."));
    resize(1000, 600);
    auto label = [this](const char* name) { return gvb::ui::named(new QLabel(this), QString::fromLatin1(name)); };
    merata2 = label("merata2");
    nombre = label("nombre");
    fechaTexto = label("fecha");
    fecha2Texto = label("fecha2");
    comige = label("comige");
    pp = gvb::ui::named(new QLineEdit(this), QStringLiteral("pp"));
    pp1 = gvb::ui::named(new QLineEdit(this), QStringLiteral("pp1"));
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({{"codigo", "Codigo", ColumnKind::Text, 80},
                       {"banca", "Agencia", ColumnKind::Text, 200},
                       {"brutas", "Brutas", ColumnKind::Money, 100, kRPRece21Money},
                       {"netas", "Comision", ColumnKind::Money, 100, kRPRece21Money},
                       {"premios", "Premios", ColumnKind::Money, 100, kRPRece21Money},
                       {"utilidad", "Utilidad", ColumnKind::Money, 100, kRPRece21Money},
                       {"gb", "Gana. Banca", ColumnKind::Money, 100, kRPRece21Money},
                       {"gv", "Gana.Vended.", ColumnKind::Money, 100, kRPRece21Money},
                       {"tipo", "tipo", ColumnKind::Text, 30, {}, false}});
    QHBoxLayout* foot = salesTotalsRow({&xb, &xn, &xp, &xu, &xg, &xgr});
    difere = label("difere");
    for (QLabel* x : {difere, comige}) x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const auto buttons = layOutLevel(
        {merata2, nombre, fechaTexto, fecha2Texto, comige, difere, pp, pp1, foot, {}}, [this] { cmdReporteClick(); },
        [this] { BitBtn1Click(); });
    cmdReporte = buttons.print;
    BitBtn1 = buttons.excel;
    cmdCerrar = buttons.close;

    gvb::ui::PopupMenu popup(this, Tabla);
    ReportexFecha1 = popup.add(QStringLiteral("Reporte x Fecha"), QStringLiteral("ReportexFecha1"),
                               [this] { ReportexFecha1Click(); });
    listatodo = popup.add(QStringLiteral("Listado de Tickets "), QStringLiteral("listatodo"), [this] { listatodoClick(); });

    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
    on(Tabla, &gvb::ui::Grid::KeyDown, [this](int key, Qt::KeyboardModifiers) { TablaKeyDown(key); });
    gvb::rep::bindSearch(this, pp, Tabla, {QStringLiteral("codigo")}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {QStringLiteral("banca")}, gvb::rep::SearchTrigger::Change);
}

TfrmRPRece21::~TfrmRPRece21() {
    if (frmRPRece21 == this) frmRPRece21 = nullptr;
}

void TfrmRPRece21::setInput(const gvb::rep::SalesLevelInput& in) {
    merata2->setText(in.code);
    nombre->setText(in.name);
    desde_ = in.fecha;
    hasta_ = in.fecha2;
    fechaTexto->setText(gvb::rep::shortDate(in.fecha));
    fecha2Texto->setText(gvb::rep::shortDate(in.fecha2));
    comige_ = in.commission;
    comige->setText(rprece21Plain(in.commission));
    xvm = in.kind;
}

TfrmRPRece21::Selection TfrmRPRece21::selection() const { return {desde_, hasta_, nivel, merata2->text(), xvm}; }

QString TfrmRPRece21::statement(const TfrmData& d, const Selection& s, const QString& groupBy) {
    const QString kind = gvb::rep::salesKindCondition(s.kind);
    const QString lotteries = gvb::sales::userLotteriesCondition(d);
    return QStringLiteral(
               "SELECT cod_agencia as codigo,cualnombre_rec(cod_agencia) as nombre,sum(brutas) as brutas,"
               "sum(netas) as netas,sum(premios) as premio, sum(utilidad) as gan, 1 as tipo from historico_ganancias_rec "
               "where fecha >=") +
           d.Q(s.from) + QStringLiteral(" AND fecha<=") + d.Q(s.to) + QStringLiteral(" and cod_padre=") + d.Q(s.level) +
           kind + lotteries + QStringLiteral(" group by cod_agencia") +
           QStringLiteral(
               " UNION SELECT cod_agencia as codigo,cualnombre(cod_agencia) as nombre,sum(brutas) as brutas,"
               "sum(netas) as netas,sum(premios) AS premio, sum(utilidad) as gan, 2 as tipo FROM historico_ganancias "
               "WHERE fecha >=") +
           d.Q(s.from) + QStringLiteral(" and fecha<=") + d.Q(s.to) + QStringLiteral(" and cod_banca=") + d.Q(s.bank) +
           kind + lotteries + groupBy;
}

void TfrmRPRece21::FormShow() {
    nivel = merata2->text();
    pp->clear();
    pp1->clear();
    Rellenar();
}

void TfrmRPRece21::Rellenar(const QString&) {
    TfrmData& d = data();
    Limpiar();
    difere->setText(gvb::rep::money(comige_));
    // An empty level shows no message: the grid stays empty and the difference is the commission.
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query,
                                         statement(d, selection(), QStringLiteral(" GROUP BY cod_agencia"))),
                         QString());
    if (!q) return;
    gvb::rep::SalesTotals sums;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        const auto f = gvb::rep::SalesFigures::of(
            q->FieldByName(QStringLiteral("brutas")).AsDecimal(), q->FieldByName(QStringLiteral("netas")).AsDecimal(),
            q->FieldByName(QStringLiteral("premio")).AsDecimal(), q->FieldByName(QStringLiteral("gan")).AsDecimal());
        const QString tipo = q->FieldByName(QStringLiteral("tipo")).AsString();
        Tabla->Cells(QStringLiteral("codigo"), row) = q->FieldByName(QStringLiteral("codigo")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("banca"), row) = q->FieldByName(QStringLiteral("nombre")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("brutas"), row) = f.brutas;
        Tabla->Cells(QStringLiteral("netas"), row) = f.comision;
        Tabla->Cells(QStringLiteral("premios"), row) = f.premios;
        Tabla->Cells(QStringLiteral("utilidad"), row) = f.utilidad;
        Tabla->Cells(QStringLiteral("gb"), row) = f.gBanca;
        Tabla->Cells(QStringLiteral("gv"), row) = f.gReceptor;
        Tabla->Cells(QStringLiteral("tipo"), row) = tipo;
        Tabla->Cells(QStringLiteral("codigo"), row).setColor(tipo == kRPRece21SubBank ? kRPRece21SubBankCell
                                                                                      : QColor(Qt::white));
        sums.add(f);
        totals.add(0, f.brutas);
        totals.add(1, f.comision);
        totals.add(2, f.premios);
        totals.add(3, f.utilidad);
        totals.add(4, f.gBanca);
        totals.set(5, sums.gReceptor());
    });
    q->Close();
    difere->setText(gvb::rep::money(comige_ - sums.comision()));
}

void TfrmRPRece21::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    const QString code = Tabla->text(QStringLiteral("codigo"), row);
    const QString name = Tabla->text(QStringLiteral("banca"), row);
    if (Tabla->text(QStringLiteral("tipo"), row) != kRPRece21SubBank) {
        // The agency's winning tickets, a form of the prizes.
        gvb::rep::AgencyRangeInput in;
        in.agency = code;
        in.agencyName = name;
        in.fecha = desde_;
        in.fecha2 = hasta_;
        in.subBank = merata2->text();
        in.kind = xvm;
        gvb::rep::openWith(gvb::rep::kAgencyWinnersClass, in);
        return;
    }
    // The next level, a window of its own with the same owner as this one (the global report),
    // deleted once it closes.
    gvb::rep::SalesLevelInput in;
    in.code = code;
    in.name = name;
    in.fecha = desde_;
    in.fecha2 = hasta_;
    in.commission = Tabla->Cells(QStringLiteral("netas"), row).AsDecimal();
    in.kind = xvm;
    QWidget* owner = parentWidget() ? parentWidget() : static_cast<QWidget*>(this);
    gvb::rep::openLevel<TfrmRPRece21>(owner, [&](TfrmRPRece21& f) { f.setInput(in); });
}

void TfrmRPRece21::listatodoClick() {
    const int row = Tabla->SelectedRow();
    if (row < 0 || Tabla->text(QStringLiteral("tipo"), row) != kRPRece21Agency) return;
    gvb::rep::AgencyRangeInput in;
    in.agency = Tabla->text(QStringLiteral("codigo"), row);
    in.agencyName = Tabla->text(QStringLiteral("banca"), row);
    in.fecha = desde_;
    in.fecha2 = hasta_;
    in.subBank = merata2->text();
    in.kind = xvm;
    auto& list = gvb::ui::single<TfrmRPRece211T>();
    list.setInput(in);
    list.ShowModal();
}

void TfrmRPRece21::TablaKeyDown(int key) {
    if (key != Qt::Key_F2 && key != Qt::Key_F4) return;
    const int row = Tabla->SelectedRow();
    const QString code = row < 0 ? QString() : Tabla->text(QStringLiteral("codigo"), row);
    if (code.isEmpty()) {
        ShowMessage(gvb::rep::kSeleccioneCodigo);
        return;
    }
    if (key == Qt::Key_F2) {
        auto& tree = gvb::ui::single<TfrmArbol>();
        tree.traigo->setText(code);
        tree.ShowModal();
        return;
    }
    auto& months = gvb::ui::single<TfrmApormeses2>();
    months.codigo->setText(code);
    months.nombre->setText(Tabla->text(QStringLiteral("banca"), row));
    months.tablaHistorico->setText(Tabla->text(QStringLiteral("tipo"), row) == kRPRece21SubBank
                                       ? gvb::sales::kSubBankHistory
                                       : gvb::sales::kAgencyHistory);
    months.ShowModal();
}

void TfrmRPRece21::buildDateReport(gvb::report::Report& r, gvb::rep::PrintHeader session, const QString& mask,
                                   const QString& kindWord, const QString& code, const QString& name, const QDate& from,
                                   const QDate& to) {
    auto& h = session;
    h.title = QStringLiteral("General de Ventas x Fecha ") + kindWord;
    h.from = from;
    h.to = to;
    h.filters = {{kindWord, code + QStringLiteral(" ") + name}};
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    r.printIfEmpty = true;
    gvb::rep::addPrintHeader(r, h);
    auto& ch = r.columnHeader(6);
    const double xs[] = {0, 26, 54, 82, 110, 138, 166};
    const char* heads[] = {"Fecha", "Ventas B.", "Comision", "Premios", "Utilidad", "Gan/Banca", "Gan/Rece"};
    for (int i = 0; i < 7; ++i) {
        auto& l = ch.label(i == 0 ? 0 : xs[i], 0, i == 0 ? 24 : 26, QString::fromLatin1(heads[i])).bold();
        if (i > 0) l.right();
    }
    auto& dt = r.detail(5);
    dt.field(0, 0, 24, QStringLiteral("fechita")).dateFormat(QStringLiteral("dd/MM/yyyy"));
    using Fn = std::function<gvb::Decimal(const RPRece21Whole&)>;
    const Fn values[] = {[](const RPRece21Whole& w) { return w.b; },
                         [](const RPRece21Whole& w) { return w.b - w.n; },
                         [](const RPRece21Whole& w) { return w.p; },
                         [](const RPRece21Whole& w) { return w.n - w.p; },
                         [](const RPRece21Whole& w) { return w.g; },
                         [](const RPRece21Whole& w) { return w.n - w.p - w.g; }};
    for (int i = 0; i < 6; ++i) {
        const Fn fn = values[i];
        auto& e = dt.computed(xs[i + 1], 0, 26, [fn](const Row& row) { return QVariant(rprece21Whole(fn(RPRece21Whole(row)))); })
                      .right();
        if (i == 3 || i == 4)
            e.colorIf([fn](const Row& row) { return rprece21RedIfNegative(fn(RPRece21Whole(row))); });
    }
    auto& s = r.summary(6);
    s.label(0, 0, 24, QStringLiteral("Totales:")).bold();
    for (int i = 0; i < 6; ++i) {
        const Fn fn = values[i];
        auto& e = s.sum(xs[i + 1], 0, 26, [fn](const Row& row) { return rprece21Value(fn(RPRece21Whole(row))); })
                      .mask(mask)
                      .right();
        if (i == 3 || i == 4) e.redNegative();
    }
}

QString TfrmRPRece21::dateStatement(const TfrmData& d, const Selection& s, bool agency, const QString& code) {
    const QString table = agency ? gvb::sales::kAgencyHistory : gvb::sales::kSubBankHistory;
    return QStringLiteral(
               "SELECT fecha as fechita,sum(brutas) as brutas,sum(netas)as netas,sum(premios) as premios, "
               "sum(utilidad) as gan from ") +
           table + QStringLiteral(" where fecha >=") + d.Q(s.from) + QStringLiteral(" AND fecha<=") + d.Q(s.to) +
           QStringLiteral(" AND cod_agencia=") + d.Q(code) + gvb::rep::salesKindCondition(s.kind) +
           gvb::sales::userLotteriesCondition(d) + QStringLiteral(" group by fecha");
}

void TfrmRPRece21::ReportexFecha1Click() {
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    TfrmData& d = data();
    const bool agency = Tabla->text(QStringLiteral("tipo"), row) == kRPRece21Agency;
    const QString kindWord = agency ? QStringLiteral("Agencia") : QStringLiteral("Receptor");
    const QString code = Tabla->text(QStringLiteral("codigo"), row);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9, dateStatement(d, selection(), agency, code));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const auto rows = gvb::report::DataSet::fromResult(r.query()->resultSet());
    d.Query9->Close();
    gvb::report::Report report;
    buildDateReport(report, gvb::rep::PrintHeader::of(d, {}), d.formato, kindWord, code,
                    Tabla->text(QStringLiteral("banca"), row), desde_, hasta_);
    gvb::report::preview(report.layout(rows), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPRece21::buildLevelReport(gvb::report::Report& r, gvb::rep::PrintHeader session, const QString& mask,
                                    const QString& code, const QString& name, const QDate& from, const QDate& to,
                                    const gvb::Decimal& comision) {
    auto& h = session;
    h.title = QStringLiteral("Receptores de Agencia");
    h.from = from;
    h.to = to;
    h.filters = {{QStringLiteral("Receptor:"), code + QStringLiteral(" ") + name}};
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    gvb::rep::addPrintHeader(r, h);
    auto& ch = r.columnHeader(6);
    // Six amounts of 24 mm (a bold total of tens of millions), right-aligned under their headings.
    const double xs[] = {0, 18, 52, 76, 100, 124, 148, 172};
    const char* heads[] = {"Codigo", "Receptor", "Ventas B.", "Comision", "Premios", "Utilidad", "G.Banca", "G.Vended"};
    for (int i = 0; i < 8; ++i) {
        auto& l = ch.label(xs[i], 0, (i < 7 ? xs[i + 1] : 196) - xs[i] - 1, QString::fromLatin1(heads[i])).bold();
        if (i >= 2) l.right();
    }
    auto blueSubBank = [](const Row& row) {
        return row.text("tipo") == kRPRece21SubBank ? std::optional<gvb::report::Rgb>(kRPRece21Blue) : std::nullopt;
    };
    auto& dt = r.detail(5);
    dt.field(xs[0], 0, 17, QStringLiteral("codigo")).colorIf(blueSubBank);
    dt.field(xs[1], 0, 33, QStringLiteral("nombre")).maxChars(20).colorIf(blueSubBank);
    using Fn = std::function<gvb::Decimal(const Row&)>;
    const Fn values[] = {[](const Row& row) { return row.number("brutas"); }, rprece21Comision,
                         [](const Row& row) { return row.number("premio"); }, rprece21Utilidad,
                         [](const Row& row) { return row.number("gan"); }, rprece21GanaRece};
    for (int i = 0; i < 6; ++i) {
        const Fn fn = values[i];
        auto& e = dt.computed(xs[i + 2], 0, 24, [fn](const Row& row) { return rprece21Value(fn(row)); }).mask(mask).right();
        if (i == 3) e.redNegative();
    }
    auto& s = r.summary(16);
    s.label(xs[1], 0, 33, QStringLiteral("Totales:")).bold();
    for (int i = 0; i < 6; ++i) {
        const Fn fn = values[i];
        auto& e = s.sum(xs[i + 2], 0, 24, [fn](const Row& row) { return rprece21Value(fn(row)); }).mask(mask).right();
        if (i == 3) e.redNegative();
    }
    s.label(xs[1], 5, 40, QStringLiteral("Comision General :"));
    s.computed(xs[3], 5, 24, [comision](const Row&) { return rprece21Value(comision); }).mask(mask).right();
    s.label(xs[1], 10, 40, QStringLiteral("Diferencia :"));
    // The commission minus the level's commissions, as a sum over the printed rows: the first row
    // carries the commission, every row takes its own commission away.
    s.sum(xs[3], 10, 24,
          [comision](const Row& row) {
              const gvb::Decimal own = rprece21Comision(row);
              return rprece21Value(row.index() == 0 ? comision - own : gvb::Decimal() - own);
          })
        .mask(mask)
        .right();
}

void TfrmRPRece21::cmdReporteClick() {
    TfrmData& d = data();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query,
                                         statement(d, selection(), QStringLiteral(" GROUP BY  cod_agencia"))),
                         gvb::rep::kNoExistenDatos);
    if (!q) return;
    const auto data = gvb::report::DataSet::fromResult(q->resultSet());
    q->Close();
    gvb::report::Report report;
    buildLevelReport(report, gvb::rep::PrintHeader::of(d, {}), d.formato, merata2->text(), nombre->text(), desde_, hasta_,
                     comige_);
    gvb::report::preview(report.layout(data), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPRece21::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Reporte Vtas Global Sub_Niveles ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.cellLast = -2;   // the nine titles, the cells of the eight shown columns
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
