#include "network/SeleRece2.h"

#include "core/Data.h"
#include "core/ReceiverTree.h"
#include "core/qespSearchTreeview.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSeleRece2* frmSeleRece2 = nullptr;

TfrmSeleRece2::TfrmSeleRece2(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmSeleRece2"));
    setCaption(QStringLiteral(".:: Listado De Receptores ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(560, 560);

    SearchBox = named(new QLineEdit(this), QStringLiteral("SearchBox"));
    Button1 = named(new QPushButton(QStringLiteral("Contraer Arbol"), this), QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Buscar :"), this));
    top->addWidget(SearchBox, 1);
    top->addWidget(Button1);

    tv = named(new TQespSearchTreeview(this), QStringLiteral("tv"));
    tv->SetSearchBox(SearchBox);
    gvb::paintReceiverTree(*tv, [this](const QVariantMap& values, const QString&) { return nodeLook(values); });

    xhijo = named(new QLabel(this), QStringLiteral("xhijo"));
    rojo = named(new QLabel(this), QStringLiteral("rojo"));
    elrece2 = named(new QLabel(this), QStringLiteral("elrece2"));
    gru2 = named(new QLabel(this), QStringLiteral("gru2"));
    for (QLabel* l : {rojo, elrece2, gru2}) l->hide();

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(xhijo);
    bottom->addLayout(buttons.layout(), 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(tv, 1);
    outer->addLayout(bottom);

    on(Button1, &QPushButton::clicked, [this] { Button1Click(); });
    on(tv, &TQespSearchTreeview::OnLeafNodeChecked,
       [this](TQespSearchTreeview*, QTreeWidgetItem* node) { tvLeafNodeChecked(node); });
}

TfrmSeleRece2::~TfrmSeleRece2() {
    if (frmSeleRece2 == this) frmSeleRece2 = nullptr;
}

void TfrmSeleRece2::FormShow() {
    expan = 1;
    Button1->setText(QStringLiteral("Contraer Arbol"));
    SearchBox->clear();
    xhijo->clear();
    // Until a receiver is chosen in this showing, the answer is the caller's own.
    gru2->setText(elrece2->text());
    if (!gvb::BuildReceiverTree(data(), *tv, gvb::receiverTree::receiverPicker())) return;
    tv->expandAll();
    if (tv->topLevelItemCount() > 0) tv->scrollToItem(tv->topLevelItem(0));
}

void TfrmSeleRece2::FormClose() {
    // The tree's storage file lives only while the picker is open.
    if (QFile::exists(gvb::ui::ArbolFile())) QFile::remove(gvb::ui::ArbolFile());
}

std::optional<gvb::ReceiverNodeLook> TfrmSeleRece2::nodeLook(const QVariantMap& values) const {
    if (rojo->text() != u"S" || values.isEmpty()) return std::nullopt;
    if (values.value(QStringLiteral("hijos")).toString() == u"0")
        return gvb::ReceiverNodeLook{QColor(), QColor(Qt::red), true, 11};
    const QString current = elrece2->text().section(QLatin1Char(' '), 0, 0);
    if (!current.isEmpty() && values.value(QStringLiteral("codigo")).toString() == current)
        return gvb::ReceiverNodeLook{QColor(), QColor(Qt::blue), true, 11};
    return std::nullopt;
}

void TfrmSeleRece2::tvLeafNodeChecked(QTreeWidgetItem* node) {
    if (!node) return;
    const QString hijos = TQespSearchTreeview::NodeValue(node, QStringLiteral("hijos")).toString();
    xhijo->setText(hijos == u"0" ? QStringLiteral("X") : QString());
    gru2->setText(TQespSearchTreeview::NodeCode(node) + QStringLiteral(" - ") +
                  TQespSearchTreeview::NodeValue(node, QStringLiteral("nombre")).toString());
}

void TfrmSeleRece2::Button1Click() { expan = gvb::toggleReceiverTree(*tv, *Button1, expan == 1) ? 1 : 0; }

void TfrmSeleRece2::cmdAgregarClick() {
    if (rojo->text() == u"S" && xhijo->text() == u"X") {
        ShowMessage(QStringLiteral("Los Receptores en color rojo no tienen Agencias directas...Seleccione otro.."));
        return;
    }
    setModalResult(gvb::ui::mrOk);
}

void TfrmSeleRece2::cmdCerrarClick() { Close(); }

void TfrmSeleRece2::reject() {
    gru2->setText(elrece2->text());
    TForm::reject();
}
