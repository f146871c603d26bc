#include "expenses/Modifigas.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "expenses/ConceptTree.h"
#include "expenses/ExpenseKit.h"
#include "expenses/ListadoGas.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmModifigas* frmModifigas = nullptr;

TfrmModifigas::TfrmModifigas(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmModifigas"));
    setCaption(QStringLiteral(".:: Cargar Gastos Conceptos :."));
    resize(440, 240);
    marca = named(new QLabel(this), QStringLiteral("marca"));
    marca->hide();
    xid = named(new QLineEdit(this), QStringLiteral("xid"));
    xid->hide();
    id = named(new QLabel(this), QStringLiteral("id"));
    descripcion = named(new QLineEdit(this), QStringLiteral("descripcion"));
    descripcion->setMaxLength(100);
    conceptoPadre = named(new QLineEdit(this), QStringLiteral("conceptoPadre"));
    tipo = named(new QComboBox(this), QStringLiteral("tipo"));
    tipo->addItems({QStringLiteral("0-G.Agrupador"), QStringLiteral("1-G.Final")});
    tipo->setCurrentIndex(0);
    banca = named(new QLabel(this), QStringLiteral("banca"));
    cmdPadre = named(new QPushButton(QStringLiteral("Gasto Padre"), this), QStringLiteral("cmdPadre"));
    on(cmdPadre, &QPushButton::clicked, [this] { cmdPadreClick(); });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Id  :"), id);
    fields->addRow(QStringLiteral("Descripcion :"), descripcion);
    auto* parentRow = new QHBoxLayout;
    parentRow->addWidget(conceptoPadre, 1);
    parentRow->addWidget(cmdPadre);
    fields->addRow(QStringLiteral("Padre :"), parentRow);
    fields->addRow(QStringLiteral("Tipo :"), tipo);
    fields->addRow(QStringLiteral("Receptor :"), banca);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addStretch(1);
    outer->addLayout(buttons.layout());
}

TfrmModifigas::~TfrmModifigas() {
    if (frmModifigas == this) frmModifigas = nullptr;
}

void TfrmModifigas::FormShow() {
    banca->setText(data().BDBANCA);
    if (marca->text() == u"A") {
        descripcion->clear();
        conceptoPadre->setText(QStringLiteral("0"));
        xid->setText(QStringLiteral("0"));
        id->clear();
    } else {
        xid->setText(id->text());
    }
}

void TfrmModifigas::cmdPadreClick() {
    TfrmListadoGas::pick(QStringLiteral("1"));
}

void TfrmModifigas::cmdAceptarClick() {
    TfrmData& d = data();
    const QString parent = conceptoPadre->text() == u"0" ? QStringLiteral("0")
                                                         : gvb::expenses::conceptIdOf(conceptoPadre->text());
    const std::optional<QString> baca = gvb::expenses::writerAnswer(d, QStringLiteral("b_gastos_concepto"),
                                                                    {xid->text(), descripcion->text(), parent,
                                                                     QString::number(tipo->currentIndex()), marca->text(),
                                                                     gvb::identity::cheuser(d), gvb::identity::bank(d),
                                                                     gvb::identity::token(d)},
                                                                    QStringLiteral("baca"));
    if (!baca) return;
    setModalResult(gvb::ui::mrOk);
    ShowMessage(*baca);
}
