#include "sales/RPTVentas2.h"

#include "core/Data.h"
#include "core/QueryThread.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/ReportLayout.h"
#include "reports/ExcelExport.h"
#include "reports/GridTools.h"
#include "reports/PrintHeader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;
using gvb::sales::AgencySalesGrouping;

TfrmRPTVentas2* frmRPTVentas2 = nullptr;

namespace {

const QString kRptVentas2Check = QStringLiteral("NxCheckBoxColumn1");
const QString kRptVentas2Money = QStringLiteral("#,##0.00");

}  // namespace

namespace gvb::sales {

bool agencyApplies(const AgencySalesFilter& f) {
    return f.grouping == AgencySalesGrouping::Fecha && !f.receiver.isEmpty() && f.group.isEmpty() && !f.agency.isEmpty();
}

QString agencySalesStatement(const TfrmData& d, const AgencySalesFilter& f) {
    QString s;
    switch (f.grouping) {
    case AgencySalesGrouping::Fecha:
        s = QStringLiteral("Select fecha as fecha,sum(brutas) as brutas,sum(netas) as netas,(sum(brutas)-sum(netas)) as "
                           "comision,sum(premios) as premio,sum(utilidad) as util from historico_ganancias where fecha >=");
        break;
    case AgencySalesGrouping::Agencia:
        s = QStringLiteral("Select cod_agencia as codigo,cualnombre(cod_agencia) as nombre,sum(brutas) as brutas,sum(netas) "
                           "as netas,(sum(brutas)-sum(netas)) as comision,sum(premios) as premio,sum(utilidad) as util "
                           "from historico_ganancias where fecha >=");
        break;
    case AgencySalesGrouping::Loteria:
        s = QStringLiteral("Select cod_loteria as loteria,sum(brutas) as brutas,sum(netas) as netas, "
                           "(sum(brutas)-sum(netas)) as comision,sum(premios) as premio,sum(utilidad) as util from "
                           "historico_ganancias where fecha >=");
        break;
    }
    s += d.Q(f.from) + QStringLiteral(" and fecha<=") + d.Q(f.to);
    const QString memberOfGroup =
        QStringLiteral(" and b_cualGrupo(cod_agencia,") + d.Q(f.group) + QStringLiteral(")=") + d.Q("SI");
    if (!f.receiver.isEmpty()) {
        s += QStringLiteral(" and cod_banca=") + d.Q(f.receiver);
        if (!f.group.isEmpty()) {
            // By day the group is the agency's first one; elsewhere membership of any.
            s += f.grouping == AgencySalesGrouping::Fecha ? QStringLiteral(" and CualGrupo(cod_agencia)=") + d.Q(f.group)
                                                          : memberOfGroup;
        } else if (agencyApplies(f)) {
            s += QStringLiteral(" and cod_agencia=") + d.Q(f.agency);
        }
    } else if (!f.group.isEmpty()) {
        s += memberOfGroup;
    }
    if (!f.lottery.isEmpty()) s += QStringLiteral(" and cod_loteria=") + d.Q(f.lottery);
    s += f.selection + rep::salesKindCondition(f.kind);
    switch (f.grouping) {
    case AgencySalesGrouping::Fecha: return s + QStringLiteral(" group by fecha");
    case AgencySalesGrouping::Agencia: return s + QStringLiteral(" group by cod_agencia");
    case AgencySalesGrouping::Loteria: return s + QStringLiteral(" group by cod_loteria");
    }
    return s;
}

SubBankFigures SubBankFigures::of(const Decimal& gross, const Decimal& commission, const Decimal& receiverCommission) {
    SubBankFigures f;
    f.receiverNet = gross - receiverCommission;
    f.agenciesNet = gross - commission;
    f.difference = f.receiverNet - f.agenciesNet;
    return f;
}

}  // namespace gvb::sales

TfrmRPTVentas2::TfrmRPTVentas2(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      xba(gvb::ui::named(new QPushButton(this), QStringLiteral("xba"))),
      cLoteria(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteria"))),
      receiver(xbr, cLoteriar, {gvb::scope::kAllReceivers, 8, 120}),
      agency(xba, cLoteria, {gvb::scope::kAllAgenciesTitle, gvb::scope::kAllReceivers, 8, 200}) {
    using gvb::ui::named;
    setCaption(QStringLiteral(".:: Reporte General de Ventas (Unica y Exclusivamente Para AGENCIAS) ::."));
    resize(1000, 620);
    cLoteriar->hide();
    cLoteria->hide();
    makeDates();
    cGrupo = named(new gvb::ui::CodeCombo(this), QStringLiteral("cGrupo"));
    cLoteriaa = named(new QComboBox(this), QStringLiteral("cLoteriaa"));
    cLoteriaa->setEditable(true);
    cLoteriaa->setInsertPolicy(QComboBox::NoInsert);
    vm1 = named(new QRadioButton(QStringLiteral("Todas"), this), QStringLiteral("vm1"));
    vm2 = named(new QRadioButton(QStringLiteral("Solo Loterias"), this), QStringLiteral("vm2"));
    vm3 = named(new QRadioButton(QStringLiteral("Solo Figuras"), this), QStringLiteral("vm3"));
    xvm = named(new QLabel(this), QStringLiteral("xvm"));
    xvm->hide();
    rb1 = named(new QRadioButton(QStringLiteral("Fecha"), this), QStringLiteral("rb1"));
    rb2 = named(new QRadioButton(QStringLiteral("Agencia"), this), QStringLiteral("rb2"));
    rb3 = named(new QRadioButton(QStringLiteral("Loteria"), this), QStringLiteral("rb3"));
    auto* kinds = new QGroupBox(QStringLiteral("Ventas"), this);
    auto* kindsBox = new QHBoxLayout(kinds);
    for (QRadioButton* b : {vm1, vm2, vm3}) kindsBox->addWidget(b);
    auto* groupings = new QGroupBox(QStringLiteral("Agrupar por"), this);
    auto* groupingsBox = new QHBoxLayout(groupings);
    for (QRadioButton* b : {rb1, rb2, rb3}) groupingsBox->addWidget(b);

    auto* top = new QGridLayout;
    int c = 0;
    auto add = [&](const char* caption, QWidget* w, int row) {
        top->addWidget(new QLabel(QString::fromUtf8(caption), this), row, c);
        top->addWidget(w, row, c + 1);
    };
    add("Receptor :", xbr, 0);
    add("Agencia :", xba, 1);
    add("Grupo :", cGrupo, 2);
    c = 2;
    add("Loteria :", cLoteriaa, 0);
    add("Desde :", fecha, 1);
    add("Hasta :", fecha2, 2);
    top->addWidget(kinds, 0, 4, 1, 1);
    top->addWidget(groupings, 1, 4, 1, 1);

    gvb::ui::ButtonRow search(this);
    search.add(new QLabel(QStringLiteral("Codigo:"), this), QStringLiteral("lblpp"));
    pp = search.add(new QLineEdit(this), QStringLiteral("pp"));
    search.add(new QLabel(QStringLiteral("Nombre:"), this), QStringLiteral("lblpp1"));
    pp1 = search.add(new QLineEdit(this), QStringLiteral("pp1"));
    search.stretch();
    Ipt = search.add(new QCheckBox(QStringLiteral("Imprimir Todos"), this), QStringLiteral("Ipt"));

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    Tabla->SetColumns({gvb::ui::GridColumn("codigo", "Codigo", ColumnKind::Text, 80).unsortable(),
                       gvb::ui::GridColumn("banca", "Banca", ColumnKind::Text, 220).unsortable(),
                       {"brutas", "Vtas. Brutas", ColumnKind::Money, 100, kRptVentas2Money},
                       {"netas", "Comision", ColumnKind::Money, 100, kRptVentas2Money},
                       {"xnetas", "Vtas. Netas", ColumnKind::Money, 100, kRptVentas2Money},
                       {"premios", "Premios", ColumnKind::Money, 100, kRptVentas2Money},
                       {"utilidad", "Utilidad", ColumnKind::Money, 100, kRptVentas2Money},
                       gvb::ui::GridColumn(kRptVentas2Check, "", ColumnKind::CheckBox, 30).unsortable()});
    Tabla->Columns(QStringLiteral("utilidad")).setBold(true);

    filas = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("filas"));
    xb = named(new QLabel(this), QStringLiteral("xb"));
    xn = named(new QLabel(this), QStringLiteral("xn"));
    xn2 = named(new QLabel(this), QStringLiteral("xn2"));
    xp = named(new QLabel(this), QStringLiteral("xp"));
    xu = named(new QLabel(this), QStringLiteral("xu"));
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Registros:"), this));
    foot->addWidget(filas);
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    for (QLabel* x : {xb, xn, xn2, xp, xu}) {
        x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        foot->addWidget(x, 1);
    }
    totals.bind({xb, xn, xn2, xp, xu});

    gvb::ui::ButtonRow buttons(this);
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [this] { Rellenar(gvb::rep::kList); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { Rellenar(gvb::rep::kPrint); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] {
        data().Query->Close();
        Close();
    });

    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addLayout(search.layout());
    box->addWidget(Tabla, 1);
    box->addLayout(foot);
    box->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    on(rb1, &QRadioButton::clicked, [this] { rb1Click(); });
    on(rb2, &QRadioButton::clicked, [this] { rb2Click(); });
    on(rb3, &QRadioButton::clicked, [this] { rb3Click(); });
    for (QRadioButton* b : {vm1, vm2, vm3}) on(b, &QRadioButton::clicked, [this] { salesKindClick(); });
    for (gvb::ui::DatePicker* f : {fecha, fecha2}) on(f, &QDateEdit::dateChanged, [this] { Limpiar(); });
    on(cGrupo, &QComboBox::currentIndexChanged, [this] { Limpiar(); });
    on(cLoteriaa, &QComboBox::currentTextChanged, [this] { Limpiar(); });
    on(Ipt, &QCheckBox::clicked, [this](bool ticked) { gvb::rep::tickAll(*Tabla, kRptVentas2Check, ticked); });
    gvb::rep::bindSearch(this, pp, Tabla, {QStringLiteral("codigo")}, gvb::rep::SearchTrigger::Change);
    gvb::rep::bindSearch(this, pp1, Tabla, {QStringLiteral("banca")}, gvb::rep::SearchTrigger::Change);

    receiver.changed = [this] {
        agency.follow(data(), receiver.text());
        // By day the agency may be chosen once one sub-bank is.
        if (rb1->isChecked()) xba->setEnabled(!receiver.all());
        Limpiar();
    };
    agency.changed = [this] { Limpiar(); };
}

TfrmRPTVentas2::~TfrmRPTVentas2() {
    if (frmRPTVentas2 == this) frmRPTVentas2 = nullptr;
}

void TfrmRPTVentas2::FormShow() {
    TfrmData& d = data();
    xvm->clear();
    vm1->setChecked(true);
    Limpiar();
    rb2->setChecked(true);
    rb2Click();
    gvb::rep::fillCatalogue(*cLoteriaa, d, gvb::rep::Catalogue::Lotteries, gvb::scope::kAllItemF);
    receiver.reset(d);
    agency.follow(d, receiver.text());
    gvb::rep::fillGroups(*cGrupo, d, gvb::rep::GroupItems::Code, gvb::scope::kAllItem);
    datesToday();
    Limpiar();
}

void TfrmRPTVentas2::Limpiar() {
    ReportForm::Limpiar();
    filas->setText(QStringLiteral("0"));
    pp->clear();
    pp1->clear();
}

AgencySalesGrouping TfrmRPTVentas2::grouping() const {
    if (rb1->isChecked()) return AgencySalesGrouping::Fecha;
    if (rb3->isChecked()) return AgencySalesGrouping::Loteria;
    return AgencySalesGrouping::Agencia;
}

gvb::rep::SalesKind TfrmRPTVentas2::salesKind() const {
    if (vm2->isChecked()) return gvb::rep::SalesKind::Lotteries;
    if (vm3->isChecked()) return gvb::rep::SalesKind::Figures;
    return gvb::rep::SalesKind::All;
}

void TfrmRPTVentas2::groupingHeaders(const QString& first, const QString& second) {
    Tabla->Columns(QStringLiteral("codigo")).setHeader(first);
    Tabla->Columns(QStringLiteral("banca")).setHeader(second);
}

void TfrmRPTVentas2::rb1Click() {
    xba->setEnabled(!receiver.all());
    Limpiar();
    groupingHeaders({}, QStringLiteral("Fecha"));
    cLoteriaa->setEnabled(false);   // keeps its value, which still filters
}

void TfrmRPTVentas2::rb2Click() {
    cLoteriaa->setEnabled(true);
    agency.follow(data(), receiver.text());
    xba->setEnabled(false);
    Limpiar();
    groupingHeaders(QStringLiteral("Codigo"), QStringLiteral("Nombre"));
}

void TfrmRPTVentas2::rb3Click() {
    cLoteriaa->setCurrentIndex(cLoteriaa->findText(gvb::scope::kAllItemF));
    cLoteriaa->setEnabled(false);
    // The agency does not enter the statement by lottery.
    xba->setEnabled(false);
    Limpiar();
    groupingHeaders({}, QStringLiteral("Loteria"));
}

void TfrmRPTVentas2::salesKindClick() { xvm->setText(gvb::rep::salesKindCondition(salesKind())); }

void TfrmRPTVentas2::xbrClick() { receiver.pick(this); }
void TfrmRPTVentas2::xbaClick() { agency.pick(this); }

QString TfrmRPTVentas2::statement(const QString& selection) const {
    return gvb::sales::agencySalesStatement(data(), filter(selection));
}

gvb::sales::AgencySalesFilter TfrmRPTVentas2::filter(const QString& selection) const {
    gvb::sales::AgencySalesFilter f;
    f.grouping = grouping();
    if (!receiver.all()) f.receiver = receiver.code();
    if (cGrupo->Code() != gvb::scope::kAllItem && !cGrupo->Code().isEmpty()) f.group = cGrupo->Code();
    if (!agency.all()) f.agency = agency.code();
    if (cLoteriaa->currentText() != gvb::scope::kAllItemF) f.lottery = cLoteriaa->currentText();
    f.kind = salesKind();
    f.from = fecha->Date();
    f.to = fecha2->Date();
    f.selection = selection;
    return f;
}

QString TfrmRPTVentas2::selection() const {
    const TfrmData& d = data();
    switch (grouping()) {
    case AgencySalesGrouping::Fecha: {
        std::vector<QDate> days;
        for (const QString& t : gvb::rep::tickedTexts(*Tabla, kRptVentas2Check, QStringLiteral("banca")))
            days.push_back(QDate::fromString(t, QStringLiteral("dd/MM/yyyy")));
        return gvb::rep::inSelection(d, QStringLiteral("fecha"), days);
    }
    case AgencySalesGrouping::Agencia:
        return gvb::rep::inSelection(d, QStringLiteral("cod_agencia"),
                                     gvb::rep::tickedTexts(*Tabla, kRptVentas2Check, QStringLiteral("codigo")));
    case AgencySalesGrouping::Loteria:
        return gvb::rep::inSelection(d, QStringLiteral("cod_loteria"),
                                     gvb::rep::tickedTexts(*Tabla, kRptVentas2Check, QStringLiteral("banca")));
    }
    return {};
}

void TfrmRPTVentas2::Rellenar(const QString& mode) {
    TfrmData& d = data();
    // No ticked row prints every row.
    const QString sel = mode == gvb::rep::kPrint ? selection() : QString();
    Limpiar();
    if (!datesAllowed(fecha->Date())) return;
    gvb::Query* q = rows(gvb::selectLong(*this, d, d.Query, statement(sel)), historyNoRows());
    if (!q) return;
    if (mode == gvb::rep::kPrint) {
        print(*q);
        return;
    }
    const AgencySalesGrouping g = grouping();
    int count = 0;
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        QString second;
        switch (g) {
        case AgencySalesGrouping::Fecha:
            second = gvb::rep::shortDate(
                QDate::fromString(q->FieldByName(QStringLiteral("fecha")).AsString(), Qt::ISODate));
            break;
        case AgencySalesGrouping::Agencia:
            Tabla->Cells(QStringLiteral("codigo"), row) = q->FieldByName(QStringLiteral("codigo")).AsString().toUpper();
            second = q->FieldByName(QStringLiteral("nombre")).AsString();
            break;
        case AgencySalesGrouping::Loteria: second = q->FieldByName(QStringLiteral("loteria")).AsString(); break;
        }
        if (g != AgencySalesGrouping::Agencia) Tabla->Cells(QStringLiteral("codigo"), row) = QString();
        Tabla->Cells(QStringLiteral("banca"), row) = second.toUpper();
        const QStringList fields{QStringLiteral("brutas"), QStringLiteral("comision"), QStringLiteral("netas"),
                                 QStringLiteral("premio"), QStringLiteral("util")};
        const QStringList columns{QStringLiteral("brutas"), QStringLiteral("netas"), QStringLiteral("xnetas"),
                                  QStringLiteral("premios"), QStringLiteral("utilidad")};
        for (int i = 0; i < fields.size(); ++i) {
            const gvb::Decimal v = q->FieldByName(fields[i]).AsDecimal();
            Tabla->Cells(columns[i], row) = v;
            totals.add(static_cast<std::size_t>(i), v);
        }
        Tabla->Cells(kRptVentas2Check, row) = true;
        filas->setText(QString::number(++count));
    });
    Ipt->setChecked(true);
}

void TfrmRPTVentas2::print(gvb::Query& q) {
    TfrmData& d = data();
    const gvb::report::DataSet printed = gvb::report::DataSet::fromResult(q.resultSet());
    q.Close();
    const auto time = gvb::rep::serverTime(d);
    if (!time) return;
    std::optional<gvb::Decimal> receiverCommission;
    if (!receiver.all()) {
        const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9,
                                        QStringLiteral("select ventanrec(") + d.Q(receiver.code()) + QLatin1Char(',') +
                                            d.Q(fecha->Date()) + QLatin1Char(',') + d.Q(fecha2->Date()) +
                                            QStringLiteral(") as paver"));
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        receiverCommission = r.query()->FieldByName(QStringLiteral("paver")).AsDecimal();
        r.query()->Close();
    }
    const AgencySalesGrouping g = grouping();
    auto h = gvb::rep::PrintHeader::of(d, QStringLiteral("Reporte de Ventas x Agencia"));
    h.time = *time;
    h.from = fecha->Date();
    h.to = fecha2->Date();
    h.filters = {{QStringLiteral("Receptor:"), receiver.all() ? gvb::scope::kAllItem : receiver.code()},
                 {QStringLiteral("Grupo:"), cGrupo->currentText()},
                 // The agency the statement applied: none by agency or lottery, nor with a group.
                 {QStringLiteral("Agencia:"),
                  gvb::sales::agencyApplies(filter({})) ? agency.code() : gvb::scope::kAllItemF},
                 {QStringLiteral("Loteria:"), cLoteriaa->currentText()}};
    gvb::Decimal gross, commission;
    const int bi = printed.columnIndex(QStringLiteral("brutas")), ci = printed.columnIndex(QStringLiteral("comision"));
    for (int r = 0; r < printed.rowCount(); ++r) {
        gross += gvb::report::toDecimal(printed.value(r, bi)).value_or(gvb::Decimal());
        commission += gvb::report::toDecimal(printed.value(r, ci)).value_or(gvb::Decimal());
    }
    // The sub-bank's figures under the totals, for one sub-bank's agencies.
    std::optional<gvb::sales::SubBankFigures> figures;
    if (receiverCommission && agency.all()) figures = gvb::sales::SubBankFigures::of(gross, commission, *receiverCommission);
    gvb::report::Report rep;
    buildReport(rep, h, d.formato, g, figures);
    gvb::report::preview(rep.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmRPTVentas2::buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask,
                                 AgencySalesGrouping g, const std::optional<gvb::sales::SubBankFigures>& figures) {
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    gvb::rep::addPrintHeader(r, h);

    const bool byDay = g == AgencySalesGrouping::Fecha;
    auto& ch = r.columnHeader(6);
    ch.label(0, 0, 22, byDay ? QStringLiteral("Fecha") : QStringLiteral("Codigo")).bold();
    ch.label(22, 0, 50, byDay ? QString() : QStringLiteral("Agencia")).bold();
    const QStringList heads{QStringLiteral("Vtas. Brutas"), QStringLiteral("Comision"), QStringLiteral("Vtas. Netas"),
                            QStringLiteral("Premios"), QStringLiteral("Utilidad")};
    const QStringList fields{QStringLiteral("brutas"), QStringLiteral("comision"), QStringLiteral("netas"),
                             QStringLiteral("premio"), QStringLiteral("util")};
    for (int i = 0; i < heads.size(); ++i) ch.label(72 + i * 25, 0, 25, heads[i]).bold().right();

    auto& det = r.detail(5);
    det.computed(0, 0, 22, [g](const gvb::report::Row& row) -> QVariant {
        switch (g) {
        case AgencySalesGrouping::Fecha:
            // A day without gross sales prints without its date.
            if (row.number(QStringLiteral("brutas")) > gvb::Decimal())
                return gvb::rep::shortDate(QDate::fromString(row.text(QStringLiteral("fecha")), Qt::ISODate));
            return QString();
        case AgencySalesGrouping::Agencia: return row.text(QStringLiteral("codigo"));
        case AgencySalesGrouping::Loteria: return row.text(QStringLiteral("loteria"));
        }
        return QString();
    });
    det.computed(22, 0, 50, [g](const gvb::report::Row& row) -> QVariant {
        return g == AgencySalesGrouping::Agencia ? row.text(QStringLiteral("nombre")) : QString();
    });
    for (int i = 0; i < fields.size(); ++i) {
        auto& e = det.field(72 + i * 25, 0, 25, fields[i]).mask(mask).right();
        if (i == 4) e.redNegative();
    }

    auto& sum = r.summary(figures ? 24 : 6);
    sum.label(22, 0, 50, QStringLiteral("Totales:")).bold();
    for (int i = 0; i < fields.size(); ++i) {
        auto& e = sum.sum(72 + i * 25, 0, 25, fields[i]).mask(mask).right().bold();
        if (i == 4) e.redNegative();
    }
    if (figures) {
        const gvb::sales::SubBankFigures& f = *figures;
        const std::pair<QString, gvb::Decimal> lines[] = {{QStringLiteral("Vtas. Netas Receptor :"), f.receiverNet},
                                                          {QStringLiteral("Vtas. Netas Agencias :"), f.agenciesNet},
                                                          {QStringLiteral("Diferencia :"), f.difference}};
        double y = 6;
        for (const auto& [caption, value] : lines) {
            sum.label(22, y, 50, caption).bold();
            sum.computed(72, y, 25, [value](const gvb::report::Row&) { return QVariant::fromValue(value); })
                .mask(mask)
                .right();
            y += 5;
        }
    }
}

void TfrmRPTVentas2::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Reporte Vtas x Agencia ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:A")};
    o.headerLast = o.cellLast = -2;   // the check column stays out
    o.skipEmptyHeaders = true;
    o.clean = gvb::xl::cleanCambio4;
    gvb::xl::ExportToExcel(*Tabla, o);
}
