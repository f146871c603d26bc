#include "sales/PlayAnalysis.h"

#include "core/Data.h"
#include "core/base/Statement.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/ExcelExport.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"

#include <QLabel>

using gvb::rep::LotteryClass;
using gvb::report::Row;
using gvb::ui::ColumnKind;

namespace gvb::sales::play {

namespace {

const QString kHistoryRec = QStringLiteral("historico_ganancias_rec");
const QString kHistoryAge = QStringLiteral("historico_ganancias");
const QString kSums = QStringLiteral("sum(brutas) as bru,sum(brutas_ter) as brut,sum(premios) as pre,");

// The closing of the views grouped by sub-bank or agency: the class, the chosen lottery, the grouping.
QString groupedByCode(const TfrmData& d, LotteryClass cls, const QString& lottery) {
    QString s = rep::lotteryClassConfigCondition(cls);
    if (lottery != kTodas) s += QStringLiteral(" and cod_loteria=") + d.Q(lottery);
    return s + QStringLiteral(" group by cod_agencia order by util");
}

// The closing of the views grouped by another key: the first class groups by `firstKey` (as the
// lottery views spell it, with a capital L), the others by `key`; `firstTail` ends the first.
QString groupedBy(LotteryClass cls, const QString& firstKey, const QString& key, const QString& firstTail = {}) {
    if (cls == LotteryClass::All) return QStringLiteral(" group by ") + firstKey + QStringLiteral(" order by util") + firstTail;
    return rep::lotteryClassConfigCondition(cls) + QStringLiteral(" group by ") + key + QStringLiteral(" order by util");
}

QString prizeArgs(const TfrmData& d, const QDate& from, const QDate& to) {
    return QStringLiteral(",") + d.Q(from) + QStringLiteral(",") + d.Q(to) + QStringLiteral(",") + d.Q("C") +
           QStringLiteral(",") + d.Q("") + QStringLiteral(")");
}

QString range(const TfrmData& d, const QDate& from, const QDate& to) {
    return QStringLiteral(" where fecha between ") + d.Q(from) + QStringLiteral(" and ") + d.Q(to);
}

}  // namespace

QString lotterySelector(const QString& combo, LotteryClass cls) {
    return combo != kTodas && !combo.isEmpty() ? combo : rep::lotteryClassSelector(cls);
}

void monthsOverLotteries(rep::MonthsInput& m, const QString& combo, LotteryClass cls) {
    m.mode = QStringLiteral("R");
    m.selector = lotterySelector(combo, cls);
    if (combo != kTodas) m.lottery = combo;
}

QString subBankStatement(const TfrmData& d, const SubBankQuery& q) {
    const bool all = q.receiver.isEmpty();
    const QString A = all ? kTT : q.receiver;
    const QString from = QStringLiteral(" from ") + kHistoryRec;
    switch (q.view) {
    case 1:
        return QStringLiteral("select cod_agencia as age,cualnombre_rec(cod_agencia) as nom,") + kSums +
               QStringLiteral("b_sum_pre_ana_rec(cod_agencia,") + d.Q(lotterySelector(q.lottery, q.cls)) +
               prizeArgs(d, q.from, q.to) + QStringLiteral(" as pre_ter,sum(utilidad) as util") + from +
               range(d, q.from, q.to) + QStringLiteral(" and cod_padre=") + d.Q(all ? QString() : q.receiver) +
               groupedByCode(d, q.cls, q.lottery);
    case 2: {
        QString s = QStringLiteral("select ") + d.Q("") + QStringLiteral(" as age,cod_loteria as nom,") + kSums +
                    QStringLiteral("b_sum_pre_ana_rec(") + d.Q(A) + QStringLiteral(",cod_Loteria") +
                    prizeArgs(d, q.from, q.to) + QStringLiteral(" as pre_ter,sum(utilidad) as util") + from +
                    range(d, q.from, q.to);
        if (all) s += QStringLiteral(" and cod_padre=") + d.Q("");
        else s += QStringLiteral(" and cod_agencia=") + d.Q(q.receiver) + QStringLiteral(" and cod_agencia=") + d.Q(q.receiver);
        return s + groupedBy(q.cls, QStringLiteral("cod_Loteria"), QStringLiteral("cod_loteria"));
    }
    case 3:
    case 4: {
        QString s = q.view == 3 ? QStringLiteral("select lote_operadora(cod_loteria) as age,") + d.Q("") + QStringLiteral(" as nom,")
                                : QStringLiteral("select lote_operadora(cod_loteria) as age,lote_producto(cod_loteria) as nom,");
        s += kSums + QStringLiteral("b_sum_pre_ana_rec(") + d.Q(A) + QStringLiteral(",cod_Loteria") + prizeArgs(d, q.from, q.to) +
             QStringLiteral(" as pre_ter,sum(utilidad) as util") + from + range(d, q.from, q.to);
        s += all ? QStringLiteral(" and niv_ban=") + d.Q("1") : QStringLiteral(" and cod_agencia=") + d.Q(q.receiver);
        if (q.view == 3) return s + groupedBy(q.cls, QStringLiteral("age"), QStringLiteral("age"), QStringLiteral("; "));
        return s + groupedBy(q.cls, QStringLiteral("nom"), QStringLiteral("nom"));
    }
    }
    return {};
}

QString subLevelStatement(const TfrmData& d, const SubLevelQuery& q) {
    const QString R = q.receiver;
    const QString A = q.all ? kTT : R;
    const QString from = QStringLiteral(" from ") + kHistoryRec;
    switch (q.view) {
    case 1:
        return QStringLiteral("select cod_agencia as age,cualnombre_rec(cod_agencia) as nom,") + kSums +
               QStringLiteral("b_sum_pre_ana_rec(cod_agencia,") + d.Q(lotterySelector(q.cLote, q.cls)) +
               prizeArgs(d, q.from, q.to) + QStringLiteral(" as pre_ter,sum(utilidad) as util") + from +
               range(d, q.from, q.to) + QStringLiteral(" and cod_padre=") + d.Q(q.all ? QString() : R) +
               groupedByCode(d, q.cls, q.cLote);
    case 2:
        return QStringLiteral("select ") + d.Q("") + QStringLiteral(" as age,cod_loteria as nom,") + kSums +
               QStringLiteral("b_sum_pre_ana_rec(") + d.Q(R) + QStringLiteral(",cod_Loteria") + prizeArgs(d, q.from, q.to) +
               QStringLiteral(" as pre_ter,sum(utilidad) as util") + from + range(d, q.from, q.to) +
               QStringLiteral(" and cod_padre=") + d.Q(R) + QStringLiteral(" and cod_agencia=") + d.Q(R) +
               groupedBy(q.cls, QStringLiteral("cod_Loteria"), QStringLiteral("cod_loteria"));
    case 3:
    case 4: {
        const bool operators = q.view == 3 && q.operatorLevel;
        QString s = operators ? QStringLiteral("select lote_operadora(cod_loteria) as age,lote_producto(cod_loteria) as nom,")
                              : QStringLiteral("select lote_producto(cod_loteria) as age,cod_loteria as nom,");
        s += kSums + QStringLiteral("b_sum_pre_ana_rec(") + d.Q(A) + QStringLiteral(",cod_Loteria") + prizeArgs(d, q.from, q.to) +
             QStringLiteral(" as pre_ter,sum(utilidad) as util") + from + range(d, q.from, q.to);
        if (q.all) s += QStringLiteral(" and niv_ban=") + d.Q("1");
        else s += QStringLiteral(" and cod_agencia=") + d.Q(R);
        s += operators ? QStringLiteral(" and lote_operadora(cod_loteria)=") + d.Q(q.oper)
                       : QStringLiteral(" and lote_producto(cod_loteria)=") + d.Q(q.sorte);
        return s + groupedBy(q.cls, QStringLiteral("nom"), QStringLiteral("nom"));
    }
    }
    return {};
}

QString agencyStatement(const TfrmData& d, const AgencyQuery& q) {
    const QString from = QStringLiteral(" from ") + kHistoryAge;
    if (q.view == 1) {
        return QStringLiteral("select cod_banca as rece,cod_agencia as age,cualnombre(cod_agencia) as nom,") + kSums +
               QStringLiteral("b_sum_pre_ana_age(cod_agencia,") + d.Q(lotterySelector(q.lottery, q.cls)) +
               prizeArgs(d, q.from, q.to) + QStringLiteral(" as pre_ter,sum(utilidad) as util") + from +
               range(d, q.from, q.to) + q.subTree + groupedByCode(d, q.cls, q.lottery);
    }
    QString s = QStringLiteral("select ") + d.Q("") + QStringLiteral(" as rece,") + d.Q("") +
                QStringLiteral(" as age,cod_loteria as nom,") + kSums + QStringLiteral("b_sum_pre_ana_age(") +
                d.Q(q.receiver.isEmpty() ? kTT : q.receiver) + QStringLiteral(",cod_loteria") + prizeArgs(d, q.from, q.to) +
                QStringLiteral(" as pre_ter,sum(utilidad) as util") + from + range(d, q.from, q.to);
    // A chosen agency is one agency; without one, a sub-bank console still sees its own sub-tree only.
    s += q.agency.isEmpty() ? q.subTree : rep::agencyCondition(d, q.agency);
    return s + groupedBy(q.cls, QStringLiteral("cod_Loteria"), QStringLiteral("cod_loteria"));
}

std::optional<QString> subTreeCondition(TfrmData& d, const QString& subBank) {
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query9, QStringLiteral("SELECT ShwMisAge(") + d.Q(subBank) + QStringLiteral(") as Yeap"));
    if (!r) {
        gvb::showFailure(r);
        return std::nullopt;
    }
    const QString list = r.query()->FieldByName(QStringLiteral("Yeap")).AsString();
    d.Query9->Close();
    return QStringLiteral(" and cod_agencia in (") + list + QStringLiteral(")");
}

namespace {

struct PeriodParts {
    QString head;    // "select ... <function>(<args>"
    QString tail;    // row condition, the extra conditions, the parent condition
    bool ok = false;
};

PeriodParts periodParts(const TfrmData& d, const rep::MonthsInput& in, const QString& scope) {
    PeriodParts p;
    const bool agencies = in.kind == QStringLiteral("A");
    QString G, W;
    if (in.mode == QStringLiteral("R")) {
        G = QStringLiteral("(cod_agencia,") + d.Q(in.selector);
        W = QStringLiteral(" and cod_agencia=") + d.Q(in.code);
    } else if (in.mode == QStringLiteral("L")) {
        G = QStringLiteral("(") + d.Q(in.selector) + QStringLiteral(",cod_Loteria");
        W = QStringLiteral(" and cod_loteria=") + d.Q(in.code);
    } else {
        return p;   // no mode: nothing to ask
    }
    // The months of a lottery over every sub-bank add the first-level sub-banks only, each sale once.
    const QString parent = !agencies && in.mode == QStringLiteral("L") && in.selector == kTT
                               ? QStringLiteral(" and cod_padre=") + d.Q("")
                               : QString();
    p.head = (agencies ? QStringLiteral("b_sum_pre_ana_age") : QStringLiteral("b_sum_pre_ana_rec")) + G;
    p.tail = W + in.scopePart(d) + in.lotteryPart(d) + in.onlyCodePart(d) + scope + parent;
    p.ok = true;
    return p;
}

QString historyOf(const rep::MonthsInput& in) { return in.kind == QStringLiteral("A") ? kHistoryAge : kHistoryRec; }

}  // namespace

QString monthsStatement(const TfrmData& d, const rep::MonthsInput& in, int year, const QString& scope) {
    const PeriodParts p = periodParts(d, in, scope);
    if (!p.ok) return {};
    return QStringLiteral("select month(fecha) as mes,sum(brutas) as bru,sum(brutas_ter) as brut,sum(premios) as pre,"
                          "sum(utilidad) as util,") +
           p.head + QStringLiteral(",date(concat(EXTRACT(YEAR_MONTH from fecha),") + d.Q("01") + QStringLiteral(")),") +
           QStringLiteral("last_day(fecha),") + d.Q("C") + QStringLiteral(",") + d.Q("") +
           QStringLiteral(") as pre_ter from ") + historyOf(in) + QStringLiteral(" where fecha between ") +
           d.Q(QDate(year, 1, 1)) + QStringLiteral(" and ") + d.Q(QDate(year, 12, 31)) + p.tail +
           QStringLiteral(" group by mes");
}

QString daysStatement(const TfrmData& d, const rep::MonthsInput& in, int year, int month, const QString& scope) {
    const PeriodParts p = periodParts(d, in, scope);
    const QDate first(year, month, 1);
    if (!p.ok || !first.isValid()) return {};
    // The month's own last day: a date such as 2024-02-31 is no date, and no row would lie before it.
    const QDate last = first.addMonths(1).addDays(-1);
    return QStringLiteral("select day(fecha) as dia,sum(brutas) as bru,sum(brutas_ter) as brut,sum(premios) as pre,"
                          "sum(utilidad) as util,") +
           p.head + QStringLiteral(",fecha,fecha,") + d.Q("C") + QStringLiteral(",") + d.Q("") +
           QStringLiteral(") as pre_ter from ") + historyOf(in) + QStringLiteral(" where fecha between ") + d.Q(first) +
           QStringLiteral(" and ") + d.Q(last) + p.tail + QStringLiteral(" group by dia");
}

std::vector<ui::GridColumn> figureColumns(const QString& mask, const QString& shareMask) {
    const QString whole = QStringLiteral("#,##0");
    return {{"vtatri", "Vta.Triples", ColumnKind::Money, 90, mask},
            {"por_tri", "% Vta.Trip.", ColumnKind::Number, 60, whole},
            {"vtater", "Vta.Terminal", ColumnKind::Money, 90, mask},
            {"por_vtater", "%Vta.Ter.", ColumnKind::Number, 60, whole},
            {"premios", "Premios Tri.", ColumnKind::Money, 90, mask},
            {"NxNumberColumn1", "% P.Tri", ColumnKind::Number, 60, shareMask},
            {"pre_ter", "Premio Ter.", ColumnKind::Money, 90, mask},
            {"NxNumberColumn2", "% P.Ter", ColumnKind::Number, 60, shareMask},
            {"utilidad", "Utilidad", ColumnKind::Money, 90, mask},
            {"por_util", "% Utilida.", ColumnKind::Number, 60, whole}};
}

rep::PlayAnalysisFigures addFigures(ui::Grid& grid, int row, Query& q, rep::PlayAnalysisTotals& totals,
                                    const std::vector<QLabel*>& labels) {
    const auto f = rep::PlayAnalysisFigures::of(
        q.FieldByName(QStringLiteral("bru")).AsDecimal(), q.FieldByName(QStringLiteral("brut")).AsDecimal(),
        q.FieldByName(QStringLiteral("pre")).AsDecimal(), q.FieldByName(QStringLiteral("pre_ter")).AsDecimal(),
        q.FieldByName(QStringLiteral("util")).AsDecimal());
    grid.Cells(QStringLiteral("vtatri"), row) = f.triples;
    grid.Cells(QStringLiteral("por_tri"), row) = f.shareTriples;
    grid.Cells(QStringLiteral("vtater"), row) = f.terminals;
    grid.Cells(QStringLiteral("por_vtater"), row) = f.shareTerminals;
    grid.Cells(QStringLiteral("premios"), row) = f.prizesTriples;
    grid.Cells(QStringLiteral("NxNumberColumn1"), row) = f.prizeShareTriples;
    grid.Cells(QStringLiteral("pre_ter"), row) = f.prizesTerminals;
    grid.Cells(QStringLiteral("NxNumberColumn2"), row) = f.prizeShareTerminals;
    grid.Cells(QStringLiteral("utilidad"), row) = f.profit;
    grid.Cells(QStringLiteral("por_util"), row) = f.profitShare;
    totals.add(f);
    showTotals(totals, labels);
    return f;
}

void showTotals(const rep::PlayAnalysisTotals& t, const std::vector<QLabel*>& labels) {
    const Decimal values[] = {t.triples, t.terminals, t.prizesTriples, t.prizesTerminals, t.profit};
    for (std::size_t i = 0; i < labels.size() && i < 5; ++i) labels[i]->setText(rep::money(values[i]));
}

namespace {

rep::PlayAnalysisFigures printFigures(const Row& row) {
    return rep::PlayAnalysisFigures::of(row.number("bru"), row.number("brut"), row.number("pre"), row.number("pre_ter"),
                                        row.number("util"));
}
QVariant printValue(const Decimal& x) { return QVariant::fromValue(x); }

}  // namespace

void buildReport(report::Report& r, rep::PrintHeader session, const QString& mask, const PrintSpec& spec) {
    auto& h = session;
    h.title = spec.title;
    h.from = spec.from;
    h.to = spec.to;
    h.filters = {{QStringLiteral("Receptor:"), spec.receiver},
                 {QStringLiteral("Tipo Consulta:"), spec.viewCaption},
                 {QStringLiteral("Tipo Loteria:"), spec.classCaption},
                 {QStringLiteral("Loteria:"), spec.lottery}};
    // Ten figures do not fit the portrait page: amounts of 24 mm, shares of 14.
    r.page = {report::Paper::Letter, report::Orientation::Landscape, 10, 10, 10, 10};
    rep::addPrintHeader(r, h);
    const double xs[] = {0, 20, 52, 76, 90, 114, 128, 152, 166, 190, 204, 228};
    const double ws[] = {19, 31, 24, 14, 24, 14, 24, 14, 24, 14, 24, 14};
    const QString heads[] = {spec.head1,
                             spec.head2,
                             QStringLiteral("VtasTri."),
                             QStringLiteral("%V.Tri."),
                             QStringLiteral("VtasTer."),
                             QStringLiteral("%V.Ter."),
                             QStringLiteral("Premi.Tri"),
                             QStringLiteral("%P.Tri"),
                             QStringLiteral("Premi.Ter"),
                             QStringLiteral("%P.Tri"),
                             QStringLiteral("Utilidad"),
                             QStringLiteral("%Utili.")};
    auto& ch = r.columnHeader(6);
    for (int i = 0; i < 12; ++i) {
        auto& l = ch.label(xs[i], 0, ws[i] - 1, heads[i]).bold();
        if (i >= 2) l.right();
    }
    auto& dt = r.detail(5);
    dt.field(xs[0], 0, ws[0] - 1, spec.key1).maxChars(10);
    dt.field(xs[1], 0, ws[1] - 1, spec.key2).maxChars(12);
    using Fn = std::function<QVariant(const Row&)>;
    // The shares come from the same figures as the grid's: a row without sales, without triples or
    // without terminal sales shows 0 in the share that would divide by it.
    const Fn cells[] = {
        [](const Row& row) { return printValue(printFigures(row).triples); },
        [](const Row& row) { return QVariant(printFigures(row).shareTriples); },
        [](const Row& row) { return printValue(printFigures(row).terminals); },
        [](const Row& row) { return QVariant(printFigures(row).shareTerminals); },
        [](const Row& row) { return printValue(printFigures(row).prizesTriples); },
        [](const Row& row) { return QVariant(printFigures(row).prizeShareTriples); },
        [](const Row& row) { return printValue(printFigures(row).prizesTerminals); },
        [](const Row& row) { return QVariant(printFigures(row).prizeShareTerminals); },
    };
    for (int i = 0; i < 8; ++i) dt.computed(xs[i + 2], 0, ws[i + 2] - 1, cells[i]).mask(mask).right();
    // The profit as read (with the money's separators), and its share unrounded.
    dt.computed(xs[10], 0, ws[10] - 1, [](const Row& row) { return QVariant(row.text("util")); }).mask(mask).right();
    dt.computed(xs[11], 0, ws[11] - 1, [](const Row& row) {
          return QVariant(QString::number(printFigures(row).profitShare));
      }).right();
    // The totals add the unrounded differences.
    auto& s = r.summary(6);
    s.label(xs[0], 0, 30, QStringLiteral("Totales:")).bold();
    const Fn sums[] = {[](const Row& row) { return printValue(row.number("bru") - row.number("brut")); },
                       [](const Row& row) { return printValue(row.number("brut")); },
                       [](const Row& row) { return printValue(row.number("pre") - row.number("pre_ter")); },
                       [](const Row& row) { return printValue(row.number("pre_ter")); },
                       [](const Row& row) { return printValue(row.number("util")); }};
    const double sx[] = {xs[2], xs[4], xs[6], xs[8], xs[10]};
    for (int i = 0; i < 5; ++i) s.sum(sx[i], 0, 23, sums[i]).mask(mask).right();
}

void exportGrid(ui::Grid& grid, const TfrmData& d, const QString& title) {
    xl::ExportOptions o;
    o.title = title;
    o.businessDate = d.SDate();
    o.textRanges = {QStringLiteral("A2:B")};
    o.clean = xl::cleanCambio4;
    xl::ExportToExcel(grid, o);
}

bool monthsAllowed(const TfrmData& d) { return d.dias.isValid() && d.dias >= QDate(1900, 12, 30); }

}  // namespace gvb::sales::play
