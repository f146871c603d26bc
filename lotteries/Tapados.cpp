#include "lotteries/Tapados.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "core/ReceiverTree.h"
#include "core/qespSearchTreeview.h"
#include "lotteries/Atapado.h"
#include "lotteries/LimitLists.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "reports/DrillInputs.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

TfrmTapados* frmTapados = nullptr;

namespace {

const QChar kTapadosCr(13);

}  // namespace

QString TfrmTapados::listStatement(const QString& receiver, const QString& lottery, bool monitor,
                                   const std::function<QString(const QString&)>& quote) {
    const QString clause = monitor ? QStringLiteral(" and substr(tipo,1,1)=") + quote(QStringLiteral("G")) : QString();
    const QString order = QStringLiteral(" order by cod_loteria,tipo");
    const bool allReceivers = receiver == gvb::scope::kAllListed;
    const bool allLotteries = lottery == gvb::scope::kAllLotteriesListed;
    if (!allReceivers && !allLotteries)
        return QStringLiteral("select * from tapados2 WHERE cod_loteria=") + quote(lottery) +
               QStringLiteral(" and cod_banca=") + quote(receiver) + clause + order;
    if (!allReceivers)
        return QStringLiteral("select * from tapados2 where cod_banca=") + quote(receiver) + clause + order;
    if (!allLotteries)
        return QStringLiteral("select * from tapados2 WHERE cod_loteria=") + quote(lottery) + clause + order;
    return QStringLiteral("select * from tapados2 where id>=0") + clause + order;
}

TfrmTapados::TfrmTapados(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmTapados"));
    setCaption(QStringLiteral("...::: Números Tapados y Topes :::..."));
    resize(1000, 620);

    const gvb::limits::ReceiverPane pane = gvb::limits::receiverPane(this);
    SearchBox = pane.SearchBox;
    Button1 = pane.Button1;
    tv = pane.tv;

    cLoteriar = named(new QLabel(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    cLoteriar2 = named(new QLabel(this), QStringLiteral("cLoteriar2"));
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));
    cmdMonitorear = named(new QPushButton(QStringLiteral("Monitorear"), this), QStringLiteral("cmdMonitorear"));
    cmdParar = named(new QPushButton(QStringLiteral("Parar"), this), QStringLiteral("cmdParar"));
    for (QPushButton* b : {cmdMonitorear, cmdParar}) b->setAutoDefault(false);
    Seg = named(new QLineEdit(QStringLiteral("00"), this), QStringLiteral("Seg"));
    Seg->setReadOnly(true);
    Seg->setMaximumWidth(40);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor:"), this));
    top->addWidget(cLoteriar2, 1);
    top->addWidget(new QLabel(QStringLiteral("Loteria:"), this));
    top->addWidget(cLoteria);
    top->addWidget(cmdMonitorear);
    top->addWidget(cmdParar);
    top->addWidget(new QLabel(QStringLiteral("Seg."), this));
    top->addWidget(Seg);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->setRowSelect(true);
    Lista->SetColumns({
        {QStringLiteral("cod_banca"), QStringLiteral("Receptor"), ColumnKind::Text, 80},
        {QStringLiteral("cod_loteria"), QStringLiteral("Cod_Loteria"), ColumnKind::Text, 130},
        {QStringLiteral("numero"), QStringLiteral("Numero"), ColumnKind::Text, 90},
        {QStringLiteral("tope"), QStringLiteral("Tope"), ColumnKind::Money, 70, QStringLiteral("##0.00")},
        {QStringLiteral("tipo"), QStringLiteral("Tipo"), ColumnKind::Text, 50},
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), ColumnKind::Date, 90},
        {QStringLiteral("id"), QStringLiteral("id"), ColumnKind::Text, 0, {}, false},
        {QStringLiteral("nivel"), QStringLiteral("Nivel"), ColumnKind::Text, 50},
    });
    gvb::ui::PopupMenu popup(this, Lista);
    MenuItem1 = popup.add(QStringLiteral("Destapar Item"), QStringLiteral("MenuItem1"), [this] { MenuItem1Click(); });
    MenuItem2 = popup.add(QStringLiteral("Destapar Loteria"), QStringLiteral("MenuItem2"), [this] { MenuItem2Click(); });
    MenuItem3 = popup.add(QStringLiteral("Destapar Todo"), QStringLiteral("MenuItem3"), [this] { MenuItem3Click(); });

    cTotal = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("cTotal"));
    gvb::ui::ButtonRow buttons(this);
    buttons.addWidget(new QLabel(QStringLiteral("Total de Numeros Tapados:"), this));
    buttons.addWidget(cTotal);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(Lista, 1);
    right->addLayout(buttons.layout());
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(pane.layout, 2);
    outer->addLayout(right, 5);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(30000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);

    on(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    on(tv, &TQespSearchTreeview::OnLeafNodeChecked,
       [this](TQespSearchTreeview*, QTreeWidgetItem* node) { tvLeafNodeChecked(node); });
    on(cLoteria, &QComboBox::currentIndexChanged, [this] { cLoteriaClick(); });
    on(cmdMonitorear, &QPushButton::clicked, [this] { cmdMonitorearClick(); });
    on(cmdParar, &QPushButton::clicked, [this] { cmdPararClick(); });
    on(Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
    on(Timer2, &QTimer::timeout, [this] { Timer2Timer(); });
    on(Lista, &gvb::ui::Grid::CellDblClick, [this](int, int row) { ListaCellDblClick(row); });
}

TfrmTapados::~TfrmTapados() {
    if (frmTapados == this) frmTapados = nullptr;
}

void TfrmTapados::FormShow() {
    TfrmData& d = data();
    expan = 1;
    Button1->setText(QStringLiteral("Contraer Arbol"));
    stopMonitor();
    Seg->setText(QStringLiteral("00"));
    SearchBox->clear();
    Lista->ClearRows();
    cTotal->setText(QStringLiteral("0"));

    if (!gvb::BuildReceiverTree(data(), *tv, gvb::receiverTree::blockedNumbers())) return;
    // The first node is the receiver in view: "TODOS" at the head office, the console's own row at a
    // sub-bank.
    cLoteriar->clear();
    cLoteriar2->clear();
    if (tv->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = tv->topLevelItem(0);
        cLoteriar->setText(TQespSearchTreeview::NodeCode(first));
        cLoteriar2->setText(first->text(0).section(u'*', 0, 0));
        tv->setCurrentItem(first);
        tv->scrollToItem(first);
    }

    if (!gvb::limits::fillLotteryChoice(d, *cLoteria)) return;
    Actualizar();
}

void TfrmTapados::FormClose() {
    stopMonitor();
    if (QFile::exists(gvb::ui::ArbolFile())) QFile::remove(gvb::ui::ArbolFile());
}

void TfrmTapados::fill(gvb::Query& q) {
    gvb::fillGrid(*Lista, q, [&](int row) {
        Lista->Cells(QStringLiteral("fecha"), row) = q.FieldByName(QStringLiteral("fecha")).AsDate();
        Lista->Cells(QStringLiteral("nivel"), row) = q.FieldByName(QStringLiteral("tipo")).AsString();
    });
    cTotal->setText(QString::number(Lista->RowCount()));
}

void TfrmTapados::Actualizar() {
    TfrmData& d = data();
    const QString statement = listStatement(cLoteriar->text(), cLoteria->currentText(), monitor == 1,
                                            [&d](const QString& v) { return d.Q(v); });
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
    if (!r) {
        gvb::showFailure(r);   // the grid keeps what it showed
        return;
    }
    fill(*r.query());
}

void TfrmTapados::Timer1Timer() {
    // The monitor's reload: a query object of its own, and no activity of the user.
    TfrmData& d = data();
    if (!monitorQuery_) monitorQuery_ = std::make_unique<gvb::Query>(&d.Loteria, QStringLiteral("tapados"));
    monitorQuery_->setConnection(&d.Loteria);
    const gvb::Outcome r = d.select(gvb::Retry::Quiet, monitorQuery_.get(),
                                    listStatement(cLoteriar->text(), cLoteria->currentText(), monitor == 1,
                                                  [&d](const QString& v) { return d.Q(v); }));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    fill(*r.query());
}

void TfrmTapados::Timer2Timer() {
    segundos += 1;
    if (segundos == 31) segundos = 0;
    Seg->setText(QString::number(segundos));
}

void TfrmTapados::cmdMonitorearClick() {
    monitor = 1;
    cmdMonitorear->setEnabled(false);
    cmdParar->setEnabled(true);
    Timer1->start();
    Timer2->start();
    Actualizar();
}

void TfrmTapados::stopMonitor() {
    monitor = 0;
    Timer1->stop();
    Timer2->stop();
    cmdMonitorear->setEnabled(true);
    cmdParar->setEnabled(false);
}

void TfrmTapados::cmdPararClick() {
    stopMonitor();
    Seg->setText(QStringLiteral("00"));
    Actualizar();
}

void TfrmTapados::tvLeafNodeChecked(QTreeWidgetItem* node) {
    if (!node) return;
    cLoteriar->setText(TQespSearchTreeview::NodeCode(node));
    cLoteriar2->setText(node->text(0).section(u'*', 0, 0));
    Actualizar();
}

void TfrmTapados::cLoteriaClick() { Actualizar(); }

void TfrmTapados::Button1Click() { expan = gvb::toggleReceiverTree(*tv, *Button1, expan == 1) ? 1 : 0; }

bool TfrmTapados::selectedEntry(Entry& e) const {
    const int row = Lista->SelectedRow();
    if (row < 0 || row >= Lista->RowCount()) return false;
    e.receiver = Lista->text(QStringLiteral("cod_banca"), row);
    e.lottery = Lista->text(QStringLiteral("cod_loteria"), row);
    e.number = Lista->text(QStringLiteral("numero"), row);
    e.kind = Lista->text(QStringLiteral("tipo"), row);
    e.id = Lista->text(QStringLiteral("id"), row);
    return !e.id.isEmpty();
}

void TfrmTapados::MenuItem1Click() {
    Entry e;
    if (!selectedEntry(e)) return;
    const QString item = QStringLiteral(" Cod Loteria :") + e.lottery + QStringLiteral("    Nro: ") + e.number +
                         QStringLiteral("    Tipo: ") + e.kind;
    TfrmData& d = data();
    if (!gvb::limits::confirmedDeletion(d, QStringLiteral("Esta seguro de Destapar ") + kTapadosCr + item,
                                        QStringLiteral("b_tapados_borrar"), {QString(), QString(), e.id}))
        return;
    d.audit(QStringLiteral("Destapo Nros: ") + item);
    Actualizar();
}

void TfrmTapados::MenuItem2Click() {
    Entry e;
    if (!selectedEntry(e)) return;
    TfrmData& d = data();
    if (!gvb::limits::confirmedDeletion(
            d, QStringLiteral("Esta seguro de Destapar ") + kTapadosCr + QStringLiteral(" Toda la Loteria :") + e.lottery,
            QStringLiteral("b_tapados_borrar"), {e.receiver, e.lottery, QStringLiteral("0")}))
        return;
    d.audit(QStringLiteral("Destapo Nros:  Toda la Loteria :") + e.lottery + e.number + QStringLiteral("    Tipo: ") +
            e.kind);
    Actualizar();
}

void TfrmTapados::MenuItem3Click() {
    Entry e;
    if (!selectedEntry(e)) return;
    TfrmData& d = data();
    if (!gvb::limits::confirmedDeletion(
            d, QStringLiteral("Esta seguro de Destapar ") + kTapadosCr + QStringLiteral(" Todo lo que Pertenece a este Receptor"),
            QStringLiteral("b_tapados_borrar"), {e.receiver, gvb::scope::kAllLotteries, QStringLiteral("0")}))
        return;
    // The receiver whose entries went, which under "TODOS" is the row's and not the one in view.
    d.audit(QStringLiteral("Destapo Nros: Todo lo que Pertenece a este Receptor") + e.receiver);
    Actualizar();
}

void TfrmTapados::cmdAgregarClick() {
    const QString receiver = cLoteriar->text();
    if (receiver.isEmpty()) return;
    auto& f = gvb::ui::single<TfrmAtapado>();
    f.receptor->setText(receiver);
    f.ShowModal();
    Actualizar();
}

void TfrmTapados::ListaCellDblClick(int row) {
    if (row < 0 || row >= Lista->RowCount()) return;
    const QString number = Lista->text(QStringLiteral("numero"), row);
    if (!number.startsWith(u'N')) {
        ShowMessage(QStringLiteral("Solo Aplica a Numeros Normales...No a series ni Permutas..."));
        return;
    }
    // The number search belongs to the sales monitoring; until it is there, nothing opens.
    gvb::rep::openNumberSearch({Lista->text(QStringLiteral("cod_banca"), row), data().SDate(),
                                Lista->text(QStringLiteral("cod_loteria"), row), number});
}

void TfrmTapados::cmdCerrarClick() { Close(); }
