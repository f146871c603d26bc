/*
 * Shows and maintains the devices of one mobile-device user. Rellenar reads b_celulares for the
 * login in usuarioMovil, fills the grid, writes each row's type name into nomtipo and sorts the
 * rows by id_disp. FormShow and every action end by calling Rellenar. cmdAgregarClick passes the
 * login to the TfrmDm_usua51 singleton. cmdEliminarClick deletes the selected device through
 * b_cel_dispositivo with operation "E", audits a success and reads the list again.
 */
#include "network/Dm_usua5.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "network/Dm_usua51.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmDm_usua5* frmDm_usua5 = nullptr;

TfrmDm_usua5::TfrmDm_usua5(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmDm_usua5"));
    setCaption(QStringLiteral(".:: Mantenimiento de Dispositivos ::."));
    resize(620, 380);

    usuarioMovil = named(new QLabel(this), QStringLiteral("usuarioMovil"));
    usuarioMovil->setAlignment(Qt::AlignCenter);
    usuarioMovil->setFrameShape(QFrame::Panel);
    usuarioMovil->setFrameShadow(QFrame::Raised);
    QFont bold = usuarioMovil->font();
    bold.setBold(true);
    usuarioMovil->setFont(bold);
    usuarioMovil->setMinimumHeight(30);

    // The hidden tipo column keeps the stored type code next to its name in nomtipo.
    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({
        {QStringLiteral("id_disp"), QStringLiteral("Idem"), ColumnKind::Integer, 60},
        {QStringLiteral("nomtipo"), QStringLiteral("Tipo"), ColumnKind::Text, 100},
        {QStringLiteral("propietario"), QStringLiteral("Propietario"), ColumnKind::Text, 220},
        {QStringLiteral("numero"), QStringLiteral("Numero"), ColumnKind::Text, 130},
        {QStringLiteral("tipo"), QStringLiteral("el tipo"), ColumnKind::Text, 40, {}, false},
    });

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(usuarioMovil);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());
}

TfrmDm_usua5::~TfrmDm_usua5() {
    if (frmDm_usua5 == this) frmDm_usua5 = nullptr;
}

void TfrmDm_usua5::FormShow() { Rellenar(); }

void TfrmDm_usua5::Rellenar() {
    TfrmData& d = data();
    // Read once: this list is not read again after a lost connection (the failure is shown).
    const gvb::Outcome r = d.select(gvb::Retry::Write, d.Query1,
                                    QStringLiteral("SELECT * from b_celulares where usuario=") + d.Q(usuarioMovil->text()));
    if (!r) {
        // The rows are cleared on failure so that an earlier list is not shown as current.
        Lista->ClearRows();
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // The callback gets each filled row and reads the query's tipo field, and TfrmData::tipodispo
    // turns it into the name written to nomtipo.
    gvb::fillGrid(*Lista, q, [&](int row) {
        Lista->Cells(QStringLiteral("nomtipo"), row) = TfrmData::tipodispo(q.FieldByName(QStringLiteral("tipo")).AsString());
    });
    // Sorting after the fill puts the rows in ascending id_disp order, whatever order the query
    // returned them in.
    Lista->Sort(Lista->ColumnOf(QStringLiteral("id_disp")), Qt::AscendingOrder);
}

void TfrmDm_usua5::cmdAgregarClick() {
    auto& a = gvb::ui::single<TfrmDm_usua51>();
    // The dialog is a shared singleton, so the login is set and the owner and phone boxes are
    // cleared before each showing.
    a.usua->setText(usuarioMovil->text());
    a.propietario->clear();
    a.telefono->clear();
    a.ShowModal();
    // The list is read again however the dialog was closed.
    Rellenar();
}

void TfrmDm_usua5::cmdEliminarClick() {
    const int r = Lista->SelectedRow();
    // A row without an id_disp has nothing to delete, so the click does nothing.
    if (r < 0 || Lista->text(QStringLiteral("id_disp"), r).isEmpty()) return;
    const QString login = usuarioMovil->text();
    // Cells are read by column name from the selected row while it still exists; Rellenar replaces
    // the rows afterwards.
    auto cell = [&](const char* name) { return Lista->text(QString::fromLatin1(name), r); };
    const QString equipo = cell("nomtipo");
    if (!Confirm(QStringLiteral("Información"), QStringLiteral("Desea Eliminar este usuario.: ") + equipo,
                 gvb::ui::Icon::Question, false))
        return;
    TfrmData& d = data();
    // Only the login, the device id and operation "E" carry values. The three empty texts sit
    // where adding sends the type, owner and phone.
    const gvb::Outcome out = d.function(gvb::Retry::Write, d.Query9, QStringLiteral("b_cel_dispositivo"),
                                        {login, QString(), QString(), QString(), cell("id_disp"), QStringLiteral("E"),
                                         gvb::identity::kToken},
                                        QStringLiteral("cel_usu"));
    if (!out) {
        gvb::showFailure(out);
        // The list is read again even after a failed call, so it shows what is stored once the
        // failure has been reported.
        Rellenar();
        return;
    }
    const QString answer = out.value(QStringLiteral("cel_usu"));
    d.Query9->Close();
    // Only "0" and "1" produce a message; any other answer just reads the list again.
    if (answer == u"0") {
        ShowMessage(QStringLiteral("Error en Proceso..."));
    } else if (answer == u"1") {
        // The audit uses the cells taken from the row before the list is refilled.
        d.audit(QStringLiteral("Elimino Dispositivo del Usuario : ") + login + QStringLiteral("  Equipo: ") + equipo +
                QStringLiteral("  Propietario: ") + cell("propietario") + QStringLiteral(" Nro. Celular : ") +
                cell("numero"));
        ShowMessage(QStringLiteral("Eliminacion Exitosa..."));
    }
    Rellenar();
}

void TfrmDm_usua5::cmdCerrarClick() { Close(); }
