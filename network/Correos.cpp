/*
 * Lists the PDF-report destinations from b_correo and keeps the hidden claveActual as the password
 * the window treats as current. Rellenar runs at every showing and after each add or delete; it
 * refills the grid and sets both claveActual and the visible box clavo. cmdAgregarClick hands
 * claveActual to TfrmCreaCorreo. cmdOkClick stores the typed password through b_correo_nuv and
 * makes it the current one only on success. Every statement here uses the shared Query1.
 */
#include "network/Correos.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "network/CreaCorreo.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmCorreos* frmCorreos = nullptr;

TfrmCorreos::TfrmCorreos(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCorreos"));
    setCaption(QStringLiteral(".:: Correos Electronicos  y Telefonos Destino ::."));
    // The title bar offers only a close button, with no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(640, 360);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({
        {QStringLiteral("propietario"), QStringLiteral("Propietario"), ColumnKind::Text, 200},
        {QStringLiteral("dir_correo"), QStringLiteral("Correo"), ColumnKind::Text, 220},
        {QStringLiteral("telefono"), QStringLiteral("Telefono"), ColumnKind::Text, 120},
    });
    clavo = named(new QLineEdit(this), QStringLiteral("clavo"));
    clavo->setEchoMode(QLineEdit::Password);
    clavo->setMaxLength(100);
    claveActual = named(new QLabel(this), QStringLiteral("claveActual"));
    claveActual->hide();

    auto* panel = new QHBoxLayout();
    panel->addWidget(new QLabel(QStringLiteral("Clave de PDF : "), this));
    panel->addWidget(clavo);
    cmdOk = named(new QPushButton(QStringLiteral("Ok"), this), QStringLiteral("cmdOk"));
    // Kept from becoming the default button when focused, so pressing Enter does not send the
    // password change.
    cmdOk->setAutoDefault(false);
    panel->addWidget(cmdOk);
    panel->addStretch();
    panel->addWidget(new QLabel(QStringLiteral("Nota:"), this));
    panel->addWidget(new QLabel(QStringLiteral("3 correos como maximo"), this));

    gvb::ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(panel);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());

    on(cmdOk, &QPushButton::clicked, [this] { cmdOkClick(); });
}

TfrmCorreos::~TfrmCorreos() {
    if (frmCorreos == this) frmCorreos = nullptr;
}

void TfrmCorreos::FormShow() { Rellenar(); }

void TfrmCorreos::Rellenar() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, QStringLiteral("SELECT * FROM b_correo"));
    if (!r) {
        Lista->ClearRows();
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // With no destination stored, the grid is emptied and the password comes from the console's
    // initial PDF password.
    if (q.IsEmpty()) {
        Lista->ClearRows();
        q.Close();
        claveActual->setText(gvb::identity::initialPdfPassword());
    } else {
        QString clave;
        // The callback runs once per row, so clave ends as the last row's value; rows holding "a"
        // then "b" leave "b".
        gvb::fillGrid(*Lista, q, [&](int) { clave = q.FieldByName(QStringLiteral("clave")).AsString(); });
        claveActual->setText(clave);   // the last destination's
    }
    // Replaces anything typed in clavo that was not sent with Ok.
    clavo->setText(claveActual->text());
}

void TfrmCorreos::cmdAgregarClick() {
    // The single editor instance gets the current password before it shows, so a new destination
    // joins with the same password as the others.
    auto& e = gvb::ui::single<TfrmCreaCorreo>();
    e.xclavo->setText(claveActual->text());
    e.ShowModal();
    // The list is read again whether the editor added a row or was cancelled.
    Rellenar();
}

void TfrmCorreos::cmdEliminarClick() {
    const int r = Lista->SelectedRow();
    // Without a selected row nothing happens, and the list is not reread.
    if (r < 0) return;
    const QString correo = Lista->text(QStringLiteral("dir_correo"), r);
    const QString propietario = Lista->text(QStringLiteral("propietario"), r);
    if (Confirm(QStringLiteral("Información"),
                QStringLiteral("Esta seguro de eliminar: \r-El Correo:") + correo + QStringLiteral("\r"),
                gvb::ui::Icon::Question, true)) {
        TfrmData& d = data();
        // Deletes by address alone; the owner is used only in the audit text.
        const gvb::Outcome out = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_correo_eli"), {correo});
        if (!out) {
            gvb::showFailure(out);   // the destination stays
        } else {
            d.Query1->Close();
            // The row is removed at once, and Rellenar below rebuilds the grid from the table
            // either way.
            Lista->DeleteRow(r);
            d.audit(QStringLiteral("Elimino EL Correo de  -> ") + propietario);
        }
    }
    Rellenar();
}

void TfrmCorreos::cmdOkClick() {
    TfrmData& d = data();
    // The same procedure that adds a destination, called with "TT" as each of its first three
    // arguments and the typed password last.
    const gvb::Outcome out =
        d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_correo_nuv"),
               {QStringLiteral("TT"), QStringLiteral("TT"), QStringLiteral("TT"), clavo->text()});
    if (!out) {
        gvb::showFailure(out);
        return;
    }
    d.Query1->Close();
    d.audit(QStringLiteral("Cambio la clave para abrir PDFs"));
    // Set only after success, so a refused change leaves claveActual at the old password for later
    // additions.
    claveActual->setText(clavo->text());
}

void TfrmCorreos::cmdCerrarClick() { Close(); }
