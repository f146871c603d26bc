/*
 * Creates or changes one agency user in three modes chosen by MISION, which the caller sets before
 * showing the form. FormShow prepares the fields for the mode. Mode 1 reads the usuarios_agencia
 * row for the given agency and login. Mode 3 and the remaining modes start empty, with the agency
 * either given by the caller or chosen with the picker. cmdAgregarClick looks for an existing row
 * with the same agency and login, checks the required fields, turns the widgets into codes and
 * calls b_usu_act or b_usu_crea. loadedTiempo_ carries the stored time code from FormShow to
 * cmdAgregarClick when the combo cannot show it.
 */
#include "network/UserAge.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

// The destructor resets this global only when it points at the instance being destroyed.
TfrmUserAge* frmUserAge = nullptr;

namespace {

// What usuarios_agencia holds (longer values would fail the call).
constexpr int kUserAgeLogin = 30;
// These limits go to setMaxLength, so the boxes cannot hold more than the columns take.
constexpr int kUserAgeName = 100;
constexpr int kUserAgePassword = 100;
constexpr int kUserAgePhone = 50;

// The statement ends at "codigo_age=", so each use appends the quoted agency code and then " and
// usuario_age=" with the quoted login.
const QString kUserAgeRow = QStringLiteral(
    "SELECT codigo_age,nombre_user,usuario_age,estado_age,horario,tiempo,telefono FROM usuarios_agencia WHERE codigo_age=");

}  // namespace

TfrmUserAge::TfrmUserAge(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmUserAge"));
    setCaption(QStringLiteral("...:::: Administrador Usuarios Agencias :::..."));
    // With CustomizeWindowHint and only WindowTitleHint, the title bar shows no close button. The
    // dialog is left through Aceptar or Cerrar, which set the modal result.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Builds a named line edit limited to the given column width.
    auto edit = [this](const char* name, int maxLength) {
        auto* e = named(new QLineEdit(this), QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    cCodAgencia = named(new QLineEdit(this), QStringLiteral("cCodAgencia"));
    // The box is read-only, so only the picker or FormShow fills the agency.
    cCodAgencia->setReadOnly(true);
    cCodAgencia->setMaximumWidth(90);
    xba = named(new QPushButton(this), QStringLiteral("xba"));
    // Without auto-default, pressing Enter in a field does not open the agency picker.
    xba->setAutoDefault(false);
    Nombre = edit("Nombre", kUserAgeName);
    NomUsu = edit("NomUsu", kUserAgeLogin);
    ClaUsu = edit("ClaUsu", kUserAgePassword);
    ClaUsu->setEchoMode(QLineEdit::Password);
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});
    hbox = named(new QComboBox(this), QStringLiteral("hbox"));
    // The index is the stored code: "NO" is 0 and "SI" is 1.
    hbox->addItems({QStringLiteral("NO"), QStringLiteral("SI")});
    tbox = named(new QComboBox(this), QStringLiteral("tbox"));
    // The index is the stored code: "15 Min." is index 3 and is sent as "3".
    tbox->addItems({QStringLiteral("0   Min."), QStringLiteral("5   Min."), QStringLiteral("10 Min."),
                    QStringLiteral("15 Min."), QStringLiteral("20 Min."), QStringLiteral("25 Min.")});
    tele = edit("tele", kUserAgePhone);
    agenciaNombre = named(new QLabel(this), QStringLiteral("agenciaNombre"));
    bandera = named(new QLabel(this), QStringLiteral("bandera"));
    // These hidden labels only carry values between the caller and this form.
    agenciaNombre->hide();
    bandera->hide();

    auto* agencia = new QHBoxLayout();
    agencia->addWidget(xba, 1);
    agencia->addWidget(cCodAgencia);
    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Agencia:"), agencia);
    form->addRow(QStringLiteral("Nombre de Usuario:"), Nombre);
    form->addRow(QStringLiteral("Usuario:"), NomUsu);
    form->addRow(QStringLiteral("Clave:"), ClaUsu);
    form->addRow(QStringLiteral("Estado:"), ccEstado);
    form->addRow(QStringLiteral("Horario:"), hbox);
    form->addRow(QStringLiteral("Tiempo :"), tbox);
    form->addRow(QStringLiteral("Telefono :"), tele);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());

    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
}

TfrmUserAge::~TfrmUserAge() {
    if (frmUserAge == this) frmUserAge = nullptr;
}

void TfrmUserAge::clearFields() {
    // NomUsu is not cleared here, because mode 1 must keep the login the caller passed. The other
    // modes clear it themselves before calling this.
    for (QLineEdit* e : {Nombre, ClaUsu, tele}) e->clear();
    // The combos return to index 0: "Activado", "NO" and "0   Min.".
    ccEstado->setCurrentIndex(0);
    hbox->setCurrentIndex(0);
    tbox->setCurrentIndex(0);
    // This keeps a time code read for an earlier user from being sent for a new one.
    loadedTiempo_.clear();
}

void TfrmUserAge::FormShow() {
    TfrmData& d = data();
    // The agency box is visible in every mode, even though the constructor never hides it.
    cCodAgencia->setVisible(true);
    // Mode 1: agency and login identify the row, so both are locked while the rest is edited.
    if (MISION == 1) {
        cCodAgencia->setEnabled(false);
        xba->setEnabled(false);
        NomUsu->setEnabled(false);
        xba->setText(agenciaNombre->text());
        cCodAgencia->setText(agenciaNombre->text());
        loadedTiempo_.clear();
        // The row is read through Query2, matched on the agency code and the login NomUsu already
        // holds.
        const gvb::Outcome r =
            d.select(gvb::Retry::Read, d.Query2,
                     kUserAgeRow + d.Q(TfrmData::mino(cCodAgencia->text())) + QStringLiteral(" and usuario_age=") +
                         d.Q(NomUsu->text()));
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        gvb::Query& q = *r.query();
        if (!q.IsEmpty()) {
            auto field = [&](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsString(); };
            Nombre->setText(field("nombre_user"));
            NomUsu->setText(field("usuario_age"));
            // The real password is not loaded. Aceptar turns this placeholder into "igual", which
            // asks the server to keep the stored password.
            ClaUsu->setText(QStringLiteral("***"));
            // Any estado other than "A" shows "Desactivado", and any horario other than "0" shows
            // "SI".
            ccEstado->setCurrentIndex(field("estado_age") == u"A" ? 0 : 1);
            hbox->setCurrentIndex(field("horario") == u"0" ? 0 : 1);
            loadedTiempo_ = field("tiempo");
            bool ok = false;
            const int t = loadedTiempo_.toInt(&ok);
            // A stored "3" selects "15 Min.". A "7" or a non-number leaves the combo blank, and
            // loadedTiempo_ then sends the stored value back unchanged.
            tbox->setCurrentIndex(ok && t >= 0 && t < tbox->count() ? t : -1);
            tele->setText(field("telefono"));
        }
        // The query is closed only after a successful select, whether or not a row came back.
        q.Close();
    } else if (MISION == 3) {
        // A new user of the caller's agency: nothing of an earlier user stays in the fields (a
        // password left as "***" would be sent as "keep" for a user who has none).
        cCodAgencia->setEnabled(false);
        xba->setEnabled(false);
        NomUsu->setEnabled(true);
        xba->setText(agenciaNombre->text());
        cCodAgencia->setText(agenciaNombre->text());
        NomUsu->clear();
        clearFields();
    } else {
        // Mode 2 and any other MISION: the picker is open, and its statement comes from the
        // console's scope.
        NomUsu->setEnabled(true);
        xba->setEnabled(true);
        xba->setText(QStringLiteral("...Selecione una Agencia..."));
        cCodAgencia->clear();
        XSQL = gvb::scope::agencyPicker(d);
        NomUsu->clear();
        clearFields();
    }
}

// The picker writes the chosen agency into both the button caption and cCodAgencia.
void TfrmUserAge::xbaClick() { gvb::pickAgency(xba, cCodAgencia, {XSQL, this, 8, 70, QString()}); }

void TfrmUserAge::cmdAgregarClick() {
    TfrmData& d = data();
    // The agency code taken from the "code name" text, used both for the lookup and as the first
    // argument.
    const QString agencia = TfrmData::mino(cCodAgencia->text());
    // Whether the agency has that login already.
    const gvb::Outcome existing =
        d.select(gvb::Retry::Read, d.Query,
                 kUserAgeRow + d.Q(agencia) + QStringLiteral(" and usuario_age=") + d.Q(NomUsu->text()));
    if (!existing) {
        gvb::showFailure(existing);
        return;
    }
    // The count is taken before Query is closed, because the outcome's query is read through it.
    const int rows = existing.query()->RecordCount();
    d.Query->Close();
    if (NomUsu->text().isEmpty()) {
        ShowMessage(QStringLiteral("Por favor indique el Nombre de Usuario"));
        return;
    }
    if (Nombre->text().isEmpty()) {
        ShowMessage(QStringLiteral("Por favor indique el Nombre del Usuario"));
        return;
    }
    if (agencia.isEmpty()) {
        ShowMessage(QStringLiteral("Por favor seleccione una Agencia"));
        return;
    }
    // Any text other than "Activado" is sent as "D".
    const QString estado = ccEstado->currentText() == u"Activado" ? QStringLiteral("A") : QStringLiteral("D");
    // Only the exact placeholder "***" means "keep". Any other text, including an empty box, is
    // sent as typed.
    const QString clave = ClaUsu->text() == u"***" ? QStringLiteral("igual") : ClaUsu->text();
    // qMax turns a blank combo (-1) into "0".
    const QString horario = QString::number(qMax(0, hbox->currentIndex()));
    // A blank combo falls back to the time code read in mode 1. In the other modes that value is
    // empty.
    const QString tiempo = tbox->currentIndex() >= 0 ? QString::number(tbox->currentIndex()) : loadedTiempo_;
    // Eleven values in the order the routines take them; the last three identify the operator, the
    // bank and the session.
    const gvb::SqlArgs args{agencia, Nombre->text(), NomUsu->text(), clave, estado, horario, tiempo, tele->text(),
                            gvb::identity::cheuser2(d), gvb::identity::bank(d), gvb::identity::token(d)};
    // Mode 1 expects the row to exist, so only a creation treats a matching row as a repeated
    // login.
    if (MISION != 1 && rows != 0) {
        ShowMessage(QStringLiteral("Usuario Repetido"));
        return;
    }
    // Run once: a write is never sent again after it may have reached the server.
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query,
                                  MISION == 1 ? QStringLiteral("b_usu_act") : QStringLiteral("b_usu_crea"), args);
    if (!r) {
        gvb::showFailure(r);   // nothing was stored: the editor stays open
        return;
    }
    d.Query->Close();
    // mrOk ends the modal showing; the caller reads nothing back.
    setModalResult(gvb::ui::mrOk);
}

// Cancel ends the modal showing with nothing sent.
void TfrmUserAge::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
