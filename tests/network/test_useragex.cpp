// Agency users: the list and its search at the head bank and at a sub-bank console, the editor in
// its three modes against the live database (hashed password, "***" kept, repeated logins), the
// deletion and the release of a user's terminal.
#include "network/UserAge.h"
#include "network/useragex.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

// Fixture that opens the agency-user list and editor forms and reads the user and password tables
// directly, so each test can check both the screen and the stored rows.
class Useragex : public AgencyForms {
protected:
    // Calls Rellenas on every call, so the caller always gets the grid filled again from the
    // database, with any earlier search text no longer applied.
    Tfrmuseragex& list() {
        auto& l = form<Tfrmuseragex>();
        l.Rellenas();
        return l;
    }
    TfrmUserAge& editor() { return form<TfrmUserAge>(); }
    // Collects one named column's cell text, one entry per grid row in grid order, so an empty
    // placeholder row still counts as one empty string.
    QStringList column(Tfrmuseragex& l, const char* name) {
        QStringList out;
        for (int r = 0; r < l.Lista->RowCount(); ++r) out << l.Lista->text(QString::fromLatin1(name), r);
        return out;
    }
    // Selects the first row whose login matches; if none does, FAIL() returns from this helper
    // only, so the test that called it goes on and reports later mismatches too.
    void select(Tfrmuseragex& l, const QString& login) {
        for (int r = 0; r < l.Lista->RowCount(); ++r)
            if (l.Lista->text(QStringLiteral("usuario_age"), r) == login) return l.Lista->setSelectedRow(r);
        FAIL() << "no row for " << login.toStdString();
    }
    // CONCAT_WS skips NULL arguments, so telefono is wrapped in IFNULL to keep its position; an
    // empty cod still leaves a trailing '|'. Gives "(none)" when no row exists.
    std::string userRow(const std::string& agency, const std::string& login) {
        auto r = rows("SELECT CONCAT_WS('|', nombre_user, estado_age, horario, tiempo, IFNULL(telefono, '-'), cod) "
                      "FROM usuarios_agencia WHERE codigo_age = " + q(agency) + " AND usuario_age = " + q(login));
        return r.empty() ? "(none)" : r[0][0];
    }
    // The inner subquery gives NULL when the user has no password row, and IFNULL turns that into
    // 0, so a missing user reads as a wrong password rather than an error.
    bool passwordIs(const std::string& agency, const std::string& login, const std::string& password) {
        return scalar("SELECT IFNULL((SELECT b_clave_ok(" + q(password) + ", clave) FROM usuarios_agencia_claves "
                      "WHERE codigo_age = " + q(agency) + " AND usuario_age = " + q(login) + "), 0)") == "1";
    }
};

// Stored codes appear as display texts in the list: for example, taq1's stored tiempo code 2 is
// listed as "10".
TEST_F(Useragex, ListShowsReceiverCodesAndTextsOfTheCodes) {
    exec("UPDATE usuarios_agencia SET tiempo = '6' WHERE usuario_age = 'taq111'");
    auto& l = list();
    ASSERT_EQ(l.Lista->RowCount(), 2);
    select(l, "taq1");
    const int r = l.Lista->SelectedRow();
    auto cell = [&](const char* c) { return l.Lista->text(QString::fromLatin1(c), r); };
    EXPECT_EQ(cell("banca"), "R1");
    EXPECT_EQ(cell("nom_age"), "AGENCIA UNO");
    EXPECT_EQ(cell("horario"), "SI");
    EXPECT_EQ(cell("tiempo"), "10");
    EXPECT_EQ(cell("telefono"), "0212");
    select(l, "taq111");
    EXPECT_EQ(l.Lista->text(QStringLiteral("horario"), l.Lista->SelectedRow()), "NO");
    EXPECT_EQ(l.Lista->text(QStringLiteral("tiempo"), l.Lista->SelectedRow()), "30");   // a code the editor cannot set
    EXPECT_EQ(l.Lista->text(QStringLiteral("telefono"), l.Lista->SelectedRow()), "0");   // none
    // nom_age and x are loaded but hidden, and cod is shown under the header "Serial".
    EXPECT_FALSE(l.Lista->Columns(QStringLiteral("nom_age")).visible());
    EXPECT_FALSE(l.Lista->Columns(QStringLiteral("x")).visible());
    EXPECT_EQ(l.Lista->Columns(QStringLiteral("cod")).header(), "Serial");

    // The static converters can be called without a form; a tiempo code they do not know gives an
    // empty text.
    EXPECT_EQ(Tfrmuseragex::tiempo("9"), "");
    EXPECT_EQ(Tfrmuseragex::hora("1"), "SI");

    // No user: one empty row, which selects no user.
    exec("DELETE FROM usuarios_agencia");
    l.Rellenas();
    ASSERT_EQ(l.Lista->RowCount(), 1);
    EXPECT_EQ(column(l, "usuario_age"), QStringList{""});
    // Clicking the placeholder row must leave Modificar disabled, because the row has no login to
    // edit.
    l.Lista->setSelectedRow(0);
    l.ListaClick();
    EXPECT_FALSE(l.cmdModificar->isEnabled());
}

// The same search texts run at the head office and at the R11 sub-bank console, and the sub-bank
// must find only users in its own sub-tree.
TEST_F(Useragex, SearchFindsByReceiverAgencyNameOrLoginWithinTheConsolesSubTree) {
    exec("INSERT INTO usuarios_agencia (codigo_age, usuario_age, nombre_user) VALUES "
         "('A2', 'mostrador', 'TAQUILLA SUR'), ('A11', 'pedro', 'PEDRO PEREZ'), ('A3', 'xtaq1x', 'OESTE')");
    struct Case {
        const char* text;
        QStringList headOffice;   // logins found, in login order
        QStringList subBank;      // at R11's console
    };
    // Each case lists the logins expected at the head office, then those expected at the sub-bank
    // console.
    const std::vector<Case> cases = {
        {"R1", {"pedro", "taq1", "taq111"}, {"pedro", "taq111"}},          // receiver code
        {"A11", {"pedro", "taq111"}, {"pedro", "taq111"}},                 // agency code
        {"TAQUILLA", {"mostrador", "taq1", "taq111"}, {"taq111"}},         // full name
        {"aq1", {"taq1", "taq111", "xtaq1x"}, {"taq111"}},                 // part of the login
        {"R2", {"mostrador"}, {}},
        {"%", {}, {}},                                                     // matches itself only
    };
    for (const ConsoleIdentity* who : {&kHeadOffice, &kSubBank}) {
        console(*who);
        auto& l = list();
        for (const auto& c : cases) {
            l.busqueda->setText(QString::fromLatin1(c.text));
            l.busco->click();
            QStringList found = column(l, "usuario_age");
            // Sorted before comparing, so the check does not depend on the order the search
            // returns rows in.
            found.sort();
            EXPECT_EQ(found, who == &kHeadOffice ? c.headOffice : c.subBank) << c.text << " at " << who->bank;
            EXPECT_EQ(column(l, "cod").join(""), "");   // no serial in a search
        }
        // Muestro clears the search box and reloads the full list: at the head office that is the
        // 2 fixture users plus the 3 inserted; at R11 it is taq111 and pedro.
        l.muestro->click();
        EXPECT_EQ(l.busqueda->text(), "");
        EXPECT_EQ(l.Lista->RowCount(), who == &kHeadOffice ? 5 : 2);
    }
}

TEST_F(Useragex, MaintenanceChangesTheUserAndKeepsOrReplacesThePassword) {
    auto& l = list();
    FormDriver drive;
    // Without a selected user nothing opens.
    l.cmdModificarClick();
    EXPECT_TRUE(drive.openings.empty());

    select(l, "taq1");
    l.ListaClick();
    EXPECT_TRUE(l.cmdModificar->isEnabled());
    // The handler runs when the editor opens modally; pending() turning false afterwards shows
    // that it ran.
    drive.when("TfrmUserAge", [&](TForm&) {
        auto& e = editor();
        // Mode 1 edits an existing user, so the agency and login are locked and the password box
        // holds the "***" placeholder.
        EXPECT_EQ(e.MISION, 1);
        EXPECT_EQ(e.xba->text(), "A1 AGENCIA UNO");
        EXPECT_FALSE(e.xba->isEnabled());
        EXPECT_FALSE(e.NomUsu->isEnabled());
        EXPECT_EQ(e.Nombre->text(), "TAQUILLA UNO");
        EXPECT_EQ(e.ClaUsu->text(), "***");
        EXPECT_EQ(e.ccEstado->currentText(), "Activado");
        EXPECT_EQ(e.hbox->currentText(), "SI");
        EXPECT_EQ(e.tbox->currentText(), "10 Min.");
        EXPECT_EQ(e.tele->text(), "0212");
        e.Nombre->setText("TAQUILLA O'NEIL");
        e.ccEstado->setCurrentText("Desactivado");
        // The tbox index is the stored tiempo code, so index 5 is stored as 5 and "Desactivado" is
        // stored as D.
        e.tbox->setCurrentIndex(5);
        e.cmdAgregar->click();
        EXPECT_EQ(e.ModalResult(), gvb::ui::mrOk);
    });
    l.cmdModificar->click();
    EXPECT_FALSE(drive.pending());
    // Saving turns Modificar off again, so another edit needs a new click on a row.
    EXPECT_FALSE(l.cmdModificar->isEnabled());
    EXPECT_EQ(userRow("A1", "taq1"), "TAQUILLA O'NEIL|D|1|5|0212|");
    // The "***" placeholder was left untouched, so the stored password must still be the old one.
    EXPECT_TRUE(passwordIs("A1", "taq1", "clave-taq1"));
    EXPECT_TRUE(column(l, "nombre_user").contains("TAQUILLA O'NEIL"));

    // A typed password replaces the stored one; a double click opens the editor as well.
    drive.when("TfrmUserAge", [&](TForm&) {
        editor().ClaUsu->setText("nueva-1");
        editor().cmdAgregar->click();
    });
    select(l, "taq1");
    // A double click on a cell opens the same editor as the Modificar button.
    Q_EMIT l.Lista->CellDblClick(0, l.Lista->SelectedRow());
    EXPECT_FALSE(drive.pending());
    EXPECT_TRUE(passwordIs("A1", "taq1", "nueva-1"));
    // Both updates are audited, but the typed password must never appear in any audit text.
    EXPECT_EQ(auditCount("b_usu_act A1 usuario=taq1 %"), 2);
    EXPECT_EQ(auditCount("%nueva-1%"), 0);
}

TEST_F(Useragex, NewUsersAgencyComesFromTheScopedPickerAndALoginRepeatsOnlyAcrossAgencies) {
    console(kSubBank);
    auto& l = list();
    FormDriver drive;
    // Registers the editor's handler, and inside it the agency picker's handler, so the picker
    // rule only applies to the picker that xba opens.
    auto add = [&](const QString& agency, const QString& login, const QString& password) {
        drive.when("TfrmUserAge", [&](TForm&) {
            auto& e = editor();
            EXPECT_EQ(e.MISION, 2);
            EXPECT_EQ(e.xba->text(), "...Selecione una Agencia...");
            EXPECT_EQ(e.NomUsu->text(), "");
            EXPECT_EQ(e.ClaUsu->text(), "");
            drive.when("TfrmBuscoAge", [&](TForm& p) {
                EXPECT_EQ(pickerCodes(p), (QStringList{"A11", "A111", "A1111"}));   // R11's sub-tree only
                choose(p, agency);
            });
            e.xba->click();
            e.NomUsu->setText(login);
            e.Nombre->setText("CAJERA NUEVA");
            e.ClaUsu->setText(password);
            e.hbox->setCurrentText("SI");
            e.tbox->setCurrentIndex(1);
            e.tele->setText("0416");
            e.cmdAgregar->click();
        });
        l.cmdAgregar->click();
        EXPECT_FALSE(drive.pending());
    };
    // The apostrophe in the password checks that the value is quoted correctly on its way to the
    // database.
    add("A111", "cajera", "Clave'1");
    EXPECT_EQ(userRow("A111", "cajera"), "CAJERA NUEVA|A|1|1|0416|");
    EXPECT_TRUE(passwordIs("A111", "cajera", "Clave'1"));
    EXPECT_TRUE(column(l, "usuario_age").contains("cajera"));
    // A successful creation shows no message box.
    EXPECT_EQ(boxes.texts(), QStringList{});

    // The same login in the same agency: refused before any call, the editor stays open.
    add("A111", "cajera", "otra");
    // The duplicate is refused, and the stored password stays the first one.
    EXPECT_EQ(boxes.last(), "Usuario Repetido");
    EXPECT_TRUE(passwordIs("A111", "cajera", "Clave'1"));
    // In another agency it is another user.
    add("A11", "cajera", "otra");
    EXPECT_TRUE(passwordIs("A11", "cajera", "otra"));
    // Only the two accepted creations are audited; the refused duplicate logs nothing.
    EXPECT_EQ(auditCount("b_usu_crea % usuario=cajera %"), 2);
}

TEST_F(Useragex, ModeThreeStartsEmptyForTheCallersAgencyAndANewUserNeedsAPassword) {
    auto& l = list();
    FormDriver drive;
    // A mode-1 showing leaves "***" and the user's values in the boxes...
    drive.when("TfrmUserAge", [](TForm& f) { f.Close(); });
    select(l, "taq1");
    l.cmdModificarClick();
    // ...which a new user for a fixed agency must not inherit.
    auto& e = editor();
    e.bandera->setText("X");
    e.agenciaNombre->setText("A2 AGENCIA SUR");
    e.MISION = 3;
    drive.when("TfrmUserAge", [&](TForm&) {
        EXPECT_EQ(e.xba->text(), "A2 AGENCIA SUR");
        EXPECT_FALSE(e.xba->isEnabled());
        EXPECT_TRUE(e.NomUsu->isEnabled());
        // Every text box must start empty, so nothing from the earlier mode-1 showing is
        // inherited.
        for (QLineEdit* w : {e.Nombre, e.NomUsu, e.ClaUsu, e.tele}) EXPECT_EQ(w->text(), "") << w->objectName().toStdString();
        EXPECT_EQ(e.ccEstado->currentText(), "Activado");
        EXPECT_EQ(e.hbox->currentText(), "NO");
        EXPECT_EQ(e.tbox->currentText(), "0   Min.");
        e.NomUsu->setText("primero");
        e.Nombre->setText("PRIMER USUARIO");
        e.cmdAgregar->click();   // no password: the server refuses
        EXPECT_EQ(boxes.last(), "Debe indicar la clave del usuario nuevo");
        // After the server refuses, the editor stays open so the user can correct the input.
        EXPECT_TRUE(e.showing());
        e.ClaUsu->setText("primera");
        e.cmdAgregar->click();
    });
    e.ShowModal();
    EXPECT_FALSE(drive.pending());
    // The telephone is stored as an empty string, not NULL, since the IFNULL "-" does not appear.
    EXPECT_EQ(userRow("A2", "primero"), "PRIMER USUARIO|A|0|0||");
    EXPECT_TRUE(passwordIs("A2", "primero", "primera"));
    // Empty login or name: the editor's own messages, nothing sent.
    drive.when("TfrmUserAge", [&](TForm&) {
        // With the login empty, the editor refuses before sending anything; with only the name
        // empty, it shows a different message.
        e.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "Por favor indique el Nombre de Usuario");
        e.NomUsu->setText("otro");
        e.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "Por favor indique el Nombre del Usuario");
    });
    e.ShowModal();
    // The two refused clicks add nothing to the creation audit.
    EXPECT_EQ(auditCount("b_usu_crea %"), 2);
}

TEST_F(Useragex, DeleteTakesTheRowOffWithoutReloadingAndShowsARefusal) {
    auto& l = list();
    select(l, "taq111");
    // Answering the confirmation with false cancels, so the row count stays at 2.
    boxes.confirmAnswers = {false};
    l.cmdEliminar->click();
    EXPECT_EQ(boxes.events.back().title, "Información");
    EXPECT_EQ(boxes.last(), "Esta seguro de eliminar: \r-EL Usuario:taq111");
    EXPECT_EQ(l.Lista->RowCount(), 2);

    // A user added meanwhile stays off the list: the list is not read again.
    exec("INSERT INTO usuarios_agencia (codigo_age, usuario_age, nombre_user) VALUES ('A2', 'nuevo', 'NUEVO')");
    boxes.confirmAnswers = {true};
    l.cmdEliminar->click();
    // Only the deleted row is taken out of the grid, so the user inserted meanwhile is not shown.
    EXPECT_EQ(column(l, "usuario_age"), QStringList{"taq1"});
    EXPECT_EQ(userRow("A111", "taq111"), "(none)");

    // Deleted by someone else first: the refusal is shown and the row stays.
    exec("DELETE FROM usuarios_agencia WHERE usuario_age = 'taq1'");
    select(l, "taq1");
    boxes.confirmAnswers = {true};
    l.cmdEliminar->click();
    EXPECT_EQ(boxes.last(), "El usuario no existe");
    // The server's refusal is shown, and the row it names stays in the grid.
    EXPECT_EQ(column(l, "usuario_age"), QStringList{"taq1"});
}

TEST_F(Useragex, ReleaseEmptiesTheSerialOnlyWhenTheServerReleased) {
    exec("UPDATE usuarios_agencia SET cod = 'SER-9' WHERE usuario_age = 'taq1'");
    auto& l = list();
    // With no row selected, triggering the action shows no message.
    l.liberarUsuario->trigger();   // no row selected: nothing
    EXPECT_EQ(boxes.texts(), QStringList{});

    select(l, "taq111");   // bound to no terminal: the server answers '0', nothing is shown
    l.liberarUsuario->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{});

    select(l, "taq1");
    // The list shows the terminal serial that was set at the start of the test.
    EXPECT_EQ(l.Lista->text(QStringLiteral("cod"), l.Lista->SelectedRow()), "SER-9");
    l.liberarUsuario->trigger();
    // The message appears only when the server reports the user as released.
    EXPECT_EQ(boxes.texts(), QStringList{"Liberado Correctamente.."});
    select(l, "taq1");
    // The serial cell is cleared in the grid without reloading, and the stored row keeps every
    // other field, with cod emptied.
    EXPECT_EQ(l.Lista->text(QStringLiteral("cod"), l.Lista->SelectedRow()), "");
    EXPECT_EQ(userRow("A1", "taq1"), "TAQUILLA UNO|A|1|2|0212|");
}

}  // namespace
