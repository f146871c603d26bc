#include "sales/VentasGene11U.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmVentasGene11U* frmVentasGene11U = nullptr;

namespace {

QLabel* ventasGene11UHidden(TForm* form, const char* name) {
    auto* l = gvb::ui::named(new QLabel(form), QString::fromLatin1(name));
    l->hide();
    return l;
}

}  // namespace

TfrmVentasGene11U::TfrmVentasGene11U(QWidget* parent)
    : ReportForm(parent),
      agencia(ventasGene11UHidden(this, "agencia")),
      desdeCompacto(ventasGene11UHidden(this, "desdeCompacto")),
      hastaCompacto(ventasGene11UHidden(this, "hastaCompacto")),
      receptor(ventasGene11UHidden(this, "receptor")),
      desde(ventasGene11UHidden(this, "desde")),
      hasta(ventasGene11UHidden(this, "hasta")),
      agenciaNombre(ventasGene11UHidden(this, "agenciaNombre")) {
    setCaption(QStringLiteral(".:: Ventas x Usuario ::."));
    auto* box = new QVBoxLayout(this);
    Lista = gvb::ui::named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->setRowSelect(true);
    Lista->SetColumns({{"usu", "Nombre Usuario", ColumnKind::Text, 160},
                       {"T", "Tick.Ven.", ColumnKind::Integer, 70},
                       {"Monto", "Monto Ven.", ColumnKind::Money, 100},
                       {"anulados", "Tick.Anul", ColumnKind::Integer, 70},
                       {"Vanulados", "Monto Anul", ColumnKind::Money, 100}});
    Tabla = Lista;
    box->addWidget(Lista, 1);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Totales :"), this));
    xn = gvb::ui::named(new QLabel(this), QStringLiteral("xn"));
    xp = gvb::ui::named(new QLabel(this), QStringLiteral("xp"));
    xu = gvb::ui::named(new QLabel(this), QStringLiteral("xu"));
    xg = gvb::ui::named(new QLabel(this), QStringLiteral("xg"));
    for (QLabel* l : {xn, xp, xu, xg}) foot->addWidget(l);
    totals.bind({xn, xp, xu, xg});
    box->addLayout(foot);
    gvb::ui::ButtonRow buttons(this);
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { Rellenar(gvb::rep::kPrint); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());
    resize(560, 420);
}

TfrmVentasGene11U::~TfrmVentasGene11U() {
    if (frmVentasGene11U == this) frmVentasGene11U = nullptr;
}

void TfrmVentasGene11U::setInput(const gvb::sales::UserSalesInput& in) {
    agencia->setText(in.agency);
    desdeCompacto->setText(in.from.toString(QStringLiteral("yyyyMMdd")));
    hastaCompacto->setText(in.to.toString(QStringLiteral("yyyyMMdd")));
    receptor->setText(in.receiver);
    desde->setText(gvb::rep::shortDate(in.from));
    hasta->setText(gvb::rep::shortDate(in.to));
    agenciaNombre->setText(in.name);
}

void TfrmVentasGene11U::FormShow() { Rellenar(gvb::rep::kList); }

QString TfrmVentasGene11U::statement(const TfrmData& d, const QString& agency, const QString& from, const QString& to) {
    const QString A = d.Q(agency), D1 = d.Q(from), D2 = d.Q(to);
    const QString S = d.Q("S"), N = d.Q("N");
    // A seller is listed when he sold a ticket that stands; his annulled count leaves out tickets
    // annulled for nothing.
    return QStringLiteral(
               " select usuario as usu,count(*) as T,sum(monto_total) as Monto,(select count(*) from tickets where cod_agencia=") +
           A + QStringLiteral(" and fecha between ") + D1 + QStringLiteral(" and ") + D2 + QStringLiteral(" and anulado=") +
           S + QStringLiteral(" and usuario=usu and monto_total>0 ) as anulados,") +
           QStringLiteral("(select sum(monto_total) from tickets where cod_agencia=") + A +
           QStringLiteral(" and fecha between ") + D1 + QStringLiteral(" and ") + D2 + QStringLiteral(" and anulado=") + S +
           QStringLiteral(" and usuario=usu ) as Vanulados from tickets where cod_agencia=") + A + QStringLiteral(" and") +
           QStringLiteral(" fecha between ") + D1 + QStringLiteral(" and ") + D2 + QStringLiteral(" and anulado=") + N +
           QStringLiteral(" group by usuario");
}

void TfrmVentasGene11U::Rellenar(const QString& mode) {
    TfrmData& d = data();
    Limpiar();
    for (const char* c : {"Monto", "Vanulados"}) Lista->Columns(Lista->ColumnOf(QLatin1String(c))).setFormat(d.formato);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    statement(d, agencia->text(), desdeCompacto->text(), hastaCompacto->text()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query* q = r.query();
    const gvb::report::DataSet printed = gvb::report::DataSet::fromResult(q->resultSet());
    // A seller without annulled tickets has no annulled amount: it shows as 0.
    auto annulled = [](const gvb::Field& f) { return f.IsNull() ? gvb::Decimal() : f.AsDecimal(); };
    gvb::fillGrid(*Lista, *q, [&](int row) {
        const gvb::Decimal vanulados = annulled(q->FieldByName(QStringLiteral("Vanulados")));
        Lista->Cells(QStringLiteral("Vanulados"), row) = vanulados;
        totals.addCount(0, q->FieldByName(QStringLiteral("T")).AsLargeInt());
        totals.add(1, q->FieldByName(QStringLiteral("Monto")).AsDecimal());
        totals.addCount(2, q->FieldByName(QStringLiteral("anulados")).AsLargeInt());
        totals.add(3, vanulados);
    });
    Lista->Sort(0);
    if (mode != gvb::rep::kPrint) return;

    auto h = gvb::rep::PrintHeader::of(d, QStringLiteral("Ventas x Usuario"));
    h.from = QDate::fromString(desde->text(), QStringLiteral("dd/MM/yyyy"));
    h.to = QDate::fromString(hasta->text(), QStringLiteral("dd/MM/yyyy"));
    h.filters = {{QStringLiteral("Receptor:"), receptor->text()},
                 {QStringLiteral("Agencia"), agencia->text() + QLatin1Char(' ') + agenciaNombre->text()}};
    gvb::report::Report report;
    buildReport(report, h, d.formato);
    gvb::report::preview(report.layout(printed), gvb::report::PreviewWindow::Normal, this);
}

void TfrmVentasGene11U::buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask) {
    r.title = gvb::rep::kDefaultPrintTitle;
    r.printIfEmpty = true;
    gvb::rep::addPrintHeader(r, h);
    auto& ch = r.columnHeader(6);
    ch.label(0, 0, 50, QStringLiteral("Nombre de Usuario")).bold();
    ch.label(52, 0, 24, QStringLiteral("T. Vendidos")).bold().right();
    ch.label(78, 0, 32, QStringLiteral("Monto ")).bold().right();
    ch.label(112, 0, 24, QStringLiteral("T.Anulados")).bold().right();
    ch.label(138, 0, 32, QStringLiteral("Monto ")).bold().right();
    auto& det = r.detail(5);
    det.field(0, 0, 50, QStringLiteral("usu")).upper();
    det.field(52, 0, 24, QStringLiteral("T")).right();
    det.field(78, 0, 32, QStringLiteral("Monto")).mask(mask).right();
    det.field(112, 0, 24, QStringLiteral("anulados")).right();
    det.computed(138, 0, 32,
                 [](const gvb::report::Row& row) {
                     const QVariant v = row[QStringLiteral("Vanulados")];
                     return v.isNull() ? QVariant::fromValue(gvb::Decimal()) : v;
                 })
        .mask(mask)
        .right();
    auto& sum = r.summary(6);
    sum.label(0, 0, 50, QStringLiteral("Totales:")).bold();
    sum.sum(52, 0, 24, QStringLiteral("T")).right().bold();
    sum.sum(78, 0, 32, QStringLiteral("Monto")).mask(mask).right().bold();
    sum.sum(112, 0, 24, QStringLiteral("anulados")).right().bold();
    sum.sum(138, 0, 32, QStringLiteral("Vanulados")).mask(mask).right().bold();
}
