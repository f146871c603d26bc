/*
 * Adds one device to a mobile-device user. The caller sets usua and clears the owner and phone
 * boxes. FormShow preselects "Celular" and the type label, and each change of the combo copies its
 * index into tipoDispositivo. cmdAgregarClick sends the login, that index, the owner and the phone
 * to b_cel_dispositivo with operation "A", and closes the form after any server answer.
 */
#include "network/Dm_usua51.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmDm_usua51* frmDm_usua51 = nullptr;

TfrmDm_usua51::TfrmDm_usua51(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmDm_usua51"));
    setCaption(QStringLiteral(".:: Agregar Nuevo Dispositivo ::."));
    resize(420, 230);

    auto* group = new QGroupBox(QStringLiteral("Datos Dispositivo"), this);
    usua = named(new QLabel(group), QStringLiteral("usua"));
    ccEstado = named(new QComboBox(group), QStringLiteral("ccEstado"));
    // The empty first item takes index 0, so items 1 to 3 have exactly the indexes sent as type
    // codes.
    ccEstado->addItems({QString(), QStringLiteral("Celular"), QStringLiteral("Table"), QStringLiteral("Otro Dispo.")});
    tipoDispositivo = named(new QLabel(group), QStringLiteral("tipoDispositivo"));
    propietario = named(new QLineEdit(group), QStringLiteral("propietario"));
    propietario->setMaxLength(100);   // b_celulares.propietario
    telefono = named(new QLineEdit(group), QStringLiteral("telefono"));
    telefono->setMaxLength(30);   // b_celulares.numero

    auto* tipo = new QHBoxLayout;
    tipo->addWidget(ccEstado, 1);
    tipo->addWidget(tipoDispositivo);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Usuario:"), usua);
    form->addRow(QStringLiteral("Dispositivo:"), tipo);
    form->addRow(QStringLiteral("Propietario:"), propietario);
    form->addRow(QStringLiteral("Telefono :"), telefono);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    outer->addStretch(1);
    outer->addLayout(buttons.layout());

    // This is wired after the items were added, so filling the combo does not run ccEstadoChange.
    on(ccEstado, &QComboBox::currentIndexChanged, [this] { ccEstadoChange(); });
}

TfrmDm_usua51::~TfrmDm_usua51() {
    if (frmDm_usua51 == this) frmDm_usua51 = nullptr;
}

void TfrmDm_usua51::FormShow() {
    // setCurrentIndex emits a change only when the index differs. The label is therefore set
    // directly too, for a reopening where "Celular" was already selected.
    ccEstado->setCurrentIndex(1);
    tipoDispositivo->setText(QStringLiteral("1"));
}

// qMax turns an empty selection, index -1, into "0"; for example "Otro Dispo." at index 3 sets
// "3".
void TfrmDm_usua51::ccEstadoChange() { tipoDispositivo->setText(QString::number(qMax(0, ccEstado->currentIndex()))); }

void TfrmDm_usua51::cmdAgregarClick() {
    TfrmData& d = data();
    // Sent once: a write is never repeated after it may have reached the server.
    const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query9, QStringLiteral("b_cel_dispositivo"),
                                      {usua->text(), tipoDispositivo->text(), propietario->text(), telefono->text(),
                                       QStringLiteral("0"), QStringLiteral("A"), gvb::identity::kToken},
                                      QStringLiteral("cel_usu"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const QString answer = r.value(QStringLiteral("cel_usu"));
    // The answer is already copied, so the query is closed before the audit and the message.
    d.Query9->Close();
    if (answer == u"0") {
        ShowMessage(QStringLiteral("Error en Proceso..."));
    } else if (answer == u"1") {
        d.audit(QStringLiteral("Agrego Dispositivo Movil a : ") + usua->text() + QStringLiteral("  Equipo: ") +
                ccEstado->currentText() + QStringLiteral("  Propietario: ") + propietario->text() +
                QStringLiteral(" Nro. Celular : ") + telefono->text());
        ShowMessage(QStringLiteral("Creacion Exitosa..."));
    }
    // Any answer, including one other than "0" or "1", closes the form with mrOk.
    setModalResult(gvb::ui::mrOk);
}

void TfrmDm_usua51::cmdCerrarClick() { Close(); }
