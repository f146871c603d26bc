#include "network/desautorece.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "core/GridFill.h"
#include "core/ReceiverTree.h"
#include "core/qespSearchTreeview.h"
#include "platform/Grid.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmdesautorece* frmdesautorece = nullptr;

Tfrmdesautorece::Tfrmdesautorece(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmdesautorece"));
    setCaption(QStringLiteral(".:: Desautorizar Receptores ::."));
    resize(900, 560);

    SearchBox = named(new QLineEdit(this), QStringLiteral("SearchBox"));
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Buscar :"), this));
    search->addWidget(SearchBox, 1);
    tv = named(new TQespSearchTreeview(this), QStringLiteral("tv"));
    tv->SetSearchBox(SearchBox);
    gvb::paintReceiverTree(*tv);
    auto* left = new QVBoxLayout;
    left->addLayout(search);
    left->addWidget(tv, 1);

    cLoteriar = named(new QLabel(this), QStringLiteral("cLoteriar"));
    listado = named(new gvb::ui::Grid(this), QStringLiteral("listado"));
    listado->SetColumns({
        {QStringLiteral("nombre"), QStringLiteral("Nombre de Maquina"), ColumnKind::Text, 200},
        {QStringLiteral("identificador"), QStringLiteral("I.D."), ColumnKind::Text, 260},
    });
    auto* right = new QVBoxLayout;
    right->addWidget(cLoteriar);
    right->addWidget(new QLabel(QStringLiteral("Listado de Equipos"), this));
    right->addWidget(listado, 1);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Desautorizar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 1);
    panes->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(panes, 1);
    outer->addLayout(buttons.layout());

    on(tv, &TQespSearchTreeview::OnLeafNodeChecked,
       [this](TQespSearchTreeview*, QTreeWidgetItem* node) { tvLeafNodeChecked(node); });
    on(listado, &gvb::ui::Grid::CellClick, [this] { listadoCellClick(); });
}

Tfrmdesautorece::~Tfrmdesautorece() {
    if (frmdesautorece == this) frmdesautorece = nullptr;
}

void Tfrmdesautorece::FormShow() {
    SearchBox->clear();
    cLoteriar->clear();
    listado->ClearRows();
    cmdAgregar->setEnabled(false);
    gvb::BuildReceiverTree(data(), *tv, gvb::receiverTree::deauthorisation());
}

void Tfrmdesautorece::FormClose() {
    if (QFile::exists(gvb::ui::ArbolFile())) QFile::remove(gvb::ui::ArbolFile());
}

void Tfrmdesautorece::tvLeafNodeChecked(QTreeWidgetItem* node) {
    if (!node) return;
    cLoteriar->setText(TQespSearchTreeview::NodeCode(node) + QStringLiteral(" - ") +
                       TQespSearchTreeview::NodeValue(node, QStringLiteral("nombre")).toString());
    cmdAgregar->setEnabled(false);
    Rellenao();
}

void Tfrmdesautorece::Rellenao() {
    const QString code = TfrmData::mino(cLoteriar->text());
    if (code.isEmpty() || code == u"0001") return;
    TfrmData& d = data();
    listado->ClearRows();
    // The identifiers are installation tokens, which the console's account cannot read itself: the
    // server lists the registrations of a receiver of the console's own sub-tree.
    const gvb::Outcome r = d.call(gvb::Retry::Read, d.Query, QStringLiteral("b_rec_aut_lista"), {code});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*listado, q, [&](int row) {
        listado->Cells(QStringLiteral("nombre"), row) = q.FieldByName(QStringLiteral("nombre")).AsString().toUpper();
        listado->Cells(QStringLiteral("identificador"), row) =
            q.FieldByName(QStringLiteral("identificador")).AsString().toUpper();
    });
}

void Tfrmdesautorece::listadoCellClick() {
    if (listado->SelectedRow() >= 0) cmdAgregar->setEnabled(true);
}

void Tfrmdesautorece::cmdAgregarClick() {
    const int row = listado->SelectedRow();
    if (row < 0) return;
    TfrmData& d = data();
    const QString code = TfrmData::mino(cLoteriar->text());
    const QString machine = listado->text(QStringLiteral("nombre"), row);
    const QString ident = listado->text(QStringLiteral("identificador"), row);
    const QString user = gvb::identity::cheuser(d);
    const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query1, QStringLiteral("b_rec_aut"),
                                      {code, ident, user, "D", gvb::identity::kIp}, QStringLiteral("paso"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    if (r.value(QStringLiteral("paso")) == u"1")
        d.audit(QStringLiteral("Elimino el Equipo: ") + machine + QStringLiteral("  Id: ") + ident +
                QStringLiteral(" del Receptor: ") + cLoteriar->text());
    cmdAgregar->setEnabled(false);
    Rellenao();
}

void Tfrmdesautorece::cmdCerrarClick() { Close(); }
