/*
 * Lists the mobile-application users from b_cel_usu, with each receiver's name from
 * cualnombre_rec, and drives the editors for them. The add and modify paths fill the single
 * instances of TfrmDm_Usua3 and TfrmDM_usua4 through their public widgets before the modal
 * showing: op "A" or "M", the existente marker, and the rights string in both nivea and nivo.
 * Every action ends with Rellenar. selectedUser guards each row action, so a row whose login cell
 * is empty counts as no selection.
 */
#include "network/DM_usua2.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "network/DM_usua4.h"
#include "network/Dm_Usua3.h"
#include "network/Dm_usua5.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmDM_usua2* frmDM_usua2 = nullptr;

namespace {

// nom_rese is a computed column, so the grid can show the receiver's name beside its identifier.
const QString kDmUsua2List = QStringLiteral("SELECT *,cualnombre_rec(identificador) as nom_rese  from b_cel_usu");

}  // namespace

TfrmDM_usua2::TfrmDM_usua2(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmDM_usua2"));
    setCaption(QStringLiteral(".:: Usuarios de Dispositivos Moviles ::."));
    resize(860, 460);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    // The last column is not taken straight from a field; Rellenar fills it by hand from nivel.
    Lista->SetColumns({
        {QStringLiteral("nombre"), QStringLiteral("Nombre Usuario"), ColumnKind::Text, 220},
        {QStringLiteral("usuario"), QStringLiteral("Login"), ColumnKind::Text, 110},
        {QStringLiteral("dias_consulta"), QStringLiteral("Dias Cons."), ColumnKind::Text, 70},
        {QStringLiteral("estado"), QStringLiteral("Estado"), ColumnKind::Text, 50},
        {QStringLiteral("identificador"), QStringLiteral("Receptor"), ColumnKind::Text, 80},
        {QStringLiteral("nom_rese"), QStringLiteral("Nombre Receptor"), ColumnKind::Text, 220},
        {QStringLiteral("nivelac"), QStringLiteral("nivelac"), ColumnKind::Text, 100, {}, false},
    });

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdDispo = buttons.add(QStringLiteral("Dispo. Movil"), QStringLiteral("cmdDispo"), [this] { cmdDispoClick(); });
    cmdModificar = buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"),
                               [this] { cmdModificarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());

    on(Lista, &gvb::ui::Grid::CellClick, [this] { ListaClick(); });
    // A double click goes straight to the modify editor, which returns at once when no user row is
    // selected.
    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { cmdModificarClick(); });
}

TfrmDM_usua2::~TfrmDM_usua2() {
    if (frmDM_usua2 == this) frmDM_usua2 = nullptr;
}

void TfrmDM_usua2::FormShow() {
    // Reset at each showing, so the row buttons stay off until a row holding a user is clicked.
    enableRowButtons(false);
    Rellenar();
}

void TfrmDM_usua2::enableRowButtons(bool on) {
    for (QPushButton* b : {cmdEliminar, cmdModificar, cmdDispo}) b->setEnabled(on);
}

void TfrmDM_usua2::Rellenar() {
    TfrmData& d = data();
    // Read once: this list is not read again after a lost connection (the failure is shown).
    const gvb::Outcome r = d.select(gvb::Retry::Write, d.Query1, kDmUsua2List);
    if (!r) {
        Lista->ClearRows();   // an empty list because the statement failed: the failure says so
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*Lista, q, [&](int row) {
        const QString nivel = q.FieldByName(QStringLiteral("nivel")).AsString();
        // The stored rights string loses its last character; "1010X" becomes "1010", and an empty
        // value stays empty.
        Lista->Cells(QStringLiteral("nivelac"), row) = nivel.isEmpty() ? nivel : nivel.chopped(1);
    });
    // Sorted after filling, so the row indices the buttons use refer to the sorted order on
    // screen.
    Lista->Sort(Lista->ColumnOf(QStringLiteral("nombre")), Qt::AscendingOrder);
}

int TfrmDM_usua2::selectedUser() const {
    const int r = Lista->SelectedRow();
    // A row counts only when its login cell is non-empty.
    if (r < 0 || Lista->text(QStringLiteral("usuario"), r).isEmpty()) return -1;
    return r;
}

void TfrmDM_usua2::ListaClick() {
    // Only enables: clicking a row without a user leaves the buttons as they were.
    if (selectedUser() >= 0) enableRowButtons(true);
}

void TfrmDM_usua2::cmdAgregarClick() {
    auto& e = gvb::ui::single<TfrmDm_Usua3>();
    for (QLineEdit* w : {e.nombreUsuario, e.login, e.claveTexto, e.estadoActual, e.diasConsulta}) w->clear();
    e.existente->clear();
    e.elrece->clear();
    e.op->setText(QStringLiteral("A"));
    // A new user starts with 99 '0' characters, no right granted, given to both the rights editor
    // and the user editor.
    const QString none(99, QLatin1Char('0'));
    gvb::ui::single<TfrmDM_usua4>().nivea->setText(none);
    e.nivo->setText(none);
    e.ShowModal();
    Rellenar();
}

void TfrmDM_usua2::cmdModificarClick() {
    const int r = selectedUser();
    if (r < 0) return;
    auto& e = gvb::ui::single<TfrmDm_Usua3>();
    auto cell = [&](const char* name) { return Lista->text(QString::fromLatin1(name), r); };
    e.nombreUsuario->setText(cell("nombre"));
    e.login->setText(cell("usuario"));
    // The stored password is not shown; the box gets four asterisks.
    e.claveTexto->setText(QStringLiteral("****"));
    e.diasConsulta->setText(cell("dias_consulta"));
    e.estadoActual->setText(cell("estado"));
    // TfrmDM_usua4's nivea and the editor's nivo both get the shortened rights string from the
    // hidden column.
    gvb::ui::single<TfrmDM_usua4>().nivea->setText(cell("nivelac"));
    e.nivo->setText(cell("nivelac"));
    e.elrece->setText(cell("identificador") + QLatin1Char(' ') + cell("nom_rese"));
    // existente "X" and op "M" mark an existing user; adding clears existente and sets op "A"
    // instead.
    e.existente->setText(QStringLiteral("X"));
    e.op->setText(QStringLiteral("M"));
    e.ShowModal();
    Rellenar();
}

void TfrmDM_usua2::cmdDispoClick() {
    const int r = selectedUser();
    if (r < 0) return;
    auto& devices = gvb::ui::single<TfrmDm_usua5>();
    devices.usuarioMovil->setText(Lista->text(QStringLiteral("usuario"), r));
    devices.ShowModal();
    Rellenar();
}

void TfrmDM_usua2::cmdEliminarClick() {
    const int r = selectedUser();
    if (r < 0) return;
    const QString login = Lista->text(QStringLiteral("usuario"), r);
    if (!Confirm(QStringLiteral("Información"), QStringLiteral("Desea Eliminar este usuario.: ") + login,
                 gvb::ui::Icon::Question, false))
        return;
    TfrmData& d = data();
    // Deletion sends only the login, six empty values, the operation "E" and the fixed kToken, and
    // reads the answer from column cel_usu.
    const gvb::Outcome out =
        d.function(gvb::Retry::Write, d.Query9, QStringLiteral("b_cel_usuarios"),
                   {login, QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("E"),
                    gvb::identity::kToken},
                   QStringLiteral("cel_usu"));
    if (!out) {
        gvb::showFailure(out);
        Rellenar();
        return;
    }
    // "1" audits and reports success, "0" reports an error, and any other answer shows no message;
    // the list is reread in every case.
    const QString answer = out.value(QStringLiteral("cel_usu"));
    d.Query9->Close();
    if (answer == u"0") {
        ShowMessage(QStringLiteral("Error en Proceso..."));
    } else if (answer == u"1") {
        d.audit(QStringLiteral("Elimino Usuario D. Movil : ") + login);
        ShowMessage(QStringLiteral("Eliminacion Exitosa..."));
    }
    Rellenar();
}

void TfrmDM_usua2::cmdCerrarClick() { Close(); }
