/*
 * Lists the terminal serials of one agency and withdraws a chosen one. FormShow asks for the
 * agency code in an input box, puts it in the codAgencia label and calls listar, which reads
 * seriales_age for that code with a further condition from serialScope; an empty or cancelled
 * input leaves the grid empty. cmdAgregarClick takes the selected row's "codigo", asks for
 * confirmation, calls b_age_aut with operation "E" and reports the result from the returned "au"
 * value. Once the question has been answered, the form closes.
 */
#include "network/Desautorizar.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "network/SerialScope.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The destructor clears this pointer when it points at the form being destroyed.
TfrmDesautorizar* frmDesautorizar = nullptr;

TfrmDesautorizar::TfrmDesautorizar(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmDesautorizar"));
    setCaption(QStringLiteral("...::: Desautorizar Taquillas :::..."));
    resize(420, 360);

    codAgencia = named(new QLabel(this), QStringLiteral("codAgencia"));
    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->SetColumns({
        {QStringLiteral("id"), QStringLiteral("Id"), ColumnKind::Integer, 80},
        {QStringLiteral("codigo"), QStringLiteral("Serial"), ColumnKind::Text, 220},
    });

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar =
        buttons.add(QStringLiteral("Desautorizar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* agency = new QHBoxLayout;
    agency->addWidget(new QLabel(QStringLiteral("Agencia:"), this));
    agency->addWidget(codAgencia, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(agency);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());
}

TfrmDesautorizar::~TfrmDesautorizar() {
    if (frmDesautorizar == this) frmDesautorizar = nullptr;
}

void TfrmDesautorizar::FormShow() {
    // Both are cleared first, so the previous opening's agency and serials are not shown while the
    // input box is up.
    codAgencia->clear();
    Tabla->ClearRows();
    const auto agency = InputBox(QStringLiteral("Buscar"), QStringLiteral("Ingrese la agencia a desautorizar: "));
    // A cancelled box gives no value and so an empty label, which listar treats as nothing to
    // list.
    codAgencia->setText(agency.value_or(QString()));
    listar();
}

void TfrmDesautorizar::listar() {
    Tabla->ClearRows();
    if (codAgencia->text().isEmpty()) return;   // cancelled: nothing to list
    TfrmData& d = data();
    // The agency code goes through d.Q, and serialScope(d) appends a further condition to the
    // WHERE clause, so an agency that exists can still list no rows.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("SELECT * from seriales_age WHERE cod_agencia=") +
                                        d.Q(codAgencia->text()) + gvb::network::serialScope(d));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Tabla, *r.query());
}

void TfrmDesautorizar::cmdAgregarClick() {
    // Without a selected row the click does nothing and the form stays open.
    const int row = Tabla->SelectedRow();
    if (row < 0) return;
    const QString serial = Tabla->text(QStringLiteral("codigo"), row);
    if (Confirm(QStringLiteral("Informacion"),
                QStringLiteral("Esta seguro que desea desautorizar a la agencia:") + codAgencia->text() +
                    QStringLiteral("\r Serial : ") + serial,
                gvb::ui::Icon::Question)) {
        TfrmData& d = data();
        // The nine arguments are the agency, the serial, two empty texts, operation "E", one empty
        // text, then the user, bank and token from gvb::identity; the function's value is read
        // back under the name "au".
        const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query, QStringLiteral("b_age_aut"),
                                          {codAgencia->text(), serial, QString(), QString(), QStringLiteral("E"), QString(),
                                           gvb::identity::cheuser2(d), gvb::identity::bank(d), gvb::identity::token(d)},
                                          QStringLiteral("au"));
        if (!r) {
            gvb::showFailure(r);
        } else {
            const QString au = r.value(QStringLiteral("au"));
            // The answer is already copied into au, so the query is closed before any message is
            // shown.
            d.Query->Close();
            // Success is any non-empty answer other than "0": for example "1" reports the
            // withdrawal, while "" or "0" report a problem.
            if (!au.isEmpty() && au != QLatin1String("0"))
                ShowMessage(QStringLiteral("Agencia Desautorizada Correctamente..."));
            else
                ShowMessage(QStringLiteral("Existe un problema con la Desautorizacion...Revise los Datos.."));
        }
    }
    // This runs whether the question was confirmed or declined, so declining also closes the form
    // and each opening handles one agency.
    Close();
}
