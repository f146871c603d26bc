#include "accounts/Conciliation.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/QueryThread.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;
using gvb::ui::named;

namespace gvb::acc::conci {

namespace {

const QString kMonto = QStringLiteral("monto");
const QString kDay = QStringLiteral("dd/MM/yyyy");

// The columns level 1 shows for a grouping: the code, the name and the amount, the code hidden where
// the name stands for it.
struct TypeColumns {
    QString code, name;
    bool codeShown;
};
TypeColumns typeColumns(Grouping g) {
    switch (g) {
    case Grouping::Concept: return {QStringLiteral("tipo_car"), QStringLiteral("tipo"), true};
    case Grouping::PaymentType: return {QStringLiteral("tipo"), QStringLiteral("nombre"), false};
    case Grouping::Account: return {QStringLiteral("cuenta"), QStringLiteral("nom_cuenta"), false};
    }
    return {};
}

QString betweenDates(const TfrmData& d, const QDate& from, const QDate& to) {
    return QStringLiteral("fecha between ") + d.Q(from) + QStringLiteral(" and ") + d.Q(to);
}

// The condition on the bank code that entered the movements: the console's own at a sub-bank console;
// at the head office the chosen sub-bank's, none for "all" where the level offers it.
QString bankFilter(const TfrmData& d, const QString& choice, bool allowsAll) {
    if (gvb::scope::isSubBankConsole(d)) return QStringLiteral(" and banca=") + d.Q(d.BDBANCA);
    const QString code = TfrmData::mino(choice);
    if (allowsAll && code == gvb::scope::kAllItem) return {};
    return QStringLiteral(" and banca=") + d.Q(code);
}

}  // namespace

// ---- level 1 ---------------------------------------------------------------------------------------

ByType::ByType(const TypeLevelSpec& spec, QWidget* parent) : ReportForm(parent), spec_(spec) {
    setObjectName(spec.objectName);
    setCaption(spec.caption);
    makeDates();
    cLoteriar = named(new QComboBox(this), QStringLiteral("cLoteriar"));
    cLoteriar->setMinimumWidth(260);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    top->addWidget(cLoteriar, 1);
    top->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    top->addWidget(fecha);
    top->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    top->addWidget(fecha2);
    outer->addLayout(top);

    const TypeColumns c = typeColumns(spec.grouping);
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    std::vector<gvb::ui::GridColumn> cols;
    if (c.codeShown) cols.push_back({c.code, QStringLiteral("Tipo"), ColumnKind::Text, 70});
    cols.push_back({c.name, c.codeShown ? QStringLiteral("Cargo") : QStringLiteral("Tipo"), ColumnKind::Text, 260});
    cols.push_back({kMonto, QStringLiteral("Monto"), ColumnKind::Money, 120});
    if (!c.codeShown) cols.push_back({c.code, QString(), ColumnKind::Text, 0, {}, false});
    Tabla->SetColumns(cols);
    outer->addWidget(Tabla, 1);

    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    xn = named(new QLabel(this), QStringLiteral("xn"));
    xn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    xn->setMinimumWidth(110);
    foot->addWidget(xn);
    outer->addLayout(foot);
    totals.bind({xn});

    gvb::ui::ButtonRow buttons(this);
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"),
                              [this] { Rellenar(gvb::rep::kList); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());

    on(cLoteriar, &QComboBox::currentIndexChanged, [this](int) { cLoteriarChange(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
}

void ByType::FormShow() {
    TfrmData& d = data();
    Tabla->Columns(kMonto).setFormat(d.formato);
    Limpiar();
    {
        const QSignalBlocker quiet(cLoteriar);
        cLoteriar->clear();
        if (spec_.allItem && !gvb::scope::isSubBankConsole(d)) cLoteriar->addItem(gvb::scope::kAllReceivers);
        const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9, gvb::scope::consoleReceivers(d));
        if (!r) gvb::showFailure(r);
        else gvb::fillCombo(*cLoteriar, *r.query(), {{QStringLiteral("codigo_ban"), QStringLiteral("nombre_ban")}, QStringLiteral("  "), true});
        cLoteriar->setCurrentIndex(0);
    }
    datesToday();
}

void ByType::cLoteriarChange() {
    if (spec_.changeClears) Limpiar();
}

QString ByType::statement(const TfrmData& d, const TypeLevelSpec& spec, const QString& receiver, const QDate& from,
                          const QDate& to) {
    const QString code = TfrmData::mino(receiver);
    const QString where = QStringLiteral(" where ") + betweenDates(d, from, to) + bankFilter(d, receiver, spec.allItem);
    switch (spec.grouping) {
    case Grouping::Concept:
        // Grouped by the concept's name: ids that share a name make one row, carrying one of them.
        return QStringLiteral("select tipo_car,cualajuste(tipo_car,") + d.Q(code) +
               QStringLiteral(") as tipo,sum(monto) as monto from ") + spec.table + where + QStringLiteral(" group by tipo");
    case Grouping::PaymentType:
        return QStringLiteral("select tipo ,sum(monto) as monto from ") + spec.table + where +
               QStringLiteral(" group by tipo");
    case Grouping::Account:
        return QStringLiteral("SELECT cuenta,cual_cuenta_banco(cuenta) nom_cuenta,SUM(monto) monto FROM ") + spec.table +
               where + QStringLiteral(" AND b_niv_rec(cod_agencia)=1 GROUP BY cuenta");
    }
    return {};
}

void ByType::Rellenar(const QString&) {
    TfrmData& d = data();
    if (!datesAllowed(fecha->Date())) return;
    Limpiar();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query,
                                         statement(d, spec_, cLoteriar->currentText(), fecha->Date(), fecha2->Date())),
                         gvb::rep::kNoExistenDatos);
    if (!q) return;
    const TypeColumns c = typeColumns(spec_.grouping);
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        const QString name = q->FieldByName(spec_.grouping == Grouping::PaymentType ? c.code : c.name).AsString();
        if (spec_.grouping == Grouping::Concept) {
            Tabla->Cells(c.code, row) = q->FieldByName(c.code).AsString().toUpper();
            Tabla->Cells(c.name, row) = name.toUpper();
        } else if (spec_.grouping == Grouping::Account && name.trimmed().isEmpty()) {
            // No bank account (cash is entered with account 0): the account reads as its payment type.
            Tabla->Cells(c.name, row) = TfrmData::tipopago(q->FieldByName(c.code).AsString());
        } else {
            Tabla->Cells(c.name, row) = TfrmData::tipopago(name);
        }
        totals.add(0, q->FieldByName(kMonto).AsDecimal());
    });
}

void ByType::TablaCellDblClick(int, int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    auto* next = dynamic_cast<DrillLevel*>(gvb::ui::FormRegistry::instance().get(spec_.next));
    if (!next) return;
    const TypeColumns c = typeColumns(spec_.grouping);
    next->setInput({cLoteriar->currentText(), fecha->Date(), fecha2->Date(), Tabla->text(c.code, row), Tabla->text(c.name, row)});
    next->ShowModal();
}

// ---- levels 2 and 3 --------------------------------------------------------------------------------

LabelledLevel::LabelledLevel(const QString& objectName, const QString& caption, QWidget* parent) : DrillLevel(parent) {
    setObjectName(objectName);
    setCaption(caption);
    merata2 = named(new QLabel(this), QStringLiteral("merata2"));
    fecha = named(new QLabel(this), QStringLiteral("fecha"));
    fecha2 = named(new QLabel(this), QStringLiteral("fecha2"));
    tipo = named(new QLabel(this), QStringLiteral("tipo"));
    tipo->hide();
    tipoNombre = named(new QLabel(this), QStringLiteral("tipoNombre"));
    xb = makeTotal(QStringLiteral("xb"));
    totals.bind({xb});
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
}

QLabel* DrillLevel::makeTotal(const QString& name) {
    auto* l = named(new QLabel(this), name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

QVBoxLayout* DrillLevel::layOutLevel(const QString& placeCaption, QLabel* place, QLabel* from, QLabel* to, QLabel* name,
                                     QLabel* total) {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    if (placeCaption.isEmpty()) {
        top->addWidget(place, 0, 0, 1, 4);
    } else {
        top->addWidget(new QLabel(placeCaption, this), 0, 0);
        top->addWidget(place, 0, 1, 1, 3);
    }
    top->addWidget(new QLabel(QStringLiteral("Desde :"), this), 1, 0);
    top->addWidget(from, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Hasta :"), this), 1, 2);
    top->addWidget(to, 1, 3);
    top->addWidget(name, 2, 0, 1, 4);
    outer->addLayout(top);
    outer->addWidget(Tabla, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    foot->addWidget(total);
    outer->addLayout(foot);
    return outer;
}

void LabelledLevel::layOut() {
    QVBoxLayout* outer = layOutLevel(QString(), merata2, fecha, fecha2, tipoNombre, xb);
    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { Rellenar(gvb::rep::kPrint); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());
}

void LabelledLevel::FormShow() {
    Tabla->Columns(kMonto).setFormat(data().formato);
    merata2->setText(input_.receiver);
    fecha->setText(gvb::rep::shortDate(input_.from));
    fecha2->setText(gvb::rep::shortDate(input_.to));
    tipo->setText(input_.kind);
    tipoNombre->setText(input_.name);
    Rellenar(gvb::rep::kList);
}

void LabelledLevel::fill(const QString& mode, const QString& sql, const QStringList& upper, const QString& title,
                         const QString& place, bool screenTotal, const std::vector<PrintColumn>& columns) {
    TfrmData& d = data();
    Limpiar();
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, sql), gvb::rep::kNoExistenDatos);
    if (!q) return;
    const auto printed = mode == gvb::rep::kPrint ? gvb::report::DataSet::fromResult(q->resultSet()) : gvb::report::DataSet();
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        for (const QString& f : upper) Tabla->Cells(f, row) = q->FieldByName(f).AsString().toUpper();
        totals.add(0, q->FieldByName(kMonto).AsDecimal());
    });
    if (mode != gvb::rep::kPrint) return;
    auto h = gvb::rep::PrintHeader::of(d, title);
    h.from = input_.from;
    h.to = input_.to;
    h.filters = {{place, merata2->text()}, {family_->kindCaption, tipoNombre->text()}};
    h.once = true;
    gvb::report::Report r;
    buildLevelReport(r, h, columns, d.formato, screenTotal ? xb->text() : QString());
    gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Normal, this);
}

void buildLevelReport(gvb::report::Report& r, const gvb::rep::PrintHeader& header, const std::vector<PrintColumn>& columns,
                      const QString& money, const QString& screenTotal) {
    const double height = gvb::rep::addPrintHeader(r, header);
    auto& band = header.once ? r.titleBand(height) : r.pageHeader(height);
    band.setHeight(height + 6);
    auto& det = r.detail(5);
    auto& sum = r.summary(7);
    for (const PrintColumn& c : columns) {
        auto& head = band.label(c.x, height, c.w, c.heading).bold();
        auto& e = det.field(c.x, 0, c.w, c.field);
        if (c.amount) {
            head.right();
            e.mask(money).right();
            sum.label(c.x - 25, 1, 25, QStringLiteral("Totales:")).bold();
            if (screenTotal.isEmpty()) sum.sum(c.x, 1, c.w, c.field).mask(money).right().bold();
            else sum.label(c.x, 1, c.w, screenTotal).right().bold();
        } else if (!c.dateFormat.isEmpty()) {
            e.dateFormat(c.dateFormat);
        } else {
            e.upper();
        }
    }
}

ByCode::ByCode(const FamilySpec& spec, QWidget* parent) : LabelledLevel(spec.objectName2, spec.caption2, parent) {
    family_ = &spec;
    Tabla->SetColumns({{QStringLiteral("codigo"), QStringLiteral("Codigo Agencia"), ColumnKind::Text, 100},
                       {QStringLiteral("nombre"), QStringLiteral("Nombre"), ColumnKind::Text, 260},
                       {kMonto, QStringLiteral("Monto"), ColumnKind::Money, 120}});
    layOut();
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
}

QString ByCode::statement(const TfrmData& d, const FamilySpec& spec, const DrillInput& in) {
    return QStringLiteral("select cod_agencia as codigo,") + spec.nameOf +
           QStringLiteral("(cod_agencia) as nombre,sum(monto) as monto from ") + spec.table + QStringLiteral(" where ") +
           betweenDates(d, in.from, in.to) + bankFilter(d, in.receiver, true) + QStringLiteral(" and ") + spec.kindColumn +
           QStringLiteral("=") + d.Q(in.kind) + QStringLiteral(" group by codigo");
}

void ByCode::Rellenar(const QString& mode) {
    fill(mode, statement(data(), *family_, input_), {QStringLiteral("codigo"), QStringLiteral("nombre")}, family_->title2,
         QStringLiteral("Receptor:"), family_->screenTotal2, printColumns());
}

std::vector<PrintColumn> ByCode::printColumns() {
    return {{QStringLiteral("Cod_Agencia"), QStringLiteral("codigo"), 0, 30},
            {QStringLiteral("Agencia"), QStringLiteral("nombre"), 30, 110},
            {QStringLiteral("Monto "), kMonto, 140, 40, true}};
}

void ByCode::TablaCellDblClick(int, int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    auto* next = dynamic_cast<DrillLevel*>(gvb::ui::FormRegistry::instance().get(family_->level3));
    if (!next) return;
    next->setInput({Tabla->text(QStringLiteral("codigo"), row) + QLatin1Char(' ') + Tabla->text(QStringLiteral("nombre"), row),
                    input_.from, input_.to, input_.kind, input_.name});
    next->ShowModal();
}

Movements::Movements(const FamilySpec& spec, QWidget* parent) : LabelledLevel(spec.objectName3, spec.caption3, parent) {
    family_ = &spec;
    std::vector<gvb::ui::GridColumn> cols = {{QStringLiteral("fecha"), QStringLiteral("Fecha"), ColumnKind::Date, 80},
                                             {QStringLiteral("desc_pago"), QStringLiteral("Descripcion"), ColumnKind::Text, 220}};
    if (spec.payments) {
        cols.push_back({QStringLiteral("lacuenta"), QStringLiteral("Cuenta"), ColumnKind::Text, 160});
        cols.push_back({QStringLiteral("nro_documento"), QStringLiteral("Nro. Documento"), ColumnKind::Text, 100});
    }
    cols.push_back({kMonto, QStringLiteral("Monto"), ColumnKind::Money, 120});
    Tabla->SetColumns(cols);
    layOut();
}

QString Movements::statement(const TfrmData& d, const FamilySpec& spec, const DrillInput& in) {
    // Every movement of the agency under the kind in the period, whichever bank code entered it.
    return QStringLiteral("select *") + (spec.payments ? QStringLiteral(", b_cualcuenta(cuenta) as lacuenta") : QString()) +
           QStringLiteral(" from ") + spec.table + QStringLiteral(" where cod_agencia=") + d.Q(TfrmData::mino(in.receiver)) +
           QStringLiteral(" and ") + betweenDates(d, in.from, in.to) + QStringLiteral(" and ") + spec.kindColumn +
           QStringLiteral("=") + d.Q(in.kind) + QStringLiteral(" order by fecha");
}

void Movements::Rellenar(const QString& mode) {
    const QString sql = statement(data(), *family_, input_);
    if (family_->payments)
        fill(mode, sql, {QStringLiteral("desc_pago"), QStringLiteral("lacuenta"), QStringLiteral("nro_documento")},
             family_->title3, QStringLiteral("Agencia:"), false, printColumns(true));
    else
        fill(mode, sql, {QStringLiteral("desc_pago")}, family_->title3, QStringLiteral("Agencia:"), false,
             printColumns(false));
}

std::vector<PrintColumn> Movements::printColumns(bool payments) {
    if (payments)
        return {{QStringLiteral("Fecha"), QStringLiteral("fecha"), 0, 22, false, kDay},
                {QStringLiteral("Descripcion"), QStringLiteral("desc_pago"), 22, 60},
                {QStringLiteral("Cuenta"), QStringLiteral("lacuenta"), 82, 50},
                {QStringLiteral("Nro.Documento"), QStringLiteral("nro_documento"), 132, 28},
                {QStringLiteral("Monto"), kMonto, 160, 30, true}};
    return {{QStringLiteral("Fecha"), QStringLiteral("fecha"), 0, 25, false, kDay},
            {QStringLiteral("Descripcion"), QStringLiteral("desc_pago"), 25, 115},
            {QStringLiteral("Monto "), kMonto, 140, 40, true}};
}

}  // namespace gvb::acc::conci
