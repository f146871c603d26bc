#include "sales/AnaJuga.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/KeyFilter.h"
#include "reports/Figures.h"
#include "reports/ReportForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <stdexcept>

using gvb::ui::ColumnKind;

TfrmAnaJuga* frmAnaJuga = nullptr;

const TfrmAnaJuga::Source TfrmAnaJuga::kTickets{QStringLiteral("tickets"), QStringLiteral("monto_total")};
const TfrmAnaJuga::Source TfrmAnaJuga::kPlays{QStringLiteral("historico_ren_tickets"), QStringLiteral("monto")};

namespace {

const QString kAnaJugaNumbers = QStringLiteral("Por favor introduzca numeros");
const QString kAnaJugaGreater = QStringLiteral("Este monto DEBE ser MAYOR que el Anterior..");
const QString kAnaJugaFirstZero = QStringLiteral("El Monto Inicial no debe ser 0");

// A threshold's value: its text as a whole amount, nothing when it is not one (a pasted text).
std::optional<qint64> anaJugaValue(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,15}$"));
    if (!whole.match(text).hasMatch()) return std::nullopt;
    return text.toLongLong();
}

}  // namespace

TfrmAnaJuga::TfrmAnaJuga(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAnaJuga"));
    setCaption(QStringLiteral(".:: Analisis Porcentual de Jugada ::."));
    resize(900, 720);

    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Fecha :"), this));
    top->addWidget(fecha);
    top->addStretch();

    tickets_.source = &kTickets;
    plays_.source = &kPlays;
    QWidget* upper = makeHalf(tickets_, QStringLiteral("T"), QStringLiteral("Tickets"), QStringLiteral("% Tick."),
                              QStringLiteral("BitBtn2"));
    QWidget* lower = makeHalf(plays_, QStringLiteral("J"), QStringLiteral("Jugadas"), QStringLiteral("% Juga."),
                              QStringLiteral("BitBtn3"));
    TE1 = tickets_.edits[0], TE2 = tickets_.edits[1], TE3 = tickets_.edits[2], TE4 = tickets_.edits[3];
    TE5 = tickets_.edits[4], TE6 = tickets_.edits[5], TE7 = tickets_.edits[6], TE8 = tickets_.edits[7];
    TL1 = tickets_.labels[0], TL2 = tickets_.labels[1], TL3 = tickets_.labels[2];
    TL4 = tickets_.labels[3], TL5 = tickets_.labels[4], TL6 = tickets_.labels[5];
    TBoton = tickets_.button, Tabla = tickets_.grid;
    BitBtn2 = findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    xxc = named(tickets_.count, QStringLiteral("xxc"));
    xxm = named(tickets_.amount, QStringLiteral("xxm"));
    JE1 = plays_.edits[0], JE2 = plays_.edits[1], JE3 = plays_.edits[2], JE4 = plays_.edits[3];
    JE5 = plays_.edits[4], JE6 = plays_.edits[5], JE7 = plays_.edits[6], JE8 = plays_.edits[7];
    JL1 = plays_.labels[0], JL2 = plays_.labels[1], JL3 = plays_.labels[2];
    JL4 = plays_.labels[3], JL5 = plays_.labels[4], JL6 = plays_.labels[5];
    TBoton2 = plays_.button, Tabla2 = plays_.grid;
    BitBtn3 = findChild<QPushButton*>(QStringLiteral("BitBtn3"));
    jjc = named(plays_.count, QStringLiteral("jjc"));
    jjm = named(plays_.amount, QStringLiteral("jjm"));
    TBoton->setObjectName(QStringLiteral("TBoton"));
    TBoton2->setObjectName(QStringLiteral("TBoton2"));
    Tabla->setObjectName(QStringLiteral("Tabla"));
    Tabla2->setObjectName(QStringLiteral("Tabla2"));

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(upper, 1);
    outer->addWidget(lower, 1);
    outer->addLayout(buttons.layout());

    on(TBoton, &QPushButton::clicked, [this] { TBotonClick(); });
    on(TBoton2, &QPushButton::clicked, [this] { TBoton2Click(); });
    on(BitBtn2, &QPushButton::clicked, [this] { BitBtn1Click(); });
    on(BitBtn3, &QPushButton::clicked, [this] { BitBtn1Click(); });
    on(fecha, &QDateEdit::dateChanged, [this] { fechaChange(); });
}

TfrmAnaJuga::~TfrmAnaJuga() {
    if (frmAnaJuga == this) frmAnaJuga = nullptr;
}

QWidget* TfrmAnaJuga::makeHalf(Half& h, const QString& prefix, const QString& countHeader, const QString& shareHeader,
                               const QString& clearName) {
    using gvb::ui::named;
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout;
    // Whole amounts only: digits, Backspace and Enter.
    const QString allowed = gvb::ui::KeyFilter::withControl(gvb::ui::KeyFilter::digits());
    for (int i = 0; i < 8; ++i) {
        auto* e = named(new QLineEdit(box), prefix + QStringLiteral("E") + QString::number(i + 1));
        gvb::ui::KeyFilter::install(e, allowed, gvb::ui::KeyFilter::DropMessage, kAnaJugaNumbers);
        h.edits[std::size_t(i)] = e;
    }
    for (int i = 0; i < 6; ++i)
        h.labels[std::size_t(i)] = named(new QLabel(box), prefix + QStringLiteral("L") + QString::number(i + 1));
    grid->addWidget(new QLabel(QStringLiteral("Menor a  :"), box), 0, 0);
    grid->addWidget(h.edits[0], 0, 3);
    for (int i = 1; i <= 6; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("Entre "), box), i, 0);
        grid->addWidget(h.labels[std::size_t(i - 1)], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("Y"), box), i, 2);
        grid->addWidget(h.edits[std::size_t(i)], i, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("Mayor a  :"), box), 7, 0);
    grid->addWidget(h.edits[7], 7, 3);
    h.button = new QPushButton(QStringLiteral("Procesar"), box);
    h.button->setAutoDefault(false);
    auto* clearButton = named(new QPushButton(QStringLiteral("Limpiar"), box), clearName);
    clearButton->setAutoDefault(false);
    grid->addWidget(h.button, 8, 0, 1, 2);
    grid->addWidget(clearButton, 8, 2, 1, 2);

    h.grid = new gvb::ui::Grid(box);
    h.grid->SetColumns({{"titu", "Cantidad", ColumnKind::Text, 160},
                        {"cuantos", countHeader, ColumnKind::Number, 80, "#,##0"},
                        {"pcuantos", shareHeader, ColumnKind::Integer, 60},
                        {"monto", "Montos", ColumnKind::Money, 100, "#,##0"},
                        {"pmonto", "% en Bs.", ColumnKind::Number, 70, "#,##0"},
                        {"promedio", "Promedio", ColumnKind::Money, 90, "#,##0"}});
    h.grid->setRowSelect(true);
    h.count = new QLabel(box);
    h.amount = new QLabel(box);
    auto* sums = new QHBoxLayout;
    sums->addStretch();
    sums->addWidget(h.count);
    sums->addWidget(h.amount);
    auto* right = new QVBoxLayout;
    right->addWidget(h.grid, 1);
    right->addLayout(sums);
    auto* row = new QHBoxLayout(box);
    row->addLayout(grid);
    row->addLayout(right, 1);

    for (int i = 0; i < 7; ++i)
        on(h.edits[std::size_t(i)], &QLineEdit::returnPressed, [this, &h, i] { enter(h, i); });
    return box;
}

void TfrmAnaJuga::FormShow() {
    fecha->setDate(data().SDate());
    Limpiar();
    Limpiar2();
}

void TfrmAnaJuga::fechaChange() {
    Limpiar();
    Limpiar2();
}

void TfrmAnaJuga::clear(Half& h) {
    for (QLineEdit* e : h.edits) e->setText(QStringLiteral("0"));
    for (QLabel* l : h.labels) l->setText(QStringLiteral("0"));
    for (std::size_t i = 1; i < h.edits.size(); ++i) h.edits[i]->setEnabled(false);
    h.edits[0]->setEnabled(true);
    h.grid->ClearRows();
    h.count->clear();
    h.amount->clear();
}

void TfrmAnaJuga::Limpiar() { clear(tickets_); }
void TfrmAnaJuga::Limpiar2() { clear(plays_); }

void TfrmAnaJuga::enter(Half& h, int i) {
    const auto value = anaJugaValue(h.edits[std::size_t(i)]->text());
    if (!value) {
        ShowMessage(kAnaJugaNumbers);
        return;
    }
    if (i > 0 && *value <= anaJugaValue(h.labels[std::size_t(i - 1)]->text()).value_or(0)) {
        ShowMessage(kAnaJugaGreater);
        return;
    }
    // The limit shows as the number it is ("010" typed after the field's 0 shows 10).
    h.edits[std::size_t(i)]->setText(QString::number(*value));
    if (i < 6) {
        QLineEdit* next = h.edits[std::size_t(i + 1)];
        next->setEnabled(true);
        next->setFocus();
        next->selectAll();   // typing replaces the field's 0
        h.labels[std::size_t(i)]->setText(h.edits[std::size_t(i)]->text());
        return;
    }
    h.button->setFocus();
    h.edits[7]->setText(h.edits[6]->text());
}

QString TfrmAnaJuga::scopeCondition(const TfrmData& d) {
    if (!gvb::scope::isSubBankConsole(d)) return {};
    return QStringLiteral(" and esmiag(cod_agencia,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
}

QString TfrmAnaJuga::rangesStatement(const TfrmData& d, const Source& s, const QDate& day,
                                     const std::array<QString, 8>& t, QString& last, const QString& scope) {
    const QString columns = QStringLiteral("count(*) as cuantos,sum(") + s.column + QStringLiteral(") monto,avg(") +
                            s.column + QStringLiteral(") as promedio");
    const QString where = QStringLiteral(" where fecha=") + d.Q(day) + QStringLiteral(" and anulado=") + d.Q("N") + scope;
    auto value = [](const QString& text) { return anaJugaValue(text).value_or(0); };
    QString sql;
    QString used = t[0];
    if (value(t[0]) > 0)
        sql = QStringLiteral("select ") + d.Q(QStringLiteral("Menor a ") + t[0]) + QStringLiteral(" as titu, ") + columns +
              QStringLiteral(" from ") + s.table + where + QStringLiteral(" and ") + s.column + QStringLiteral("<=") +
              d.Q(t[0]);
    for (std::size_t i = 1; i <= 6; ++i) {
        if (value(t[i]) <= 0) continue;
        sql += QStringLiteral(" union select ") + d.Q(QStringLiteral("Entre ") + t[i - 1] + QStringLiteral(" Y ") + t[i]) +
               QStringLiteral(" as titu,") + columns + QStringLiteral(" from ") + s.table + where + QStringLiteral(" and ") +
               s.column + QStringLiteral(" >") + d.Q(t[i - 1]) + QStringLiteral(" and ") + s.column +
               QStringLiteral(" <=") + d.Q(t[i]);
        used = t[i];
    }
    // "Mayor a" is always the last limit used, so the ranges never overlap.
    last = used;
    sql += QStringLiteral(" union select ") + d.Q(QStringLiteral("Mayor a ") + last) + QStringLiteral(" as titu,") +
           columns + QStringLiteral(" from ") + s.table + where + QStringLiteral(" and ") + s.column +
           QStringLiteral(" >") + d.Q(last);
    return sql;
}

QString TfrmAnaJuga::totalsStatement(const TfrmData& d, const Source& s, const QDate& day, const QString& scope) {
    return QStringLiteral("select count(*) as cuantos_to,sum(") + s.column + QStringLiteral(") as monto_to from ") +
           s.table + QStringLiteral(" where fecha=") + d.Q(day) + QStringLiteral(" and anulado=") + d.Q("N") + scope;
}

void TfrmAnaJuga::TBotonClick() { analyse(tickets_); }
void TfrmAnaJuga::TBoton2Click() { analyse(plays_); }

void TfrmAnaJuga::analyse(Half& h) {
    TfrmData& d = data();
    h.count->clear();
    h.amount->clear();
    h.grid->ClearRows();
    std::array<QString, 8> t;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A pasted text that is no whole amount never reaches the statement.
        const auto value = anaJugaValue(h.edits[i]->text());
        if (!value) {
            ShowMessage(kAnaJugaNumbers);
            return;
        }
        t[i] = QString::number(*value);
        h.edits[i]->setText(t[i]);
    }
    if (anaJugaValue(t[0]).value_or(0) == 0) {
        ShowMessage(kAnaJugaFirstZero);
        return;
    }
    const QDate day = fecha->Date();
    const QString scope = scopeCondition(d);
    QString last;
    const QString sql = rangesStatement(d, *h.source, day, t, last, scope);
    h.edits[7]->setText(last);

    const gvb::Outcome r = gvb::selectLong(*this, d, d.Query, sql);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    if (q.IsEmpty()) {
        q.Close();
        ShowMessage(gvb::rep::kNoExistenDatos);
        return;
    }
    const gvb::Outcome tr = d.select(gvb::Retry::Read, d.Query2, totalsStatement(d, *h.source, day, scope));
    if (!tr) {
        q.Close();
        gvb::showFailure(tr);
        return;
    }
    const qint64 countAll = tr.value(QStringLiteral("cuantos_to")).toLongLong();
    const gvb::Decimal amountAll = tr.query()->FieldByName(QStringLiteral("monto_to")).AsDecimal();
    tr.query()->Close();
    if (countAll == 0) {
        q.Close();
        ShowMessage(gvb::rep::kNoExistenDatos);
        return;
    }
    // Shares and running totals are whole numbers, a half going to the even neighbour. A range
    // without rows has no sum and no average: it shows 0.
    gvb::Decimal count, amount;
    gvb::fillGrid(*h.grid, q, [&](int row) {
        const qint64 n = q.FieldByName(QStringLiteral("cuantos")).AsString().toLongLong();
        const gvb::Decimal m = q.FieldByName(QStringLiteral("monto")).AsDecimal();
        h.grid->Cells(QStringLiteral("titu"), row) = q.FieldByName(QStringLiteral("titu")).AsString().toUpper();
        h.grid->Cells(QStringLiteral("cuantos"), row) = double(n);
        h.grid->Cells(QStringLiteral("pcuantos"), row) =
            qint64(gvb::rep::roundHalfEven(double(n) * 100.0 / double(countAll)));
        h.grid->Cells(QStringLiteral("monto"), row) = m;
        h.grid->Cells(QStringLiteral("pmonto"), row) =
            amountAll.isZero() ? 0.0 : gvb::rep::roundHalfEven(m.toDouble() * 100.0 / amountAll.toDouble());
        h.grid->Cells(QStringLiteral("promedio"), row) = q.FieldByName(QStringLiteral("promedio")).AsDecimal();
        count = gvb::rep::roundHalfEven(count + gvb::Decimal::fromInt(n));
        amount = gvb::rep::roundHalfEven(amount + m);
        h.count->setText(gvb::rep::count(std::llround(count.toDouble())));
        h.amount->setText(gvb::rep::money(amount));
    });
}
