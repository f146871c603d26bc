/*
 * Runs the dialog that enters a various charge for an agency. The opener sets receptorTexto and
 * sema, and from the settlement sheet also cCodAgencia, before showing it. FormShow takes the
 * receiver code out of receptorTexto, then either locks the agency or prepares the picker's
 * statement, and loads the concepts and balances. Rellenao reloads the balances and the day's
 * charges for the current agency and date; it runs again after each pick and after each save.
 * cmdBuscarClick posts through the server call cargo_var, then closes with an OK result (sheet) or
 * stays open for the next charge (day list).
 */
#include "accounts/Cargosvar.h"

#include "accounts/EntryKit.h"
#include "accounts/cargapago2.h"
#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "core/base/Statement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using gvb::ui::ColumnKind;

TfrmCargosvar* frmCargosvar = nullptr;

namespace {
// Shown on xba while no agency is chosen; cCodAgencia is cleared at the same moment, so a save is
// refused until a pick.
const QString kChooseAgency = QStringLiteral("..Seleccione una Agencia..");
}

TfrmCargosvar::TfrmCargosvar(QWidget* parent) : EntryDialog(parent, gvb::acc::DayListKind::Charges) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCargosvar"));
    setCaption(QStringLiteral("Cargos Varios (Agencias)"));
    receptorTexto = named(new QLabel(this), QStringLiteral("receptorTexto"));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cCodAgencia = named(new QLineEdit(this), QStringLiteral("cCodAgencia"));
    sema = named(new QLabel(this), QStringLiteral("sema"));
    // These three carry what the opener hands over and are never shown.
    for (QWidget* hidden : std::initializer_list<QWidget*>{cLoteriar, cCodAgencia, sema}) hidden->hide();
    xba = named(new QPushButton(this), QStringLiteral("xba"));
    // The concept combo, its id label and their row come as one; conceptIds_ is given by address
    // so the choice works on this dialog's own list.
    const auto choice = gvb::acc::makeConceptChoice(this, &conceptIds_);
    ajustes = choice.concepts;
    elid = choice.id;
    QWidget* conceptRow = choice.row;
    layOut(QStringLiteral("AJUSTES / CARGOS VARIOS"),
           {{QStringLiteral("Receptor:"), receptorTexto},
            {QStringLiteral("Agencia:"), xba},
            {QStringLiteral("Monto:"), xmoto},
            {QStringLiteral("Ajuste Por :"), conceptRow},
            {QStringLiteral("Descripcion:"), description}},
           {QStringLiteral("Fecha Cargo:"), QStringLiteral("Pendiente:"), QStringLiteral("Pago/Envio:"),
            QStringLiteral("Saldo:")});

    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
}

TfrmCargosvar::~TfrmCargosvar() {
    if (frmCargosvar == this) frmCargosvar = nullptr;
}

QString TfrmCargosvar::agencyCode() const { return gvb::acc::codeOf(cCodAgencia->text()); }

void TfrmCargosvar::FormShow() {
    TfrmData& d = data();
    // receptorTexto may hold "code name"; only the code is compared with BDBANCA below and used to
    // filter the concepts.
    cLoteriar->setText(gvb::acc::codeOf(receptorTexto->text()));
    // Any value other than "0" locks the agency to the text the opener put in cCodAgencia. Closing
    // and saving test for exactly "1".
    if (sema->text() != QStringLiteral("0")) {
        xba->setEnabled(false);
        xba->setText(cCodAgencia->text());
    } else {
        xba->setEnabled(true);
        // The console's own bank reaches every agency of its tree (the head office has none of its
        // own); another bank offers its own agencies.
        XSQL = cLoteriar->text() == d.BDBANCA
                   ? gvb::scope::agenciesOfSubTree(d, QString(), QString())
                   : QStringLiteral("SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE codigo_ban=") +
                         d.Q(cLoteriar->text());
        // Drops an agency left from an earlier showing of this single dialog.
        cCodAgencia->clear();
        xba->setText(kChooseAgency);
    }
    // The concepts depend on cLoteriar, which is set above, so this call must come after it.
    relle_ajus();
    // When modipago forbids charges, the amount box stays disabled and does not take the focus.
    const bool allowed = gvb::acc::chargesAllowed(d.modipago);
    xmoto->setEnabled(allowed);
    if (allowed) xmoto->setFocus();
    Rellenao();
}

void TfrmCargosvar::relle_ajus() { gvb::acc::fillConcepts(data(), ajustes, conceptIds_, elid, cLoteriar->text()); }

void TfrmCargosvar::Rellenao() {
    TfrmData& d = data();
    // If the balances can't be loaded, the charge list is left as it was.
    if (!gvb::acc::fillBalances(d, QStringLiteral("historico_pendiente"), agencyCode(), compactDate(), pendiente,
                                segundoMonto, saldo))
        return;
    // The agency's charges on the dialog's date, newest first. The server function cualajuste
    // turns tipo_car and the console's bank into the extra column tipoca.
    gvb::acc::fillDayList(d, *Tabla, xb,
                          QStringLiteral("select *,cualajuste(tipo_car,") + d.Q(d.BDBANCA) +
                              QStringLiteral(") as tipoca from cargos_varios where cod_agencia=") + d.Q(agencyCode()) +
                              QStringLiteral(" and fecha=") + d.Q(compactDate()) + QStringLiteral(" order by id desc"));
}

void TfrmCargosvar::xbaClick() {
    // An empty picker is never shown without a word.
    TfrmData& d = data();
    // The picker's statement runs once here only to find out whether it returns any rows. It is
    // closed before the picker runs it again.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, XSQL);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const bool none = r.query()->IsEmpty();
    r.query()->Close();
    if (none) {
        ShowMessage(gvb::acc::kNoAgencies);
        return;
    }
    // After a pick only the balances and the list are reloaded; the concepts depend on the
    // receiver, not on the agency.
    const auto a = gvb::pickAgency(xba, cCodAgencia, {XSQL, this, 200, 150, QString()});
    if (a.chosen()) Rellenao();
}

void TfrmCargosvar::cmdCerrarClick() {
    // Only in sheet mode does closing without a save leave the opener's entry flag as it was. When
    // the sheet's form doesn't exist, nullptr is passed.
    if (sema->text() == QStringLiteral("1"))
        gvb::acc::leaveOpenerAsItWas(frmcargapago2 ? frmcargapago2->senalEntrada : nullptr);
    Close();
}

void TfrmCargosvar::cmdBuscarClick() {
    if (!gvb::acc::amountTaken(*xmoto)) return;
    // This tests the raw "code name" text; from the sheet it is whatever the opener set.
    if (cCodAgencia->text().isEmpty()) {
        ShowMessage(QStringLiteral("Debe Seleccionar una Agencia.."));
        return;
    }
    TfrmData& d = data();
    // Order of the arguments: agency code, compact date, amount, description, user, bank, concept
    // id.
    const gvb::Outcome r =
        d.call(gvb::Retry::Write, d.Query1, QStringLiteral("cargo_var"),
               {agencyCode(), compactDate(), xmoto->amountText(), description->text(), gvb::identity::cheuser(d),
                gvb::identity::bank(d), elid->text()});
    if (!r) {
        // The entries stay for another try; after a lost answer the list tells whether it was recorded.
        gvb::showFailure(r);
        if (r.lostConnection()) Rellenao();
        return;
    }
    // Only the amount is cleared; the description and the concept stay for the next charge.
    xmoto->clear();
    if (sema->text() == QStringLiteral("1")) {
        // From the sheet, one saved charge ends the dialog with an OK result for the opener.
        setModalResult(gvb::ui::mrOk);
        return;
    }
    Rellenao();
}
