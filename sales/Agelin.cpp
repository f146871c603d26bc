#include "sales/Agelin.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "reports/ReportForm.h"
#include "platform/base/NumberMask.h"
#include "reports/ExcelExport.h"
#include "reports/PrintHeader.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

using gvb::ui::ColumnKind;

TfrmAgelin* frmAgelin = nullptr;
TfrmAgelin2* frmAgelin2 = nullptr;

const QColor TfrmAgelin::kOffLine = QColor(255, 0, 0);
const QColor TfrmAgelin::kOnLine = QColor(0, 128, 0);

namespace {

QString agelinFormat(const TfrmData& d, const gvb::Decimal& v) {
    return QString::fromStdString(gvb::formatFloat(d.formato.toStdString(), v));
}

}  // namespace

TfrmAgelin::TfrmAgelin(QWidget* parent)
    : TForm(parent),
      xbr(gvb::ui::named(new QPushButton(this), QStringLiteral("xbr"))),
      cLoteriar(gvb::ui::named(new QLineEdit(this), QStringLiteral("cLoteriar"))),
      receiver(xbr, cLoteriar, {gvb::scope::kAllReceiversUpper, 88, 80}) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAgelin"));
    setCaption(QStringLiteral(".:: Monitoreo De Agencias En Linea ::. "));
    resize(900, 560);
    xbr->setAutoDefault(false);
    cLoteriar->hide();
    cGrupo = named(new gvb::ui::CodeCombo(this), QStringLiteral("cGrupo"));
    rb1 = named(new QRadioButton(QStringLiteral("Receptor"), this), QStringLiteral("rb1"));
    rb2 = named(new QRadioButton(QStringLiteral("Cod. Agencia"), this), QStringLiteral("rb2"));
    rb3 = named(new QRadioButton(QStringLiteral("Version"), this), QStringLiteral("rb3"));
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->verticalHeader()->setDefaultSectionSize(15);
    Lista->horizontalHeader()->setSectionsMovable(false);
    Lista->SetColumns({
        gvb::ui::GridColumn("receptor", "Receptor", ColumnKind::Text, 80).withAlignment(Qt::AlignCenter),
        gvb::ui::GridColumn("codigo", "Codigo", ColumnKind::Text, 70).withAlignment(Qt::AlignCenter),
        gvb::ui::GridColumn("agencia", "Agencia", ColumnKind::Text, 200).withAlignment(Qt::AlignLeft | Qt::AlignVCenter),
        gvb::ui::GridColumn("equipos", "Equipos", ColumnKind::Text, 60).withAlignment(Qt::AlignCenter),
        gvb::ui::GridColumn("ventas", "Ventas", ColumnKind::Money, 100),
        gvb::ui::GridColumn("ult_tk", "Ultimo Ticket", ColumnKind::Text, 90).withAlignment(Qt::AlignRight | Qt::AlignVCenter),
        gvb::ui::GridColumn("ult_vent", " UL.Ticket Bs.", ColumnKind::Money, 100),
        gvb::ui::GridColumn("h_ult_tk", "Hora Ul.Ticket", ColumnKind::Text, 90).withAlignment(Qt::AlignCenter),
        gvb::ui::GridColumn("h_ult_conv", "Hora UL.Conex", ColumnKind::Text, 140).withAlignment(Qt::AlignCenter),
        gvb::ui::GridColumn("version", "Version", ColumnKind::Text, 70).withAlignment(Qt::AlignRight | Qt::AlignVCenter),
        gvb::ui::GridColumn("est", "", ColumnKind::Text, 0, {}, false),
    });
    Label2 = named(new QLabel(this), QStringLiteral("Label2"));
    Label12 = named(new QLabel(this), QStringLiteral("Label12"));
    Label9 = named(new QLabel(this), QStringLiteral("Label9"));
    Label9->setFixedSize(16, 16);
    Label9->setAutoFillBackground(true);
    auto* onSwatch = new QLabel(this);
    onSwatch->setFixedSize(16, 16);
    onSwatch->setAutoFillBackground(true);
    QPalette p = onSwatch->palette();
    p.setColor(QPalette::Window, kOnLine);
    onSwatch->setPalette(p);

    timito = new QTimer(this);
    timito->setObjectName(QStringLiteral("timito"));
    timito->setInterval(62000);

    auto* top = new QHBoxLayout();
    top->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    top->addWidget(xbr);
    top->addWidget(new QLabel(QStringLiteral("Grupo :"), this));
    top->addWidget(cGrupo);
    top->addWidget(new QLabel(QStringLiteral("Ordenado Por : "), this));
    top->addWidget(rb1);
    top->addWidget(rb2);
    top->addWidget(rb3);
    top->addStretch();
    auto* foot = new QHBoxLayout();
    foot->addWidget(new QLabel(QStringLiteral("Total de Agencias :"), this));
    foot->addWidget(Label2);
    foot->addWidget(new QLabel(QStringLiteral("Total VTas:"), this));
    foot->addWidget(Label12);
    foot->addStretch();
    foot->addWidget(onSwatch);
    foot->addWidget(new QLabel(QStringLiteral("En Linea"), this));
    foot->addWidget(Label9);
    foot->addWidget(new QLabel(QStringLiteral("Fuera de Linea"), this));
    gvb::ui::ButtonRow buttons(this);
    bsSkinButton1 = buttons.add(QStringLiteral("Procesar"), QStringLiteral("bsSkinButton1"), [this] { Rellenao(QStringLiteral("0")); });
    cmdReporte = buttons.add(QStringLiteral("Imprimir"), QStringLiteral("cmdReporte"), [this] { cmdReporteClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons.layout());
    outer->addWidget(Lista, 1);
    outer->addLayout(foot);

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(cGrupo, &QComboBox::currentIndexChanged, [this] {
        if (!filling_) Rellenao(QStringLiteral("0"));
    });
    on(rb1, &QRadioButton::clicked, [this] { setOrder(QStringLiteral("rec")); });
    on(rb2, &QRadioButton::clicked, [this] { setOrder(QStringLiteral("cod")); });
    on(rb3, &QRadioButton::toggled, [this](bool checked) {
        if (checked) setOrder(QStringLiteral("ver"));
    });
    on(timito, &QTimer::timeout, [this] { timitoTimer(); });
    on(Lista, &gvb::ui::Grid::CellDblClick, [this](int col, int row) { ListaCellDblClick(col, row); });
}

TfrmAgelin::~TfrmAgelin() {
    if (frmAgelin == this) frmAgelin = nullptr;
}

void TfrmAgelin::FormShow() {
    TfrmData& d = data();
    Lista->ClearRows();
    rows_ = {};
    Lista->Columns(Lista->ColumnOf(QStringLiteral("ventas"))).setFormat(d.formato);
    Lista->Columns(Lista->ColumnOf(QStringLiteral("ult_vent"))).setFormat(d.formato);
    timito->start();
    orden = QStringLiteral("ver");
    receiver.reset(d);
    QPalette p = Label9->palette();
    p.setColor(QPalette::Window, kOffLine);
    Label9->setPalette(p);
    Grupos();
    // "Version" chosen: when it was not chosen already this refreshes at once; when it was, the list
    // waits for the first refresh.
    rb3->setChecked(true);
}

void TfrmAgelin::FormClose() { timito->stop(); }

void TfrmAgelin::cmdCerrarClick() {
    timito->stop();
    Close();
}

void TfrmAgelin::Grupos() {
    TfrmData& d = data();
    // The console's groups: every group at the head bank, the sub-bank's own at a sub-bank console.
    QString sql = QStringLiteral("SELECT grupo FROM grupos_agencias");
    if (gvb::scope::isSubBankConsole(d)) sql += QStringLiteral(" WHERE banca=") + d.Q(receiver.code());
    filling_ = true;
    cGrupo->clear();
    cGrupo->addItem(gvb::scope::kAllItem, gvb::scope::kAllItem);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9, sql);
    if (r) {
        gvb::Query& q = *r.query();
        for (; !q.Eof(); q.Next()) {
            const QString g = q.FieldByName(QStringLiteral("grupo")).AsString().toUpper();
            cGrupo->addItem(g, g);
        }
        q.Close();
    }
    cGrupo->setCurrentIndex(0);
    filling_ = false;
    if (!r) gvb::showFailure(r);
}

void TfrmAgelin::setOrder(const QString& order) {
    orden = order;
    Rellenao(QStringLiteral("0"));
}

void TfrmAgelin::xbrClick() { receiver.pick(this); }

void TfrmAgelin::timitoTimer() {
    if (!showing()) {
        timito->stop();
        return;
    }
    Rellenao(QStringLiteral("0"));
}

void TfrmAgelin::timerHeld(const std::function<void()>& what) {
    const bool wasActive = timito->isActive();
    timito->stop();
    const auto restart = qScopeGuard([&] {
        if (wasActive && showing()) timito->start();
    });
    what();
}

void TfrmAgelin::Rellenao(const QString& mode) {
    TfrmData& d = data();
    Lista->ClearRows();
    rows_ = {};
    Label2->setText(gvb::rep::count(0));
    Label12->setText(agelinFormat(d, gvb::Decimal()));
    if (!refresh_) refresh_ = std::make_unique<gvb::Query>(&d.Loteria, QStringLiteral("agelin"));
    refresh_->setConnection(&d.Loteria);
    const QString rece = receiver.all() ? gvb::scope::kAllItem : receiver.code();
    const gvb::Outcome r = d.call(gvb::Retry::Read, refresh_.get(), QStringLiteral("bl_agemoni"),
                                  {rece, cGrupo->currentText(), orden, gvb::identity::bank(d),
                                   gvb::identity::cheuser(d), gvb::identity::token(d)});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // The print reads a copy of the rows, never the query object the timer refills.
    rows_ = gvb::report::DataSet::fromResult(q.resultSet());
    int count = 0;
    gvb::Decimal total;
    const int agencyCol = Lista->ColumnOf(QStringLiteral("agencia"));
    gvb::fillGrid(*Lista, q, [&](int row) {
        const bool onLine = q.FieldByName(QStringLiteral("est")).AsString().trimmed() != QStringLiteral("0");
        Lista->Cells(agencyCol, row).setColor(onLine ? kOnLine : kOffLine);
        total = total + q.FieldByName(QStringLiteral("ventas")).AsDecimal();
        ++count;
    });
    Label2->setText(gvb::rep::count(count));
    Label12->setText(agelinFormat(d, total));
    if (mode != QStringLiteral("1")) return;

    const gvb::report::DataSet snapshot = rows_;
    gvb::rep::PrintHeader h = gvb::rep::PrintHeader::of(d, QStringLiteral(".:: Reporte Agencias en Linea ::."));
    h.filters = {{QStringLiteral("Receptor:"), xbr->text()}, {QStringLiteral("Grupo :"), cGrupo->currentText()}};
    gvb::report::Report report;
    buildReport(report, h, snapshot.rowCount());
    timerHeld([&] { gvb::report::preview(report.layout(snapshot), gvb::report::PreviewWindow::Maximized, this); });
}

void TfrmAgelin::buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, int agencies) {
    r.title = QStringLiteral("Consulta de Numeros Jugados");
    r.page = {gvb::report::Paper::Letter, gvb::report::Orientation::Portrait, 10, 10, 10, 10};
    r.printIfEmpty = true;
    gvb::rep::addPrintHeader(r, h);
    struct Col {
        const char* header;
        const char* field;
        double w;
    };
    const Col cols[] = {{"Receptor", "banca", 30}, {"Cod_Agencia", "cod_agencia", 30}, {"Agencia", "nombre_age", 86},
                        {"Equipos", "cuantas", 20}, {"Version", "ver", 30}};
    auto& ch = r.columnHeader(6);
    auto& dt = r.detail(5);
    double x = 0;
    for (const Col& c : cols) {
        ch.label(x, 0, c.w, QString::fromUtf8(c.header)).bold();
        dt.field(x, 0, c.w, QString::fromUtf8(c.field)).upper();
        x += c.w;
    }
    auto& s = r.summary(8);
    s.label(0, 1, 40, QStringLiteral("Total de Agencias  :")).bold();
    s.label(40, 1, 40, gvb::rep::count(agencies));
}

void TfrmAgelin::cmdReporteClick() { Rellenao(QStringLiteral("1")); }

void TfrmAgelin::ListaCellDblClick(int col, int row) {
    if (col != Lista->ColumnOf(QStringLiteral("equipos"))) return;
    if (row < 0 || row >= Lista->RowCount()) return;
    TfrmAgelin2& f = gvb::ui::single<TfrmAgelin2>();
    const QString code = Lista->text(QStringLiteral("codigo"), row);
    f.xxre->setText(Lista->text(QStringLiteral("receptor"), row));
    f.xxage->setText(code + QStringLiteral(" ") + Lista->text(QStringLiteral("agencia"), row));
    f.xxage2->setText(code);
    timerHeld([&] { f.ShowModal(); });
}

void TfrmAgelin::BitBtn1Click() {
    if (Lista->RowCount() == 0) {
        ShowMessage(QStringLiteral("No hay informacion para exportar..."));
        return;
    }
    gvb::xl::ExportOptions o;
    o.title = QStringLiteral("Agencias en Linea ");
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:C")};
    timerHeld([&] { gvb::xl::ExportToExcel(*Lista, o); });
}

TfrmAgelin2::TfrmAgelin2(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAgelin2"));
    setCaption(QStringLiteral(".:: Dispositivos ::."));
    resize(480, 360);
    xxre = named(new QLabel(this), QStringLiteral("xxre"));
    xxage = named(new QLabel(this), QStringLiteral("xxage"));
    xxage2 = named(new QLabel(this), QStringLiteral("xxage2"));
    xxage2->hide();
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({{"version", "Version", ColumnKind::Text, 90},
                       {"ide", "Ide", ColumnKind::Text, 160},
                       {"usu", "Usuario", ColumnKind::Text, 120}});
    auto* head = new QHBoxLayout();
    head->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    head->addWidget(xxre);
    head->addWidget(new QLabel(QStringLiteral("Agencia: "), this));
    head->addWidget(xxage);
    head->addStretch();
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());
}

TfrmAgelin2::~TfrmAgelin2() {
    if (frmAgelin2 == this) frmAgelin2 = nullptr;
}

void TfrmAgelin2::FormShow() {
    TfrmData& d = data();
    Lista->ClearRows();
    const gvb::Outcome r = d.call(gvb::Retry::Read, d.Query1, QStringLiteral("bl_agemoni"),
                                  {QString(), QString(), xxage2->text(), gvb::identity::bank(d),
                                   gvb::identity::cheuser(d), gvb::identity::token(d)});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Lista, *r.query());
}
