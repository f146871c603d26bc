/*
 * Edits one mobile-device user and sends it through b_cel_usuarios. The caller fills the visible
 * boxes and the hidden op, existente, estadoActual and nivo labels before showing the form.
 * FormShow then locks or unlocks the login and the sub-bank according to op, and sets the state
 * combo. The "* R *" and "Niveles Acceso" buttons open the TfrmSeleRece2 and TfrmDM_usua4
 * singletons modally and copy their results into elrece and nivo. cmdAgregarClick checks the
 * required boxes for a new user and sends the call once. It then closes the form, unless the call
 * fails or the server reports an existing login.
 */
#include "network/Dm_Usua3.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "network/DM_usua4.h"
#include "network/SeleRece2.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <stdexcept>

TfrmDm_Usua3* frmDm_Usua3 = nullptr;

namespace {

// What b_cel_usu holds (longer values would be refused).
constexpr int kDmUsua3Login = 30;
constexpr int kDmUsua3Name = 100;
constexpr int kDmUsua3Password = 100;
// This box accepts only digits, so six characters cap the value at 999999.
constexpr int kDmUsua3Days = 6;

// cmdAgregarClick compares the password box with exactly these four asterisks; on a match it sends
// an empty text instead of a password.
const QString kDmUsua3Keep = QStringLiteral("****");

}  // namespace

TfrmDm_Usua3::TfrmDm_Usua3(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmDm_Usua3"));
    setCaption(QStringLiteral(".:: Datos Usuarios Moviles ::."));
    resize(460, 320);

    // Each box gets its length cap here, so a value longer than the server's column cannot be
    // typed.
    auto edit = [this](const char* name, int maxLength) {
        auto* e = named(new QLineEdit(this), QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    nombreUsuario = edit("nombreUsuario", kDmUsua3Name);
    login = edit("login", kDmUsua3Login);
    claveTexto = edit("claveTexto", kDmUsua3Password);
    claveTexto->setEchoMode(QLineEdit::Password);
    Label3 = named(new QLabel(QStringLiteral("Clave:"), this), QStringLiteral("Label3"));
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});
    diasConsulta = edit("diasConsulta", kDmUsua3Days);
    diasConsulta->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), diasConsulta));
    elrece = named(new QLabel(this), QStringLiteral("elrece"));
    elrece->setFrameShape(QFrame::StyledPanel);
    el_reso = named(new QPushButton(QStringLiteral("* R *"), this), QStringLiteral("el_reso"));
    el_reso->setAutoDefault(false);
    cmdNiveles = named(new QPushButton(QStringLiteral("Niveles Acceso"), this), QStringLiteral("cmdNiveles"));
    cmdNiveles->setAutoDefault(false);
    op = named(new QLabel(this), QStringLiteral("op"));
    existente = named(new QLabel(this), QStringLiteral("existente"));
    estadoActual = named(new QLineEdit(this), QStringLiteral("estadoActual"));
    nivo = named(new QLabel(this), QStringLiteral("nivo"));
    // These hidden widgets carry the caller's settings for the showing. FormShow and
    // cmdAgregarClick read them, and they are never displayed.
    for (QWidget* w : std::initializer_list<QWidget*>{op, existente, estadoActual, nivo}) w->hide();

    auto* receptor = new QHBoxLayout;
    receptor->addWidget(elrece, 1);
    receptor->addWidget(el_reso);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nombre del Usuario:"), nombreUsuario);
    form->addRow(QStringLiteral("Usuario:"), login);
    form->addRow(Label3, claveTexto);
    form->addRow(QStringLiteral("Estado:"), ccEstado);
    form->addRow(QStringLiteral("Dias Consulta :"), diasConsulta);
    form->addRow(QStringLiteral("Receptor:"), receptor);
    form->addRow(QString(), cmdNiveles);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addStretch(1);
    outer->addLayout(buttons.layout());

    // The picker and rights buttons are wired here; Aceptar and Cerrar were wired through the
    // button row.
    on(el_reso, &QPushButton::clicked, [this] { el_resoClick(); });
    on(cmdNiveles, &QPushButton::clicked, [this] { cmdNivelesClick(); });
}

TfrmDm_Usua3::~TfrmDm_Usua3() {
    if (frmDm_Usua3 == this) frmDm_Usua3 = nullptr;
}

void TfrmDm_Usua3::FormShow() {
    // An op other than "A" or "M" leaves the locks as the previous showing left them.
    if (op->text() == u"A") {
        // A new user starts with kRightsLength - 1 zeros, and this stays the rights string unless
        // "Niveles Acceso" replaces it.
        nivo->setText(QString(TfrmDM_usua4::kRightsLength - 1, QLatin1Char('0')));
        login->setEnabled(true);
        el_reso->setEnabled(true);
        Label3->setVisible(true);
    } else if (op->text() == u"M") {
        // Login and sub-bank of an existing user do not change.
        login->setEnabled(false);
        el_reso->setEnabled(false);
    }
    // Index 0 is "Activado". A new user (existente empty) or one with state "A" gets index 0; for
    // example existente "X" with estadoActual "D" selects index 1, "Desactivado".
    ccEstado->setCurrentIndex(existente->text().isEmpty() || estadoActual->text() == u"A" ? 0 : 1);
}

void TfrmDm_Usua3::el_resoClick() {
    auto& picker = gvb::ui::single<TfrmSeleRece2>();
    // The picker is a shared singleton, so its inputs are set before every showing; elrece2 passes
    // the current sub-bank.
    picker.rojo->setText(QStringLiteral("N"));
    picker.elrece2->setText(elrece->text());
    picker.ShowModal();
    // gru2 is read back however the picker was closed, so elrece takes whatever text gru2 holds at
    // that moment.
    elrece->setText(picker.gru2->text());
}

void TfrmDm_Usua3::cmdNivelesClick() {
    auto& tree = gvb::ui::single<TfrmDM_usua4>();
    tree.ShowModal();
    // nivea replaces nivo in the same way, whichever way the tree was closed.
    nivo->setText(tree.nivea->text());
}

void TfrmDm_Usua3::cmdAgregarClick() {
    TfrmData& d = data();
    // Only a new user is checked for empty boxes; a change sends the boxes as they stand.
    if (op->text() == u"A") {
        const struct {
            QString value;
            const char* message;
        } required[] = {
            {elrece->text(), "Debe seleccionar un Receptor..."},
            {nombreUsuario->text(), "Debe seleccionar un Nombre de Usuario..."},
            {login->text(), "Debe seleccionar un Usuario..."},
            {claveTexto->text(), "Debe seleccionar una Clave..."},
        };
        // The checks run in the array's order and stop at the first empty value, so each click
        // shows at most one message.
        for (const auto& r : required)
            if (r.value.isEmpty()) {
                ShowMessage(QString::fromUtf8(r.message));
                return;
            }
    }
    // "Activado" is sent as state "A", and any other combo text as "D".
    const QString estado = ccEstado->currentText() == u"Activado" ? QStringLiteral("A") : QStringLiteral("D");
    // The caller puts this mask in the box for an existing user. Any other text typed over it is
    // sent as the new password.
    const QString clave = claveTexto->text() == kDmUsua3Keep ? QString() : claveTexto->text();
    // Sent once: a write is never repeated after it may have reached the server.
    const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query9, QStringLiteral("b_cel_usuarios"),
                                      {login->text(), TfrmData::mino(elrece->text()), clave, nivo->text(), estado,
                                       diasConsulta->text(), nombreUsuario->text(), op->text(), gvb::identity::kToken},
                                      QStringLiteral("cel_usu"));
    if (!r) {
        gvb::showFailure(r);   // nothing is known to be stored: the editor stays open
        return;
    }
    const QString answer = r.value(QStringLiteral("cel_usu"));
    d.Query9->Close();
    // On "1" the change is audited and announced, and on "0" it is only announced. Both, and any
    // other answer, go on to close the editor with mrOk.
    if (answer == u"0") {
        ShowMessage(QStringLiteral("Error en Proceso..."));
    } else if (answer == u"1") {
        d.audit(QStringLiteral("Creo Usuario D. Movil : ") + login->text() + QStringLiteral("  Nombre: ") +
                nombreUsuario->text() + QStringLiteral(" Estado: ") + ccEstado->currentText() +
                QStringLiteral("D.Consulta: ") + diasConsulta->text() + QStringLiteral(" Niveles: ") + nivo->text());
        ShowMessage(QStringLiteral("Creacion Exitosa..."));
    } else if (answer == u"2") {
        ShowMessage(QStringLiteral("Usuario Existente..."));
        login->setFocus();
        return;
    }
    setModalResult(gvb::ui::mrOk);
}

void TfrmDm_Usua3::cmdCerrarClick() { Close(); }
