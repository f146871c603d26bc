#include "sales/Apormeses.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "sales/PlayAnalysis.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmApormeses* frmApormeses = nullptr;
TfrmApordias* frmApordias = nullptr;

namespace {
constexpr int kApormesesPrimerAno = 2021;
const QColor kApormesesOliva(0x80, 0x80, 0x00);      // agencies
const QColor kApormesesAzul(0x00, 0x66, 0xCC);   // sub-banks
}  // namespace

namespace gvb::sales {

PeriodAnalysisForm::PeriodAnalysisForm(QWidget* parent, const QString& periodColumn, const QString& periodHeader,
                                       const QString& mask)
    : ReportForm(parent), periodColumn_(periodColumn) {
    resize(980, 480);
    auto label = [this](const char* name) { return gvb::ui::named(new QLabel(this), QString::fromLatin1(name)); };
    tipo = label("tipo");
    tipo->hide();
    codigo = label("codigo");
    nombre = label("nombre");
    franjaArriba = gvb::ui::named(new QFrame(this), QStringLiteral("franjaArriba"));
    franjaAbajo = gvb::ui::named(new QFrame(this), QStringLiteral("franjaAbajo"));
    for (QFrame* p : {franjaArriba, franjaAbajo}) {
        p->setAutoFillBackground(true);
        p->setMinimumHeight(6);
    }
    Tabla = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    std::vector<gvb::ui::GridColumn> columns{{periodColumn, periodHeader, ColumnKind::Integer, 50}};
    for (auto& c : play::figureColumns(mask, QString())) columns.push_back(c);
    Tabla->SetColumns(columns);
    x1 = label("x1");
    x2 = label("x2");
    x3 = label("x3");
    x4 = label("x4");
    x5 = label("x5");
    for (QLabel* x : {x1, x2, x3, x4, x5}) x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void PeriodAnalysisForm::layOut(QLayout* header) {
    auto* box = new QVBoxLayout(this);
    box->addWidget(franjaArriba);
    box->addLayout(header);
    box->addWidget(Tabla, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    for (QLabel* x : {x1, x2, x3, x4, x5}) foot->addWidget(x, 1);
    box->addLayout(foot);
    box->addWidget(franjaAbajo);
}

void PeriodAnalysisForm::setKind(const QString& kind) {
    tipo->setText(kind);
    const QColor c = kind == QStringLiteral("A") ? kApormesesOliva : kApormesesAzul;
    for (QFrame* p : {franjaArriba, franjaAbajo}) {
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, c);
        p->setPalette(pal);
    }
}

void PeriodAnalysisForm::Limpiar() {
    Tabla->ClearRows();
    for (QLabel* x : {x1, x2, x3, x4, x5}) x->clear();
    sums_.clear();
}

std::optional<QString> PeriodAnalysisForm::scope() {
    TfrmData& d = data();
    if (input_.kind != QStringLiteral("A") || !gvb::scope::isSubBankConsole(d)) return QString();
    return play::subTreeCondition(d, d.BDBANCA);
}

void PeriodAnalysisForm::fill(const QString& statement, const QString& period) {
    Limpiar();
    if (statement.isEmpty()) return;
    TfrmData& d = data();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement), gvb::rep::kNoExistenDatos);
    if (!q) return;
    const std::vector<QLabel*> labels{x1, x2, x3, x4, x5};
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        Tabla->Cells(periodColumn_, row) = q->FieldByName(period).AsInteger();
        play::addFigures(*Tabla, row, *q, sums_, labels);
    });
}

}  // namespace gvb::sales

// ---- months ----------------------------------------------------------------------------------------

TfrmApormeses::TfrmApormeses(QWidget* parent) : PeriodAnalysisForm(parent, QStringLiteral("mes"), QStringLiteral("Mes"), QStringLiteral("#,##0")) {
    setCaption(QStringLiteral(".:: Analisis Rentabilidad  x Meses - Receptores  ::."));
    selector = gvb::ui::named(new QLabel(this), QStringLiteral("selector"));
    validar = gvb::ui::named(new QLabel(this), QStringLiteral("validar"));
    selector->hide();
    validar->hide();
    ano = gvb::ui::named(new QSpinBox(this), QStringLiteral("ano"));
    // The business year is known once signed in, when the form factory makes this form.
    const int year = data().SAno > 0 ? data().SAno : QDate::currentDate().year();
    ano->setRange(kApormesesPrimerAno, std::max(kApormesesPrimerAno, year));
    ano->setValue(year);
    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Buscar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    auto* head = new QHBoxLayout;
    head->addWidget(codigo);
    head->addWidget(nombre, 1);
    head->addWidget(new QLabel(QStringLiteral("AÑO:"), this));
    head->addWidget(ano);
    head->addLayout(buttons.layout());
    layOut(head);
    on(ano, &QSpinBox::valueChanged, [this](int) { anoChange(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int, int row) { TablaCellDblClick(row); });
}

TfrmApormeses::~TfrmApormeses() {
    if (frmApormeses == this) frmApormeses = nullptr;
}

void TfrmApormeses::setInput(const gvb::rep::MonthsInput& in) {
    input_ = in;
    selector->setText(in.selector);
    codigo->setText(in.code);
    nombre->setText(in.name);
    validar->setText(in.mode);
    setKind(in.kind);
}

void TfrmApormeses::FormShow() {
    setKind(input_.kind);
    Rellenar();
}

void TfrmApormeses::anoChange() { Limpiar(); }

void TfrmApormeses::cmdAgregarClick() { Rellenar(); }

void TfrmApormeses::Rellenar(const QString&) {
    Limpiar();
    const auto extra = scope();
    if (!extra) return;
    fill(gvb::sales::play::monthsStatement(data(), input_, ano->value(), *extra), QStringLiteral("mes"));
}

void TfrmApormeses::TablaCellDblClick(int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    auto& days = gvb::ui::single<TfrmApordias>();
    days.setInput(input_, ano->value(), static_cast<int>(Tabla->Cells(QStringLiteral("mes"), row).AsInteger()));
    days.ShowModal();
}

// ---- days ------------------------------------------------------------------------------------------

TfrmApordias::TfrmApordias(QWidget* parent) : PeriodAnalysisForm(parent, QStringLiteral("dia"), QStringLiteral("Dia"), QStringLiteral("#,##0.00")) {
    setCaption(QStringLiteral(".:: Analisis Rentabilidad x Dias -  ::."));
    anoTexto = gvb::ui::named(new QLabel(this), QStringLiteral("anoTexto"));
    mesTexto = gvb::ui::named(new QLabel(this), QStringLiteral("mesTexto"));
    auto* head = new QHBoxLayout;
    head->addWidget(codigo);
    head->addWidget(nombre, 1);
    head->addWidget(new QLabel(QStringLiteral("AÑO:"), this));
    head->addWidget(anoTexto);
    head->addWidget(new QLabel(QStringLiteral("MES:"), this));
    head->addWidget(mesTexto);
    layOut(head);
}

TfrmApordias::~TfrmApordias() {
    if (frmApordias == this) frmApordias = nullptr;
}

void TfrmApordias::setInput(const gvb::rep::MonthsInput& in, int year, int month) {
    input_ = in;
    codigo->setText(in.code);
    nombre->setText(in.name);
    anoTexto->setText(QString::number(year));
    mesTexto->setText(QString::number(month));
    setKind(in.kind);
}

void TfrmApordias::FormShow() {
    setKind(input_.kind);
    Rellenar();
}

void TfrmApordias::Rellenar(const QString&) {
    Limpiar();
    const auto extra = scope();
    if (!extra) return;
    fill(gvb::sales::play::daysStatement(data(), input_, anoTexto->text().toInt(), mesTexto->text().toInt(), *extra),
         QStringLiteral("dia"));
}
