/*
 * Lists agency users in the Lista grid and drives their upkeep. Rellenas reads every user, limited
 * to the console's sub-tree at a sub-bank console, and buscoClick reads those matching the search
 * text; both turn the stored horario and tiempo codes into display text through hora and tiempo.
 * The row actions share selectedUser, which rejects the blank row an empty list carries. The
 * editor actions reread the list once the modal editor returns, while a deletion only drops its
 * row, and Mantenimiento stays disabled until a click or selection lands on a row holding a user.
 */
#include "network/useragex.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Scope.h"
#include "network/UserAge.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

Tfrmuseragex* frmuseragex = nullptr;

namespace {

// The list's columns; the search reads the first eight only (no agency name, no serial).
const QString kUseragexList = QStringLiteral(
    "SELECT cualbanca(codigo_age) as banca,codigo_age,cualnombre(codigo_age) as nom_age,nombre_user,usuario_age,"
    "estado_age,horario,tiempo,ifnull(telefono,0) as telefono,cod FROM usuarios_agencia ");
const QString kUseragexSearch = QStringLiteral(
    "SELECT cualbanca(codigo_age) as banca,codigo_age,nombre_user,usuario_age,estado_age,horario,tiempo,telefono "
    "FROM usuarios_agencia WHERE ");


}  // namespace

Tfrmuseragex::Tfrmuseragex(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmuseragex"));
    setCaption(QStringLiteral("Listado de Usuarios Agencias"));
    resize(900, 480);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    // x and nom_age are hidden; nom_age carries the agency name that cmdModificarClick passes to
    // the editor next to the code.
    Lista->SetColumns({
        {QStringLiteral("banca"), QStringLiteral("Receptor"), ColumnKind::Text, 70},
        {QStringLiteral("codigo_age"), QStringLiteral("Cod. Agen."), ColumnKind::Text, 80},
        {QStringLiteral("nombre_user"), QStringLiteral("Nombre Usuario"), ColumnKind::Text, 200},
        {QStringLiteral("usuario_age"), QStringLiteral("Usuario"), ColumnKind::Text, 100},
        {QStringLiteral("estado_age"), QStringLiteral("Estado"), ColumnKind::Text, 50},
        {QStringLiteral("horario"), QStringLiteral("Horario"), ColumnKind::Text, 60},
        {QStringLiteral("tiempo"), QStringLiteral("Tiempo(Min)"), ColumnKind::Text, 80},
        {QStringLiteral("telefono"), QStringLiteral("Telefono"), ColumnKind::Text, 110},
        {QStringLiteral("x"), QString(), ColumnKind::Text, 10, {}, false},
        {QStringLiteral("nom_age"), QStringLiteral("nom_age"), ColumnKind::Text, 100, {}, false},
        {QStringLiteral("cod"), QStringLiteral("Serial"), ColumnKind::Text, 140},
    });
    // The pop-up entry hangs on the grid, so Liberar Usuario acts on whatever row selectedUser
    // reports at the moment it is chosen.
    liberarUsuario =
        gvb::ui::PopupMenu(this, Lista).add(QStringLiteral("Liberar Usuario"), QStringLiteral("liberarUsuario"), [this] {
            liberarUsuarioClick();
        });

    gvb::ui::ButtonRow search(this);
    busqueda = search.add(new QLineEdit(this), QStringLiteral("busqueda"));
    busco = search.add(QStringLiteral("Buscar"), QStringLiteral("busco"), [this] { buscoClick(); });
    muestro = search.add(QStringLiteral("Todos"), QStringLiteral("muestro"), [this] { muestroClick(); });
    search.stretch();

    gvb::ui::ButtonRow buttons(this);
    cmdModificar = buttons.add(QStringLiteral("Mantenimiento"), QStringLiteral("cmdModificar"),
                               [this] { cmdModificarClick(); });
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(search.layout());
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());

    // Return in the search box runs the same search as Buscar. A click and a keyboard selection
    // both re-evaluate Mantenimiento, and a double click opens the editor directly, which itself
    // ignores the blank row.
    on(busqueda, &QLineEdit::returnPressed, [this] { buscoClick(); });
    on(Lista, &gvb::ui::Grid::CellClick, [this] { ListaClick(); });
    on(Lista, &gvb::ui::Grid::SelectCell, [this] { ListaClick(); });
    on(Lista, &gvb::ui::Grid::CellDblClick, [this] { cmdModificarClick(); });
}

Tfrmuseragex::~Tfrmuseragex() {
    // The global pointer is cleared only while it still names this form, so destroying an older
    // instance leaves a newer one registered.
    if (frmuseragex == this) frmuseragex = nullptr;
}

QString Tfrmuseragex::hora(const QString& code) { return code == u"0" ? QStringLiteral("NO") : QStringLiteral("SI"); }

QString Tfrmuseragex::tiempo(const QString& code) {
    static const QStringList minutes{"0", "5", "10", "15", "20", "25", "30"};
    bool ok = false;
    const int i = code.toInt(&ok);
    // Only a single digit inside the list maps: "3" gives "15" and "6" gives "30", while "7", "03"
    // or "x" give an empty text.
    return ok && code.size() == 1 && i >= 0 && i < minutes.size() ? minutes[i] : QString();
}

void Tfrmuseragex::FormShow() {
    cmdModificar->setEnabled(false);
    Rellenas();
}

void Tfrmuseragex::Rellenas() {
    TfrmData& d = data();
    QString sql = kUseragexList;
    // At a sub-bank console only agencies for which esmiag with the console's BDBANCA answers SI
    // are listed; elsewhere the statement has no WHERE and lists every user.
    if (gvb::scope::isSubBankConsole(d))
        sql += QStringLiteral("WHERE esmiag(CODigo_AGE,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, sql);
    if (!r) {
        Lista->ClearRows();   // an empty list because the statement failed: the failure says so
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // Emptiness is taken from the query before fillGrid walks it. The blank row is appended after
    // the fill, and selectedUser treats it as holding no user.
    const bool none = q.IsEmpty();
    // The callback replaces each row's horario and tiempo cells with the texts of hora and tiempo,
    // read from the same query row.
    gvb::fillGrid(*Lista, q, [&](int row) {
        Lista->Cells(QStringLiteral("horario"), row) = hora(q.FieldByName(QStringLiteral("horario")).AsString());
        Lista->Cells(QStringLiteral("tiempo"), row) = tiempo(q.FieldByName(QStringLiteral("tiempo")).AsString());
    });
    if (none) Lista->AddRow();   // an empty list shows one empty row
}

void Tfrmuseragex::buscoClick() {
    TfrmData& d = data();
    // Prefixes of the receiver, the agency code and the full name; any part of the login. What was
    // typed matches literally ("%", "_" and "\" are no wildcards).
    const QString t = gvb::likeLiteral(busqueda->text());
    // With "ab" typed, receiver, agency code and full name are tested against 'ab%' and the login
    // against '%ab%'.
    const QString prefix = d.Q(t + QLatin1Char('%'));
    const QString terms = QStringLiteral("cualbanca(codigo_age) like ") + prefix + QStringLiteral(" or codigo_age like ") +
                          prefix + QStringLiteral(" or nombre_user like ") + prefix +
                          QStringLiteral(" or usuario_age like ") + d.Q(QLatin1Char('%') + t + QLatin1Char('%'));
    QString sql = kUseragexSearch;
    // The OR terms are wrapped in parentheses because AND binds tighter than OR; without them only
    // the first term would be limited to the sub-tree.
    if (gvb::scope::isSubBankConsole(d))
        // The sub-tree test holds for every term: a sub-bank console never finds another's users.
        sql += QStringLiteral("esmiag(CODigo_AGE,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI") +
               QStringLiteral(" and (") + terms + QLatin1Char(')');
    else
        sql += terms;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, sql);
    if (!r) {
        Lista->ClearRows();
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*Lista, q, [&](int row) {
        Lista->Cells(QStringLiteral("horario"), row) = hora(q.FieldByName(QStringLiteral("horario")).AsString());
        Lista->Cells(QStringLiteral("tiempo"), row) = tiempo(q.FieldByName(QStringLiteral("tiempo")).AsString());
    });
    // A search refills the grid, so no earlier selection carries over and Mantenimiento waits for
    // the next click. Unlike Rellenas, no blank row is added when nothing matches.
    cmdModificar->setEnabled(false);
}

void Tfrmuseragex::muestroClick() {
    busqueda->clear();
    Rellenas();
}

int Tfrmuseragex::selectedUser() const {
    const int r = Lista->SelectedRow();
    // Row -1 from the grid and a row whose login cell is empty both yield -1, so every caller
    // tests r < 0 alone.
    if (r < 0 || Lista->text(QStringLiteral("usuario_age"), r).isEmpty()) return -1;
    return r;
}

void Tfrmuseragex::ListaClick() { cmdModificar->setEnabled(selectedUser() >= 0); }

void Tfrmuseragex::cmdModificarClick() {
    const int r = selectedUser();
    if (r < 0) return;   // nothing selected: nothing to change
    // The editor is a single reused instance. bandera is cleared and MISION set to 1 here (2 in
    // cmdAgregarClick) before it is shown, and the selected row fills its agency, name and login
    // fields.
    auto& e = gvb::ui::single<TfrmUserAge>();
    e.bandera->clear();
    e.agenciaNombre->setText(Lista->text(QStringLiteral("codigo_age"), r) + QLatin1Char(' ') +
                             Lista->text(QStringLiteral("nom_age"), r));
    e.Nombre->setText(Lista->text(QStringLiteral("nombre_user"), r));
    e.NomUsu->setText(Lista->text(QStringLiteral("usuario_age"), r));
    e.MISION = 1;
    // ShowModal returns once the editor closes; the button is then disabled and the list reread so
    // that changes made there appear.
    e.ShowModal();
    cmdModificar->setEnabled(false);
    Rellenas();
}

void Tfrmuseragex::cmdAgregarClick() {
    auto& e = gvb::ui::single<TfrmUserAge>();
    e.bandera->clear();
    e.MISION = 2;
    e.ShowModal();
    cmdModificar->setEnabled(false);
    Rellenas();
}

void Tfrmuseragex::cmdEliminarClick() {
    const int r = selectedUser();
    if (r < 0) return;
    const QString agencia = Lista->text(QStringLiteral("codigo_age"), r);
    const QString usuario = Lista->text(QStringLiteral("usuario_age"), r);
    // Declining returns before any call, leaving both the server and the list untouched.
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de eliminar: \r-EL Usuario:") + usuario, gvb::ui::Icon::Question))
        return;
    TfrmData& d = data();
    // b_usu_eli receives the agency code and the login, in that order. A failed call shows its
    // failure and keeps the row.
    const gvb::Outcome out = d.call(gvb::Retry::Write, d.Query, QStringLiteral("b_usu_eli"), {agencia, usuario});
    if (!out) {
        gvb::showFailure(out);
        return;
    }
    d.Query->Close();
    Lista->DeleteRow(r);   // the list is not read again
    cmdModificar->setEnabled(false);
}

void Tfrmuseragex::liberarUsuarioClick() {
    const int r = selectedUser();
    if (r < 0) return;   // nothing selected: nothing to release
    TfrmData& d = data();
    // b_usu_age_lib receives the agency code, the login, the signed-in user, the bank and kToken;
    // its result comes back in the field named perro.
    const gvb::Outcome out =
        d.function(gvb::Retry::Write, d.Query1, QStringLiteral("b_usu_age_lib"),
                   {Lista->text(QStringLiteral("codigo_age"), r), Lista->text(QStringLiteral("usuario_age"), r),
                    gvb::identity::cheuser(d), gvb::identity::bank(d), gvb::identity::kToken},
                   QStringLiteral("perro"));
    if (!out) {
        gvb::showFailure(out);
        return;
    }
    const QString perro = out.value();
    d.Query1->Close();
    if (perro != u"1") return;   // the server released nothing: nothing to say
    // The serial cell is blanked at once, before the confirmation and the reread that follows it.
    Lista->Cells(QStringLiteral("cod"), r) = QString();
    ShowMessage(QStringLiteral("Liberado Correctamente.."));
    Rellenas();
}

void Tfrmuseragex::cmdCerrarClick() { Close(); }
