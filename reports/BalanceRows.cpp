#include "reports/BalanceRows.h"

#include "reports/ReportForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gvb::rep {

using ui::ColumnKind;

namespace {
const QColor kRedCell(255, 0, 0);
const std::array<QString, 8> kHeadings{QStringLiteral("Pendiente"), QStringLiteral("V.Brutas"),  QStringLiteral("Porcentaje"),
                                       QStringLiteral("Premios"),   QStringLiteral("Util. Dia"), QStringLiteral("Ajustes"),
                                       QStringLiteral("Pagos"),     QStringLiteral("Saldo")};
}  // namespace

bool redWhenNegative(const QString& amount) {
    return amount == u"pendiente" || amount == u"util_dia" || amount == u"ajustes" || amount == u"pagos" ||
           amount == u"saldo";
}

std::vector<ui::GridColumn> balanceColumns(std::vector<ui::GridColumn> leading, const std::vector<ui::GridColumn>& trailing) {
    for (std::size_t i = 0; i < kBalanceAmounts.size(); ++i)
        leading.push_back({kBalanceAmounts[i], kHeadings[i], ColumnKind::Money, 95});
    leading.insert(leading.end(), trailing.begin(), trailing.end());
    return leading;
}

BalanceTotals::BalanceTotals(QWidget* parent, bool pendingAndBalance)
    : QWidget(parent), pendingAndBalance_(pendingAndBalance) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto make = [&](const char* name) {
        auto* l = ui::named(new QLabel(this), QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(80);
        return l;
    };
    xpe = make("xpe");
    xb = make("xb");
    xn = make("xn");
    xpr = make("xpr");
    xu = make("xu");
    xa = make("xa");
    xpg = make("xpg");
    xs = make("xs");
    xa_p = make("xa_p");
    xp_p = make("xp_p");
    xa_n = make("xa_n");
    xp_n = make("xp_n");
    xpe->setVisible(pendingAndBalance);
    xs->setVisible(pendingAndBalance);
    for (const char* text : {"Totales :", "POSITIVOS..: ", "NEGATIVOS..:"})
        captions_.push_back(new QLabel(QString::fromLatin1(text), this));
    grid->addWidget(captions_[0], 0, 0);
    int col = 1;
    for (QLabel* l : {xpe, xb, xn, xpr, xu, xa, xpg, xs}) grid->addWidget(l, 0, col++);
    grid->addWidget(captions_[1], 1, 5);
    grid->addWidget(xa_p, 1, 6);
    grid->addWidget(xp_p, 1, 7);
    grid->addWidget(captions_[2], 2, 5);
    grid->addWidget(xa_n, 2, 6);
    grid->addWidget(xp_n, 2, 7);
}

void BalanceTotals::placeUnder(ui::Grid& grid) {
    delete layout();   // the labels stay, in new places
    auto* under = new ui::ColumnTotals(&grid, this);
    const std::array<QLabel*, 8> labels{xpe, xb, xn, xpr, xu, xa, xpg, xs};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!pendingAndBalance_ && (labels[i] == xpe || labels[i] == xs)) continue;   // never shown
        labels[i]->setMinimumWidth(0);
        under->place(0, kBalanceAmounts[i], labels[i]);
    }
    for (QLabel* l : {xa_p, xp_p, xa_n, xp_n}) l->setMinimumWidth(0);
    under->place(1, QStringLiteral("ajustes"), xa_p);
    under->place(1, QStringLiteral("pagos"), xp_p);
    under->place(2, QStringLiteral("ajustes"), xa_n);
    under->place(2, QStringLiteral("pagos"), xp_n);
    for (int line = 0; line < 3; ++line) under->caption(line, captions_[line]);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(under);
}

void BalanceTotals::clear() {
    sums_.fill(Decimal());
    adjustmentsAbove = adjustmentsOther = paymentsAbove = paymentsOther = Decimal();
    for (QLabel* l : {xpe, xb, xn, xpr, xu, xa, xpg, xs, xa_p, xp_p, xa_n, xp_n}) l->clear();
}

void BalanceTotals::add(ui::Grid& grid, int row) {
    for (std::size_t i = 0; i < kBalanceAmounts.size(); ++i) {
        const QString& name = kBalanceAmounts[i];
        auto cell = grid.Cells(name, row);
        const Decimal v = cell.AsDecimal();
        sums_[i] += v;
        if (redWhenNegative(name) && v.isNegative()) cell.setColor(kRedCell);
    }
    const Decimal aju = grid.Cells(QStringLiteral("ajustes"), row).AsDecimal();
    const Decimal pag = grid.Cells(QStringLiteral("pagos"), row).AsDecimal();
    (aju > Decimal() ? adjustmentsAbove : adjustmentsOther) += aju;
    (pag > Decimal() ? paymentsAbove : paymentsOther) += pag;
}

const Decimal& BalanceTotals::sum(const QString& amount) const {
    for (std::size_t i = 0; i < kBalanceAmounts.size(); ++i)
        if (kBalanceAmounts[i] == amount) return sums_[i];
    throw std::out_of_range("no such amount");
}

void BalanceTotals::show(const QString& pendingText) {
    const std::array<QLabel*, 8> labels{xpe, xb, xn, xpr, xu, xa, xpg, xs};
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->setText(money(sums_[i]));
    if (!pendingAndBalance_) {
        xpe->clear();
        xs->clear();
    } else if (!pendingText.isNull()) {
        xpe->setText(pendingText);
        xs->setText(pendingText);
    }
    xa_p->setText(money(adjustmentsAbove));
    xp_p->setText(money(paymentsAbove));
    xa_n->setText(money(adjustmentsOther));
    xp_n->setText(money(paymentsOther));
}

void addBalancePrintHeader(report::Band& ph, const BalancePrintHeader& h) {
    ph.label(0, 0, 100, h.title).bold().size(12);
    ph.label(0, 6, 100, h.bank).bold();
    ph.label(120, 0, 30, QStringLiteral("Fecha de emisión:"));
    ph.label(150, 0, 25, h.issued);
    ph.label(120, 5, 30, QStringLiteral("Hora.:"));
    ph.label(150, 5, 25, h.time);
    ph.pageNumber(120, 10, 50, QStringLiteral("Pagina : %1"));
    ph.label(120, 15, 20, QStringLiteral("Usuario :"));
    ph.label(140, 15, 40, h.user);
    if (!h.receiver.isEmpty()) {
        ph.label(0, 12, 20, QStringLiteral("Receptor:"));
        ph.label(20, 12, 90, h.receiver);
    }
    ph.label(0, 18, 15, QStringLiteral("Desde :"));
    ph.label(15, 18, 25, h.from);
    ph.label(45, 18, 15, QStringLiteral("Hasta:"));
    ph.label(60, 18, 25, h.to);
}

report::ColorFn redBelowZero(const QString& column) {
    return [column](const report::Row& row) -> std::optional<report::Rgb> {
        return row.number(column).isNegative() ? report::kRed : report::kBlack;
    };
}

void addSignSplit(report::Band& s, double y, double xAjustes, double xPagos, double w, const QString& money,
                  bool negativesRed) {
    auto part = [](const QString& column, bool below) {
        return [column, below](const report::Row& row) -> QVariant {
            const Decimal v = row.number(column);
            return v.isNegative() == below ? QVariant::fromValue(v) : QVariant();
        };
    };
    const report::Rgb ink = negativesRed ? report::kRed : report::kBlack;
    s.label(0, y, 30, QStringLiteral("Positivos :")).bold();
    s.sum(xAjustes, y, w, part(QStringLiteral("ajustes"), false)).mask(money).right();
    s.sum(xPagos, y, w, part(QStringLiteral("pagos"), false)).mask(money).right();
    s.label(0, y + 5, 30, QStringLiteral("Negativos :")).bold().color(ink);
    s.sum(xAjustes, y + 5, w, part(QStringLiteral("ajustes"), true)).mask(money).right().color(ink);
    s.sum(xPagos, y + 5, w, part(QStringLiteral("pagos"), true)).mask(money).right().color(ink);
}

void stackBalanceForm(QWidget* form, QLayout* head, QWidget* grid, QWidget* totals, QLayout* buttons) {
    if (auto* g = qobject_cast<ui::Grid*>(grid))
        if (auto* t = qobject_cast<BalanceTotals*>(totals)) t->placeUnder(*g);
    auto* outer = new QVBoxLayout(form);
    outer->addLayout(head);
    outer->addWidget(grid, 1);
    outer->addWidget(totals);
    outer->addLayout(buttons);
}

}  // namespace gvb::rep
