#include "prizes/TKGanador.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "prizes/WinningTicketsPrint.h"
#include "prizes/TKGanador1.h"
#include "reports/PrintHeader.h"
#include "reports/ReportSql.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmTKGanador* frmTKGanador = nullptr;

namespace {

// The grid's count and amount columns, in the order of their totals.
const QStringList kTkGanadorSums = {QStringLiteral("nocanc"), QStringLiteral("vnocan"), QStringLiteral("canc"),
                                    QStringLiteral("vcan"),   QStringLiteral("tt"),     QStringLiteral("tm")};

}  // namespace

TfrmTKGanador::TfrmTKGanador(QWidget* parent)
    : ReportForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, {gvb::scope::kAllReceiversUpper, 8, 120}) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmTKGanador"));
    setCaption(QStringLiteral(".:: Tickets Ganadores ::."));
    cLoteriar->hide();
    makeDates();
    cGrupo = named(new gvb::ui::CodeCombo(this), QStringLiteral("cGrupo"));
    cGrupo->setEditable(true);
    cGrupo->setInsertPolicy(QComboBox::NoInsert);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Desde :"), this));
    top->addWidget(fecha);
    top->addWidget(new QLabel(QStringLiteral("Hasta :"), this));
    top->addWidget(fecha2);
    top->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    top->addWidget(xbr);
    top->addWidget(new QLabel(QStringLiteral("Grupo :"), this));
    top->addWidget(cGrupo, 1);
    outer->addLayout(top);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(false);
    Tabla->SetColumns({{"ban", "Banca", ColumnKind::Text, 60},
                       {"ag", "Cod_Agencia", ColumnKind::Text, 80},
                       {"nombre", "Nombre Agencia", ColumnKind::Text, 180},
                       {"nocanc", "No Cancela2", ColumnKind::Integer, 70},
                       {"vnocan", "Monto No C.", ColumnKind::Money, 90},
                       {"canc", "Cancelados", ColumnKind::Integer, 70},
                       {"vcan", "Monto Canc.", ColumnKind::Money, 90},
                       {"tt", "Total Tickets", ColumnKind::Integer, 70},
                       {"tm", "Total Premios", ColumnKind::Money, 90}});
    outer->addWidget(Tabla, 1);

    // Each total stands under its column and follows it.
    auto* foot = new gvb::ui::ColumnTotals(Tabla, this);
    foot->caption(0, new QLabel(QStringLiteral("Totales :")));
    xnc = named(new QLabel(this), QStringLiteral("xnc"));
    xmnc = named(new QLabel(this), QStringLiteral("xmnc"));
    xc = named(new QLabel(this), QStringLiteral("xc"));
    xmc = named(new QLabel(this), QStringLiteral("xmc"));
    xtt = named(new QLabel(this), QStringLiteral("xtt"));
    xtp = named(new QLabel(this), QStringLiteral("xtp"));
    const char* under[] = {"nocanc", "vnocan", "canc", "vcan", "tt", "tm"};
    int i = 0;
    for (QLabel* l : {xnc, xmnc, xc, xmc, xtt, xtp}) foot->place(0, QString::fromLatin1(under[i++]), l);
    outer->addWidget(foot);
    totals.bind({xnc, xmnc, xc, xmc, xtt, xtp});

    gvb::ui::ButtonRow buttons(this);
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"),
                              [this] { Rellenar(gvb::rep::kList); });
    buttons.addWidget(new QLabel(QStringLiteral(" IMPRIMIR "), this));
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { Rellenar(gvb::rep::kPrint); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { TablaCellDblClick(col, row); });
}

TfrmTKGanador::~TfrmTKGanador() {
    if (frmTKGanador == this) frmTKGanador = nullptr;
}

void TfrmTKGanador::FormShow() {
    TfrmData& d = data();
    receiver.reset(d);
    gvb::rep::fillGroups(*cGrupo, d, gvb::rep::GroupItems::CodeAndDescription, gvb::scope::kAllItem);
    datesToday();
    for (const char* c : {"vnocan", "vcan", "tm"}) Tabla->Columns(QString::fromLatin1(c)).setFormat(d.formato);
}

void TfrmTKGanador::xbrClick() { receiver.pick(this); }

QString TfrmTKGanador::statement(const TfrmData& d, const QDate& from, const QDate& to, const QString& receiver,
                                 const QString& group) {
    const QString f1 = d.Q(from), f2 = d.Q(to), n = d.Q(QStringLiteral("N")), c = d.Q(QStringLiteral("C"));
    const QString range = QStringLiteral("fecha BETWEEN ") + f1 + QStringLiteral(" AND ") + f2;
    QString s = QStringLiteral("SELECT cualbanca(codigo_age) as ban,codigo_age AS ag,cualnombre(codigo_age) as nombre, "
                               "COUNT(*) as tt, SUM(valor_pre) as tm,(SELECT COUNT(*) FROM premios_agencia WHERE ") +
                range + QStringLiteral(" AND codigo_age=ag AND estado=") + n +
                QStringLiteral(") AS nocanc,(SELECT ifnull(SUM(valor_pre),0) FROM premios_agencia WHERE ") + range +
                QStringLiteral(" AND codigo_age=ag AND estado=") + n +
                QStringLiteral(") AS vnocan, (SELECT COUNT(*) FROM premios_agencia WHERE ") + range +
                QStringLiteral(" AND codigo_age=ag AND estado=") + c +
                QStringLiteral(") AS canc,(SELECT ifnull(SUM(valor_pre),0) FROM premios_agencia WHERE ") + range +
                QStringLiteral(" AND codigo_age=ag AND estado=") + c + QStringLiteral(") AS vcan FROM premios_agencia WHERE ") +
                range;
    if (!receiver.isEmpty())
        s += QStringLiteral(" AND esmiag(codigo_age,") + d.Q(receiver) + QStringLiteral(")=") + d.Q(QStringLiteral("SI"));
    if (!group.isEmpty())
        s += QStringLiteral(" AND b_cualgrupo(codigo_age,") + d.Q(group) + QStringLiteral(")=") + d.Q(QStringLiteral("SI"));
    return s + QStringLiteral(" GROUP BY codigo_age order by ban,ag");
}

QString TfrmTKGanador::statement() const {
    // The group box is editable: what it holds, typed or chosen, is a value, quoted like any other.
    const QString group = TfrmData::mino(cGrupo->currentText());
    return statement(data(), fecha->Date(), fecha2->Date(), receiver.all() ? QString() : receiver.code(),
                     cGrupo->currentText() == gvb::scope::kAllItem ? QString() : group);
}

void TfrmTKGanador::Rellenar(const QString& mode) {
    TfrmData& d = data();
    Tabla->ClearRows();
    if (!datesAllowed(fecha->Date())) return;
    fec1 = TfrmData::lafecha(gvb::rep::shortDate(fecha->Date()));
    fec2 = TfrmData::lafecha(gvb::rep::shortDate(fecha2->Date()));
    Limpiar();
    gvb::Query* q = rows(d.select(gvb::Retry::Read, d.Query, statement()), gvb::rep::kNoExistenDatos);
    if (!q) return;
    const auto printed = mode == gvb::rep::kPrint ? gvb::report::DataSet::fromResult(q->resultSet())
                                                  : gvb::report::DataSet();
    gvb::fillGrid(*Tabla, *q, [&](int row) {
        for (const char* c : {"ban", "ag", "nombre"})
            Tabla->Cells(QString::fromLatin1(c), row) = q->FieldByName(QString::fromLatin1(c)).AsString().toUpper();
        // The three counts' totals are shown with the money mask like the amounts, as this screen
        // always showed them; anywhere else a count is summed with addCount and shown whole.
        for (std::size_t i = 0; i < std::size_t(kTkGanadorSums.size()); ++i)
            totals.add(i, q->FieldByName(kTkGanadorSums[int(i)]).AsDecimal());
    });
    if (mode != gvb::rep::kPrint) return;
    gvb::report::Report r;
    const PrintTexts t{d.NombreBanca,
                       gvb::rep::shortDate(d.SDate()),
                       d.NowTime().toString(QStringLiteral("HH:mm:ss")),
                       receiver.text(),
                       cGrupo->currentText(),
                       gvb::rep::shortDate(fecha->Date()),
                       gvb::rep::shortDate(fecha2->Date()),
                       d.cheuser2};
    buildReport(r, t, d.formato);
    gvb::report::preview(r.layout(printed), gvb::report::PreviewWindow::Maximized, this);
}

void TfrmTKGanador::buildReport(gvb::report::Report& r, const PrintTexts& t, const QString& money) {
    auto& ph = gvb::prizes::winningTicketsHeader(r, 32, QStringLiteral("Consulta General"), {t.bankName, t.issued, t.time, t.user});
    ph.label(0, 15, 15, QStringLiteral("Receptor:"));
    ph.label(15, 15, 60, t.receiver);
    ph.label(80, 15, 12, QStringLiteral("Grupo:"));
    ph.label(92, 15, 100, t.group);
    ph.label(0, 20, 15, QStringLiteral("Desde:"));
    ph.label(15, 20, 25, t.from);
    ph.label(45, 20, 15, QStringLiteral("Hasta:"));
    ph.label(60, 20, 25, t.to);
    struct Col {
        double x, w;
        const char* head;
        const char* field;
        bool amount;
    };
    // The counts and the amounts right-aligned, each amount 24 mm (a total of tens of millions).
    constexpr double kFigures = 75;
    const Col cols[] = {{0, 15, "Banca", "ban", false},          {15, 18, "Cod_Age.", "ag", false},
                        {33, 41, "Agencia", "nombre", false},    {75, 17, "No Cance.", "nocanc", false},
                        {92, 24, "Monto No C.", "vnocan", true}, {116, 14, "Cancela", "canc", false},
                        {130, 24, "Monto Cam", "vcan", true},    {154, 17, "Total Tick", "tt", false},
                        {171, 25, "Total Pre.", "tm", true}};
    for (const Col& c : cols) {
        auto& h = ph.label(c.x, 26, c.w, QString::fromLatin1(c.head)).bold();
        if (c.x >= kFigures) h.right();
    }
    auto& det = r.detail(5);
    auto& sum = r.summary(6);
    sum.label(33, 0, 41, QStringLiteral("Totales:")).bold();
    for (const Col& c : cols) {
        const QString f = QString::fromLatin1(c.field);
        auto& e = det.field(c.x, 0, c.w, f);
        if (c.x < kFigures) {
            e.upper();
            continue;
        }
        e.right();
        auto& s = sum.sum(c.x, 0, c.w, f).right();
        if (c.amount) {
            e.mask(money);
            s.mask(money);
        }
    }
}

void TfrmTKGanador::TablaCellDblClick(int col, int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    const bool unpaid = col == Tabla->ColumnOf(QStringLiteral("nocanc"));
    if (!unpaid && col != Tabla->ColumnOf(QStringLiteral("canc"))) return;
    auto& f = gvb::ui::single<TfrmTKGanador1>();
    f.setInput(Tabla->text(QStringLiteral("ban"), row), Tabla->text(QStringLiteral("ag"), row),
               Tabla->text(QStringLiteral("nombre"), row), fecha->Date(), fecha2->Date(),
               unpaid ? QStringLiteral("NO CANCELADOS") : QStringLiteral("CANCELADOS"));
    f.ShowModal();
}
