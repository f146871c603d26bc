#include "accounts/FinalSummary.h"

#include "accounts/DayRows.h"

#include "core/Data.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Report.h"
#include "platform/base/QtDecimal.h"
#include "platform/base/ReportLayout.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gvb::acc {

namespace {

// "Ajustes" holds every charge of the day, so that Pendiente + Utilidad (Gan/Per for the sub-banks) +
// Ajustes - Pagos = Saldo Final. An agency's "Utilidad" is the day profit its account books
// (util_dia: sales less commission, prizes and the agency's share of the gain), as on the sheets.
const QString kAgencySelect =
    QStringLiteral(
        "select fecha,cod_agencia,sum(vb) as brutas,sum(por) as netas,vn,sum(premios) as premios,cargos,varios,"
        "sum") +
    rep::kAgencyDayCharges +
    QStringLiteral(
        " AS ajustes,sum(prestamos) as presta,sum(pendiente) as pendi,sum(pagos) as pagos,"
        "sum(saldo) as saldo,sum(util_dia) as util_dia,") +
    rep::markedOutOfRange(QStringLiteral("cualnombre(cod_agencia)")) +
    QStringLiteral(" AS nombre_age from historico_pendiente WHERE fecha>=");
const QString kSubBankSums =
    QStringLiteral("sum(vb) as brutas,sum(por) as netas,sum(premios) as premios,sum(pendiente) as pendi,sum(pagos) as pagos,"
                   "sum(util_dia) as gan_per,sum") + rep::kSubBankDayCharges + QStringLiteral(" as ajustes,sum(saldo) as saldo");
const QString kSubBankName = rep::markedOutOfRange(QStringLiteral("cualnombre_rec(cod_agencia)")) +
                             QStringLiteral(" AS nombre_age");

// A sub-bank's "Utilidad": gross sales less commission and prizes (what it books is "Gan/Per").
QVariant profit(const report::Row& row) {
    return toVariant(row.number(QStringLiteral("brutas")) - row.number(QStringLiteral("netas")) -
                     row.number(QStringLiteral("premios")));
}

}  // namespace

QString agencySummaryStatement(const TfrmData& d, const SummaryFilter& f) {
    QString s = kAgencySelect + d.Q(f.from) + QStringLiteral(" and fecha<=") + d.Q(f.to);
    const bool byDay = f.grouping == SummaryGrouping::Fecha;
    if (!f.receiver.isEmpty()) {
        if (byDay && !f.agency.isEmpty()) s += QStringLiteral(" and cod_agencia=") + d.Q(f.agency);
        s += QStringLiteral(" and ") + ownedBy(d, f.receiver);
    }
    return s + (byDay ? QStringLiteral(" group by fecha") : QStringLiteral(" group by cod_agencia"));
}

QString subBankSummaryStatement(const TfrmData& d, const SummaryFilter& f) {
    const bool byDay = f.grouping == SummaryGrouping::Fecha;
    QString s = byDay ? QStringLiteral("SELECT fecha, ") + kSubBankSums
                      : QStringLiteral("SELECT ") + kSubBankSums + QStringLiteral(", cod_agencia, ") + kSubBankName;
    s += QStringLiteral(" FROM historico_pendiente_rec WHERE fecha>=") + d.Q(f.from) + QStringLiteral(" and fecha<=") +
         d.Q(f.to);
    if (!f.receiver.isEmpty()) s += QStringLiteral(" and cod_agencia=") + d.Q(f.receiver);
    return s + (byDay ? QStringLiteral(" group by fecha") : QStringLiteral(" group by cod_agencia"));
}

void buildSummaryReport(report::Report& r, const SummaryPrint& p) {
    using report::Row;
    // Landscape: eight or nine amount columns each wide enough for ten millions and their totals.
    r.page = {report::Paper::Letter, report::Orientation::Landscape, 10, 10, 10, 10};
    const QString title = p.subBanks ? QStringLiteral("Resumen Final De Ventas (Receptor)")
                                     : QStringLiteral("Resumen Final De Ventas (Agencias)");
    r.title = title;
    auto& ph = r.pageHeader(34);
    ph.label(50, 0, 96, title).bold().size(12).center();
    const double right = r.page.contentWidth();
    ph.pageNumber(right - 46, 0, 46, p.subBanks ? QStringLiteral("Pagina :%1") : QStringLiteral("Pagina : %1")).right();
    ph.label(0, 6, 20, QStringLiteral("BANCA")).bold();
    ph.label(20, 6, 110, p.bankName).elide();
    ph.label(0, 11, 20, QStringLiteral("Receptor:"));
    ph.label(20, 11, 110, p.receiver).elide();
    if (!p.subBanks) {
        ph.label(0, 16, 20, QStringLiteral("Agencia:"));
        ph.label(20, 16, 110, p.agency).elide();
    }
    ph.label(0, 21, 20, QStringLiteral("Desde:"));
    ph.label(20, 21, 25, p.from);
    ph.label(50, 21, 15, QStringLiteral("Hasta:"));
    ph.label(65, 21, 25, p.to);
    const std::pair<QString, QString> issue[] = {{QStringLiteral("Fecha de emisión:"), p.issued},
                                                 {QStringLiteral("Hora de Emisión:"), p.time},
                                                 {QStringLiteral("Usuario :"), p.user}};
    double y = 6;
    for (const auto& [caption, value] : issue) {
        ph.label(right - 56, y, 30, caption);
        ph.label(right - 26, y, 26, value).right().elide();
        y += 5;
    }

    const bool byDay = p.grouping == SummaryGrouping::Fecha;
    ph.label(0, 28, 20, byDay ? QStringLiteral("Fecha") : QStringLiteral("Codigo")).bold();
    ph.label(20, 28, 32, byDay ? QString() : QStringLiteral("Agencia")).bold();
    auto& det = r.detail(5);
    if (byDay) det.field(0, 0, 20, QStringLiteral("fecha")).dateFormat(QStringLiteral("dd/MM/yyyy"));
    else det.field(0, 0, 20, QStringLiteral("cod_agencia"));
    if (!byDay)
        det.computed(20, 0, 30,
                     [](const Row& row) -> QVariant {
                         return rep::keepingOutOfRangeMark(row.text(QStringLiteral("nombre_age")), 20);
                     })
            .maxChars(20)
            .elide();

    // The amount columns: caption, column ("" for a sub-bank's profit), red below 0, total printed.
    struct Col {
        QString head, column;
        bool red, total;
    };
    std::vector<Col> cols = {{QStringLiteral("Pendiente"), QStringLiteral("pendi"), false, p.balanceTotals},
                             {QStringLiteral("Ventas B."), QStringLiteral("brutas"), false, true},
                             {QStringLiteral("Porcent."), QStringLiteral("netas"), false, true},
                             {QStringLiteral("Premios"), QStringLiteral("premios"), false, true},
                             {QStringLiteral("Utilidad"), p.subBanks ? QString() : QStringLiteral("util_dia"), true, true}};
    if (p.subBanks) cols.push_back({QStringLiteral("Gan/Per"), QStringLiteral("gan_per"), false, true});
    cols.push_back({QStringLiteral("Pagos"), QStringLiteral("pagos"), false, true});
    cols.push_back({QStringLiteral("Ajustes"), QStringLiteral("ajustes"), false, true});
    cols.push_back({QStringLiteral("Saldo Final"), QStringLiteral("saldo"), true, p.balanceTotals});

    const QString& mask = p.mask;
    // Nine columns of tens of millions and their totals fit the landscape page at 7 points.
    constexpr double kAmountPoints = 7;
    auto& sum = r.summary(12);
    sum.line(0, 0, r.page.contentWidth());
    sum.label(20, 1, 30, p.subBanks ? QStringLiteral("Total:") : QStringLiteral("Totales:")).bold();
    const double x0 = 52, w = (r.page.contentWidth() - x0) / double(cols.size());
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const Col& c = cols[i];
        const double x = x0 + double(i) * w;
        ph.label(x, 28, w, c.head).bold().right();
        auto& e = c.column.isEmpty() ? det.computed(x, 0, w, profit) : det.field(x, 0, w, c.column);
        e.mask(mask).right().size(kAmountPoints);
        if (c.red) e.redNegative();
        if (!c.total) {
            sum.label(x, 1, w, QStringLiteral("0")).right().bold().size(kAmountPoints);
            continue;
        }
        auto& t = c.column.isEmpty() ? sum.sum(x, 1, w, profit) : sum.sum(x, 1, w, c.column);
        t.mask(mask).right().bold().size(kAmountPoints);
        if (c.red) t.redNegative();
    }
    sum.count(0, 6, 52).prefix(QStringLiteral("Total Items ..: "));
}

FinalSummaryForm::FinalSummaryForm(const Spec& spec, QWidget* parent)
    : PrintOnlyReport(rep::kNoExistenDatos, parent),
      xbr(ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, {scope::kAllReceivers, spec.dx, spec.dy, {}}) {
    using ui::named;
    setObjectName(spec.name);
    setCaption(spec.caption);
    cLoteriar->hide();
    makeDates();
    rb1 = named(new QRadioButton(QStringLiteral("Fecha"), this), QStringLiteral("rb1"));
    rb2 = named(new QRadioButton(spec.secondRadio, this), QStringLiteral("rb2"));
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
}

void FinalSummaryForm::layOutRows(const std::vector<std::pair<QString, QWidget*>>& extra) {
    auto* grid = new QGridLayout;
    int row = 0;
    const auto add = [&](const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(w, row++, 1);
    };
    add(QStringLiteral("Receptor:"), xbr);
    for (const auto& [caption, w] : extra) add(caption, w);
    add(QStringLiteral("Desde:"), fecha);
    add(QStringLiteral("Hasta:"), fecha2);
    auto* groupings = new QGroupBox(QStringLiteral("Agrupado por :"), this);
    auto* radios = new QHBoxLayout(groupings);
    radios->addWidget(rb1);
    radios->addWidget(rb2);
    grid->addWidget(groupings, row, 0, 1, 2);
    layOut(grid);
}

SummaryGrouping FinalSummaryForm::grouping() const {
    return rb1->isChecked() ? SummaryGrouping::Fecha : SummaryGrouping::Codigo;
}

void FinalSummaryForm::xbrClick() { receiver.pick(this); }

SummaryPrint FinalSummaryForm::printTexts(const QString& time) const {
    const TfrmData& d = data();
    SummaryPrint p;
    p.grouping = grouping();
    p.bankName = d.NombreBanca;
    p.receiver = receiver.text();
    p.issued = rep::shortDate(d.SDate());
    p.time = time;
    p.user = d.cheuser2;
    p.mask = d.formato;
    p.from = rep::shortDate(fecha->Date());
    p.to = rep::shortDate(fecha2->Date());
    return p;
}

void FinalSummaryForm::print(const report::DataSet& rows, const QString& time) {
    report::Report r;
    buildSummaryReport(r, printTexts(time));
    report::preview(r.layout(rows), report::PreviewWindow::Maximized, this);
}

}  // namespace gvb::acc
