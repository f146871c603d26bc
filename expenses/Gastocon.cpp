#include "expenses/Gastocon.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "core/ReceiverTree.h"
#include "core/qespSearchTreeview.h"
#include "expenses/ExpenseKit.h"
#include "expenses/Modifigas.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGastocon* frmGastocon = nullptr;

TfrmGastocon::TfrmGastocon(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmGastocon"));
    setCaption(QStringLiteral(".:: Gastos Conceptos ::."));
    resize(520, 560);
    tv = named(new TQespSearchTreeview(this), QStringLiteral("tv"));
    tv->setToolTip(QStringLiteral("Doble Click para seleccionar cualquier gasto.."));
    gvb::expenses::paintConceptTree(*tv, [this] { return &conceptos; });
    sele = named(new QLabel(this), QStringLiteral("sele"));
    sele->hide();

    gvb::ui::ButtonRow search(this);
    search.addWidget(new QLabel(QStringLiteral("Buscar :"), this));
    SearchBox = search.add(new QLineEdit(this), QStringLiteral("SearchBox"));
    tv->SetSearchBox(SearchBox);

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdModificar = buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"), [this] { cmdModificarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    cmdExpandir = buttons.add(QStringLiteral("Expandir Arbol"), QStringLiteral("cmdExpandir"), [this] { cmdExpandirClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(search.layout());
    outer->addWidget(tv, 1);
    outer->addLayout(buttons.layout());
    on(tv, &TQespSearchTreeview::OnLeafNodeChecked, [this](TQespSearchTreeview*, QTreeWidgetItem* node) {
        if (node) sele->setText(node->text(0));
    });
    on(tv, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* node, int) {
        if (node) sele->setText(node->text(0));
    });
}

TfrmGastocon::~TfrmGastocon() {
    if (frmGastocon == this) frmGastocon = nullptr;
}

void TfrmGastocon::FormShow() {
    sele->clear();
    tv->clear();
    refresh();
}

void TfrmGastocon::Matriz() { gvb::expenses::loadConcepts(data(), conceptos); }

void TfrmGastocon::Arbol() {
    TfrmData& d = data();
    gvb::expenses::buildConceptTree(d, *tv,
                                    QStringLiteral("SELECT * from gastos_concepto where banca=") + d.Q(d.BDBANCA) +
                                        QStringLiteral(" ORDER by id,id_pad"));
}

void TfrmGastocon::refresh() {
    Matriz();
    Arbol();
}

void TfrmGastocon::cmdExpandirClick() { expan = gvb::toggleReceiverTree(*tv, *cmdExpandir, expan); }

void TfrmGastocon::cmdAgregarClick() {
    auto& editor = gvb::ui::single<TfrmModifigas>();
    editor.marca->setText(QStringLiteral("A"));
    editor.ShowModal();
    refresh();
}

void TfrmGastocon::cmdModificarClick() {
    if (sele->text().isEmpty()) return;
    const QString id = gvb::expenses::conceptIdOf(sele->text());
    const gvb::expenses::Concept c = conceptos.value(id);
    auto& editor = gvb::ui::single<TfrmModifigas>();
    editor.descripcion->setText(c.descripcion);
    editor.conceptoPadre->setText(c.id_pad == u"0" || c.id_pad.isEmpty()
                                      ? QStringLiteral("0")
                                      : c.id_pad + QStringLiteral(" -") + conceptos.value(c.id_pad).descripcion);
    editor.tipo->setCurrentIndex(c.tipo == u"1" ? 1 : 0);
    editor.id->setText(id);
    editor.marca->setText(QStringLiteral("M"));
    editor.ShowModal();
    refresh();
}

void TfrmGastocon::cmdEliminarClick() {
    if (!Confirm(QStringLiteral("Advertencia"),
                 QStringLiteral("Esta seguro de eliminar: \r- Gasto: ") + sele->text()))
        return;
    TfrmData& d = data();
    const std::optional<QString> baca = gvb::expenses::writerAnswer(
        d, QStringLiteral("b_gastos_concepto"),
        {gvb::expenses::conceptIdOf(sele->text()), QString(), QString(), QString(), QStringLiteral("E"),
         gvb::identity::cheuser(d), gvb::identity::bank(d), gvb::identity::token(d)},
        QStringLiteral("baca"));
    if (baca) ShowMessage(*baca);
    refresh();
}
