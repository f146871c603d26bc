#include "sales/Apormeses2.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/GridFill.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "sales/Apordias2.h"
#include "sales/SalesHistory.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmApormeses2* frmApormeses2 = nullptr;

namespace {
constexpr int kApormesesFirstYear = 2021;
}

namespace gvb::sales {

BalanceForm::BalanceForm(QWidget* parent, const QString& periodHeader, const QString& mask) : ReportForm(parent) {
    resize(760, 460);
    auto label = [this](const char* name) { return gvb::ui::named(new QLabel(this), QString::fromLatin1(name)); };
    codigo = label("codigo");
    nombre = label("nombre");
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({{"Meses", periodHeader, ColumnKind::Integer, 60},
                       {"brutas", "Brutas", ColumnKind::Money, 100, mask},
                       {"netas", "Comision", ColumnKind::Money, 100, mask},
                       {"premios", "Premios", ColumnKind::Money, 100, mask},
                       {"utilidad", "Utilidad", ColumnKind::Money, 100, mask},
                       {"gyp", "G.Banca", ColumnKind::Money, 100, mask},
                       {"gr", "G.Recepto", ColumnKind::Money, 100, mask}});
    foot_ = salesTotalsRow({&xb, &xn, &xp, &xu, &xg, &xgr});
}

void BalanceForm::layOut(QLayout* header, QWidget* extra) {
    auto* box = new QVBoxLayout(this);
    box->addLayout(header);
    box->addWidget(Tabla, 1);
    box->addLayout(foot_);
    if (extra) box->addWidget(extra);
}

void BalanceForm::Limpiar() {
    Tabla->ClearRows();
    for (QLabel* x : {xb, xn, xp, xu, xg, xgr}) x->clear();
    sums_.clear();
}

std::optional<QString> BalanceForm::statement(const TfrmData& d, const QString& tableLabel, const QString& code,
                                              const QString& period, const QString& alias, const QString& from,
                                              const QString& to) {
    const std::optional<QString> table = historyTable(tableLabel);
    if (!table) return std::nullopt;
    return QStringLiteral("SELECT ") + period + QStringLiteral("(fecha) as ") + alias +
           QStringLiteral(",sum(brutas) as brutas,sum(netas)as netas,sum(premios) as premios, sum(utilidad) as gan") +
           QStringLiteral(" from ") + *table + QStringLiteral(" where fecha between ") + d.Q(from) +
           QStringLiteral(" and ") + d.Q(to) + QStringLiteral(" and cod_agencia=") + d.Q(code) + userLotteriesCondition(d) +
           QStringLiteral(" group by ") + alias;
}

void BalanceForm::fill(const QString& tableLabel, const QString& period, const QString& alias, const QString& from,
                       const QString& to) {
    Limpiar();
    TfrmData& d = data();
    const std::optional<QString> sql = statement(d, tableLabel, codigo->text(), period, alias, from, to);
    if (!sql) return;   // only the two history tables are ever read
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, *sql), gvb::rep::kNoExistenDatos);
    if (!q) return;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        const auto f = gvb::rep::SalesFigures::of(
            q->FieldByName(QStringLiteral("brutas")).AsDecimal(), q->FieldByName(QStringLiteral("netas")).AsDecimal(),
            q->FieldByName(QStringLiteral("premios")).AsDecimal(), q->FieldByName(QStringLiteral("gan")).AsDecimal());
        Tabla->Cells(QStringLiteral("Meses"), row) = q->FieldByName(alias).AsInteger();
        Tabla->Cells(QStringLiteral("brutas"), row) = f.brutas;
        Tabla->Cells(QStringLiteral("netas"), row) = f.comision;
        Tabla->Cells(QStringLiteral("premios"), row) = f.premios;
        Tabla->Cells(QStringLiteral("utilidad"), row) = f.utilidad;
        Tabla->Cells(QStringLiteral("gyp"), row) = f.gBanca;
        Tabla->Cells(QStringLiteral("gr"), row) = f.gReceptor;
        sums_.add(f);
        xb->setText(gvb::rep::money(sums_.brutas()));
        xn->setText(gvb::rep::money(sums_.comision()));
        xp->setText(gvb::rep::money(sums_.premios()));
        xu->setText(gvb::rep::money(sums_.utilidad()));
        xg->setText(gvb::rep::money(sums_.gBanca()));
        xgr->setText(gvb::rep::money(sums_.gReceptor()));
    });
    q->Close();
}

}  // namespace gvb::sales

TfrmApormeses2::TfrmApormeses2(QWidget* parent) : BalanceForm(parent, QStringLiteral("Meses"), QStringLiteral("#,##0")) {
    setCaption(QStringLiteral(".:: Cuadre x Meses ::."));
    tablaHistorico = gvb::ui::named(new QLabel(this), QStringLiteral("tablaHistorico"));
    tablaHistorico->hide();
    ano = gvb::ui::named(new QSpinBox(this), QStringLiteral("ano"));
    // The business year is known once signed in, when the form factory makes this form.
    const int year = data().SAno > 0 ? data().SAno : QDate::currentDate().year();
    ano->setRange(kApormesesFirstYear, std::max(kApormesesFirstYear, year));
    ano->setValue(year);
    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Buscar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    auto* head = new QGridLayout;
    head->addWidget(codigo, 0, 0);
    head->addWidget(nombre, 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("AÑO:"), this), 1, 0);
    head->addWidget(ano, 1, 1);
    head->addLayout(buttons.layout(), 1, 2);
    head->setColumnStretch(3, 1);
    layOut(head);
    on(ano, &QSpinBox::valueChanged, [this](int) { anoChange(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmApormeses2::~TfrmApormeses2() {
    if (frmApormeses2 == this) frmApormeses2 = nullptr;
}

void TfrmApormeses2::FormShow() { Rellenar(); }

void TfrmApormeses2::anoChange() { Limpiar(); }

void TfrmApormeses2::cmdAgregarClick() { Rellenar(); }

void TfrmApormeses2::Rellenar(const QString&) {
    const QString year = QString::number(ano->value());
    fill(tablaHistorico->text(), QStringLiteral("month"), QStringLiteral("mes"), year + QStringLiteral("-01-01"),
         year + QStringLiteral("-12-31"));
}

void TfrmApormeses2::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    auto& days = gvb::ui::single<TfrmApordias2>();
    days.codigo->setText(codigo->text());
    days.nombre->setText(nombre->text());
    days.anoTexto->setText(QString::number(ano->value()));
    days.mesTexto->setText(Tabla->text(QStringLiteral("Meses"), row));
    days.tablaHistorico->setText(tablaHistorico->text());
    days.ShowModal();
}
