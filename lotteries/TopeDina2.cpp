#include "lotteries/TopeDina2.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/ReceiverTree.h"
#include "core/base/Scope.h"
#include "core/qespSearchTreeview.h"
#include "lotteries/AtopeDina.h"
#include "lotteries/LimitLists.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <stdexcept>

TfrmTopeDina2* frmTopeDina2 = nullptr;

namespace {

const QChar kTopeDinaCr(13);

}  // namespace

QString TfrmTopeDina2::listStatement(const QString& receiver, const QString& lottery,
                                     const std::function<QString(const QString&)>& quote) {
    const QString select = QStringLiteral("select *,b_niv_rec(cod_banca) as niv from b_topes_dinamicos");
    const QString order = QStringLiteral(" order by niv,cod_banca,cod_loteria");
    const bool allReceivers = receiver == gvb::scope::kAllListed;
    const bool allLotteries = lottery == gvb::scope::kAllLotteriesListed;
    if (allReceivers && allLotteries) return select + order;
    if (allReceivers) return select + QStringLiteral(" WHERE cod_loteria=") + quote(lottery) + order;
    if (allLotteries) return select + QStringLiteral(" where cod_banca=") + quote(receiver) + order;
    return select + QStringLiteral(" WHERE cod_loteria=") + quote(lottery) + QStringLiteral(" and cod_banca=") +
           quote(receiver) + order;
}

TfrmTopeDina2::TfrmTopeDina2(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmTopeDina2"));
    setCaption(QStringLiteral(".:: Topes Dinamicos ::."));
    resize(1000, 620);

    const gvb::limits::ReceiverPane pane = gvb::limits::receiverPane(this);
    SearchBox = pane.SearchBox;
    Button1 = pane.Button1;
    tv = pane.tv;

    cLoteriar = named(new QLabel(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    cLoteriar2 = named(new QLabel(this), QStringLiteral("cLoteriar2"));
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor:"), this));
    top->addWidget(cLoteriar2, 1);
    top->addWidget(new QLabel(QStringLiteral("Loteria:"), this));
    top->addWidget(cLoteria);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->setRowSelect(true);
    Lista->SetColumns({
        {QStringLiteral("cod_banca"), QStringLiteral("Receptor"), ColumnKind::Text, 80},
        {QStringLiteral("cod_loteria"), QStringLiteral("Cod_Loteria"), ColumnKind::Text, 130},
        {QStringLiteral("minutos"), QStringLiteral("Minutos"), ColumnKind::Text, 70},
        {QStringLiteral("tipo"), QStringLiteral("Tipo"), ColumnKind::Text, 50},
        {QStringLiteral("porcentaje"), QStringLiteral("Porcentaje"), ColumnKind::Text, 80},
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), ColumnKind::Text, 90},
        {QStringLiteral("id"), QStringLiteral("id"), ColumnKind::Text, 0, {}, false},
        {QStringLiteral("niv"), QStringLiteral("Nivel"), ColumnKind::Text, 50},
    });
    gvb::ui::PopupMenu popup(this, Lista);
    MenuItem1 = popup.add(QStringLiteral("Borrar Item"), QStringLiteral("MenuItem1"), [this] { MenuItem1Click(); });
    MenuItem2 = popup.add(QStringLiteral("Borrar Loteria"), QStringLiteral("MenuItem2"), [this] { MenuItem2Click(); });
    MenuItem3 = popup.add(QStringLiteral("Borrar Todo"), QStringLiteral("MenuItem3"), [this] { MenuItem3Click(); });

    totalFilas = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("totalFilas"));
    gvb::ui::ButtonRow buttons(this);
    buttons.addWidget(new QLabel(QStringLiteral("Total de Topes:"), this));
    buttons.addWidget(totalFilas);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    BitBtn1 = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });

    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(Lista, 1);
    right->addLayout(buttons.layout());
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(pane.layout, 2);
    outer->addLayout(right, 5);

    on(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    on(tv, &TQespSearchTreeview::OnLeafNodeChecked,
       [this](TQespSearchTreeview*, QTreeWidgetItem* node) { tvLeafNodeChecked(node); });
    // A change reloads the list; so does choosing the entry already shown, which changes nothing.
    on(cLoteria, &QComboBox::currentIndexChanged, [this] {
        changed_ = true;
        cLoteriaChange();
    });
    on(cLoteria, &QComboBox::activated, [this] {
        if (!changed_) cLoteriaChange();
        changed_ = false;
    });
}

TfrmTopeDina2::~TfrmTopeDina2() {
    if (frmTopeDina2 == this) frmTopeDina2 = nullptr;
}

void TfrmTopeDina2::FormShow() {
    TfrmData& d = data();
    expan = true;
    Button1->setText(QStringLiteral("Contraer Arbol"));
    SearchBox->clear();
    Lista->ClearRows();
    totalFilas->setText(QStringLiteral("0"));

    gvb::BuildReceiverTree(data(), *tv, gvb::receiverTree::dynamicLimits());
    if (tv->topLevelItemCount() > 0) {
        tv->setCurrentItem(tv->topLevelItem(0));
        tv->scrollToItem(tv->topLevelItem(0));
    }
    const QString start = d.BDBANCA == gvb::scope::kHeadOfficeCode ? gvb::scope::kAllListed : d.BDBANCA;
    cLoteriar->setText(start);
    cLoteriar2->setText(start);

    if (!gvb::limits::fillLotteryChoice(d, *cLoteria)) return;
    Actualizar();
}

void TfrmTopeDina2::FormClose() {
    if (QFile::exists(gvb::ui::ArbolFile())) QFile::remove(gvb::ui::ArbolFile());
}

void TfrmTopeDina2::Actualizar() {
    TfrmData& d = data();
    const QString statement =
        listStatement(cLoteriar->text(), cLoteria->currentText(), [&d](const QString& v) { return d.Q(v); });
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
    if (!r) {
        gvb::showFailure(r);   // the grid keeps what it showed
        return;
    }
    gvb::fillGrid(*Lista, *r.query());
    totalFilas->setText(QString::number(Lista->RowCount()));
}

void TfrmTopeDina2::tvLeafNodeChecked(QTreeWidgetItem* node) {
    if (!node) return;
    // The code, and the text up to the '*' (nothing for "TODOS -", which has none). The list follows
    // at the next lottery change.
    cLoteriar->setText(TQespSearchTreeview::NodeCode(node));
    const QString text = node->text(0);
    const qsizetype star = text.indexOf(u'*');
    cLoteriar2->setText(star < 0 ? QString() : text.left(star));
}

void TfrmTopeDina2::cLoteriaChange() { Actualizar(); }

void TfrmTopeDina2::Button1Click() { expan = gvb::toggleReceiverTree(*tv, *Button1, expan); }

void TfrmTopeDina2::cmdAgregarClick() {
    const QString receiver = cLoteriar->text();
    if (receiver.isEmpty()) return;
    auto& f = gvb::ui::single<TfrmAtopeDina>();
    f.receptor->setText(receiver);
    f.ShowModal();
    Actualizar();
}

bool TfrmTopeDina2::selectedRule(Rule& r) const {
    const int row = Lista->SelectedRow();
    if (row < 0 || row >= Lista->RowCount()) return false;
    r.receiver = Lista->text(QStringLiteral("cod_banca"), row);
    r.lottery = Lista->text(QStringLiteral("cod_loteria"), row);
    r.minutes = Lista->text(QStringLiteral("minutos"), row);
    r.kind = Lista->text(QStringLiteral("tipo"), row);
    r.id = Lista->text(QStringLiteral("id"), row);
    return !r.id.isEmpty();
}

void TfrmTopeDina2::erase(const QString& question, const gvb::SqlArgs& args) {
    if (gvb::limits::confirmedDeletion(data(), QStringLiteral("Esta seguro de Borrar ") + kTopeDinaCr + question,
                                       QStringLiteral("b_top_dina_bor"), args))
        Actualizar();
}

void TfrmTopeDina2::MenuItem1Click() {
    Rule r;
    if (!selectedRule(r)) return;
    erase(QStringLiteral(" Cod Loteria :") + r.lottery + QStringLiteral("  Minutos: ") + r.minutes +
              QStringLiteral("    Tipo: ") + r.kind,
          {QString(), QString(), r.id});
}

void TfrmTopeDina2::MenuItem2Click() {
    Rule r;
    if (!selectedRule(r)) return;
    erase(QStringLiteral(" Toda la Loteria :") + r.lottery, {r.receiver, r.lottery, QStringLiteral("0")});
}

void TfrmTopeDina2::MenuItem3Click() {
    Rule r;
    if (!selectedRule(r)) return;
    // The selected row's receiver, whatever lottery the combo shows.
    erase(QStringLiteral(" Todo lo que Pertenece a este Receptor"),
          {r.receiver, gvb::scope::kAllLotteries, QStringLiteral("0")});
}

void TfrmTopeDina2::BitBtn1Click() { Close(); }
