#include "core/Usuredit.h"

#include "core/Data.h"
#include "core/PaymentOptions.h"
#include "core/Pickers.h"
#include "core/UserEditing.h"
#include "core/base/Scope.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmUsuredit* frmUsuredit = nullptr;

TfrmUsuredit::TfrmUsuredit(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmUsuredit"));
    setCaption(QStringLiteral(".:: Receptores ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto edit = [this](const char* name) { return named(new QLineEdit(this), QString::fromLatin1(name)); };
    nombre = edit("nombre");
    usuario = edit("usuario");
    clave = edit("clave");
    clave->setEchoMode(QLineEdit::Password);
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLoteria = edit("cLoteria");
    cLoteria->setReadOnly(true);
    cLoteria->setMaximumWidth(90);
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});
    cmdNiveles = named(new QPushButton(QStringLiteral("Niveles de Acceso"), this), QStringLiteral("cmdNiveles"));
    diasConsulta = edit("diasConsulta");
    diasCargo = edit("diasCargo");
    telefono = edit("telefono");
    diasClave = edit("diasClave");
    for (QLineEdit* e : {diasConsulta, diasCargo, telefono, diasClave})
        gvb::ui::KeyFilter::install(e, gvb::ui::KeyFilter::digits() + QChar(8), gvb::ui::KeyFilter::Drop);
    for (QLineEdit* e : {diasConsulta, diasCargo, diasClave}) e->setMaxLength(5);
    gvb::users::limitLengths(nombre, usuario, clave, telefono);

    gvb::PaymentButtons pay{};
    auto* pagos = gvb::buildPaymentOptions(this, pay);
    r0 = pay[0];
    r1 = pay[1];
    r2 = pay[2];
    r3 = pay[3];

    estadoActual = edit("estadoActual");
    receptorActual = edit("receptorActual");
    nivel = edit("nivel");
    xconfi = named(new QLabel(this), QStringLiteral("xconfi"));
    vi = named(new QLabel(this), QStringLiteral("vi"));
    for (QWidget* w : std::initializer_list<QWidget*>{estadoActual, receptorActual, nivel, xconfi, vi}) w->hide();

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Nombre :"), nombre);
    form->addRow(QStringLiteral("Usuario:"), usuario);
    form->addRow(QStringLiteral("Clave:"), clave);
    auto* banca = new QHBoxLayout();
    banca->addWidget(xbr, 1);
    banca->addWidget(cLoteria);
    form->addRow(QStringLiteral("Banca:"), banca);
    form->addRow(QStringLiteral("Estado:"), ccEstado);
    form->addRow(QStringLiteral("Dias Consulta :"), diasConsulta);
    form->addRow(QStringLiteral("Dias Cargo.. :"), diasCargo);
    form->addRow(QStringLiteral("Telefono :"), telefono);
    form->addRow(pagos);
    form->addRow(QStringLiteral("Dias Cambiar Clave :"), diasClave);
    form->addRow(cmdNiveles);

    cmdNiveles->setAutoDefault(false);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(cmdNiveles, &QPushButton::clicked, [this] { cmdNivelesClick(); });
}

TfrmUsuredit::~TfrmUsuredit() {
    if (frmUsuredit == this) frmUsuredit = nullptr;
}

void TfrmUsuredit::FormShow() {
    const TfrmData& d = data();
    ccEstado->setCurrentIndex(estadoActual->text() == u"A" ? 0 : 1);
    // An operator who is not a super user may change nothing of a super user.
    locked_ = gvb::users::lockedFor(data(), nivel->text());
    gvb::users::setEditable({nombre, clave, ccEstado, cmdNiveles, diasConsulta, diasCargo, telefono, r0, r1, r2, r3,
                             diasClave, cmdAceptar},
                            !locked_);
    if (!receptorActual->text().isEmpty()) {
        // An existing user stays in his sub-bank.
        xbr->setEnabled(false);
        xbr->setText(receptorActual->text());
        cLoteria->setText(receptorActual->text());
    } else {
        xbr->setEnabled(true);
        XSQL = gvb::scope::receiverPicker(d);
        const QString start = (vi->text().isEmpty() ? d.BDBANCA : vi->text()) + QLatin1Char(' ');
        if (!vi->text().isEmpty()) xbr->setEnabled(false);
        xbr->setText(start);
        cLoteria->setText(start);
    }
    gvb::setPaymentOption({r0, r1, r2, r3}, xconfi->text());
}

void TfrmUsuredit::xbrClick() {
    const TfrmData& d = data();
    gvb::pickReceiver(xbr, cLoteria,
                      {XSQL, this, 100, 200, d.BDBANCA == u"0001" ? QString() : d.BDBANCA});
}

void TfrmUsuredit::cmdNivelesClick() { gvb::users::editRights(nivel, QStringLiteral("R"), QStringLiteral("UR")); }

void TfrmUsuredit::cmdAceptarClick() {
    const gvb::users::User u{TfrmData::mino(cLoteria->text()),
                             nombre->text(),
                             usuario->text(),
                             clave->text(),
                             nivel->text(),
                             ccEstado->currentText() == u"Activado" ? QStringLiteral("A") : QStringLiteral("D"),
                             diasConsulta->text(),
                             diasCargo->text(),
                             telefono->text(),
                             gvb::paymentOption({r0, r1, r2, r3}),
                             diasClave->text(),
                             QString()};
    if (!gvb::users::save(data(), u, locked_)) {
        // Nothing was stored: the editor stays open.
        nombre->setFocus();
        return;
    }
    setModalResult(gvb::ui::mrOk);
}

void TfrmUsuredit::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
