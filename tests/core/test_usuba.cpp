// The head bank's users: the list, creating, changing and deleting a user through the editor and
// the stored procedures (rows, hashed password, audit), the lottery check list of a monitoring user,
// what an operator who is not a super user may change, and refusals that change nothing.
#include "core/Usuba.h"
#include "core/usura.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "tests/core/UsersFixture.h"

#include <QComboBox>
#include <QRadioButton>

using namespace gvb::test;

namespace {

// Fixture for the head bank's user list and editor. Every test begins signed in as "jefe" of bank
// "0001", and some switch to "oper" through operatorIs to check what a non-super operator may do.
class Usuba : public UsersTest {
protected:
    // An override replaces the base SetUp, so it is called explicitly and before operatorIs.
    void SetUp() override {
        UsersTest::SetUp();
        operatorIs("0001", "TOK-0001", "jefe");
    }
    // Rellenar runs on each fetch, so the grid's rows are current when a test reads them.
    TfrmUsuba& list() {
        auto& l = form<TfrmUsuba>("TfrmUsuba");
        l.Rellenar();
        return l;
    }
    Tfrmusura& editor() { return form<Tfrmusura>("Tfrmusura"); }
    // The login is read from column 1; the first matching row is selected and the helper returns
    // at once.
    void select(TfrmUsuba& l, const QString& login) {
        for (int r = 0; r < l.Lista->RowCount(); ++r)
            if (l.Lista->text(1, r) == login) return l.Lista->setSelectedRow(r);
        // FAIL ends only this helper, not the calling test, so the steps after a missing row still
        // run and fail on their own checks.
        FAIL() << "no row for " << login.toStdString();
    }
    // Opens the editor from the list (Agregar, or Modificar on a login) and runs `inside` in it.
    // Forms the editor opens take their scripts from `drive`.
    void inEditor(const QString& login, const std::function<void(Tfrmusura&)>& inside, FormDriver* outer = nullptr) {
        auto& l = list();
        // own stays empty when the caller passes outer; otherwise it holds a driver that lives
        // until inEditor returns, past the modal editor.
        std::unique_ptr<FormDriver> own;
        FormDriver& drive = outer ? *outer : *(own = std::make_unique<FormDriver>());
        // The script is bound to the editor's class name and runs when Agregar or Modificar below
        // shows the editor modally.
        drive.when("Tfrmusura", [&](TForm&) { inside(editor()); });
        // An empty login means a new user; any other login is selected and opened for change.
        if (login.isEmpty()) {
            l.cmdAgregarClick();
        } else {
            select(l, login);
            l.cmdModificarClick();
        }
        // A script still pending means the editor never opened, for example because no row had
        // that login.
        EXPECT_FALSE(drive.pending());
    }
    // Collects column c of every row, in row order.
    QStringList column(TfrmUsuba& l, int c) {
        QStringList out;
        for (int r = 0; r < l.Lista->RowCount(); ++r) out << l.Lista->text(c, r);
        return out;
    }
};

TEST_F(Usuba, ListShowsTheConsolesOwnUsersByName) {
    auto& l = list();
    // Rows come ordered by name: jefe, inact, oper. Column 2 is empty for all three and hidden,
    // like column 5.
    EXPECT_EQ(column(l, 1), (QStringList{"jefe", "inact", "oper"}));
    EXPECT_EQ(column(l, 2), (QStringList{"", "", ""}));
    // Column 9 of the third row, oper's, reads "1".
    EXPECT_EQ(l.Lista->text(9, 2), "1");
    EXPECT_FALSE(l.Lista->Columns(2).visible());
    EXPECT_FALSE(l.Lista->Columns(5).visible());
}

TEST_F(Usuba, NewUserIsStoredWithHashedPasswordAndNoRights) {
    // A new user's defaults are checked before anything is typed: login enabled, state
    // Desactivado, the console's bank 0001, 999 days, 180 password days, the first radio button,
    // and the lottery button hidden.
    inEditor("", [](Tfrmusura& e) {
        EXPECT_TRUE(e.usuario->isEnabled());
        EXPECT_EQ(e.ccEstado->currentText(), "Desactivado");
        EXPECT_EQ(e.cLoteria->text(), "0001");
        EXPECT_EQ(e.dias_c->text(), "999");
        EXPECT_EQ(e.diasClave->text(), "180");
        EXPECT_TRUE(e.r0->isChecked());
        EXPECT_TRUE(e.Lotemoni->isHidden());
        // The apostrophe checks that the name reaches the row unchanged.
        e.nombre->setText("ANA O'NEIL");
        e.usuario->setText("ana");
        e.clave->setText("secreta-1");
        e.ccEstado->setCurrentText("Activado");
        e.telefono->setText("0414");
        e.r2->setChecked(true);
        e.Monito->setCurrentText("SI");
        e.cmdAceptar->click();
    });
    // nivel_ban is empty because no rights were given, and both day fields are 999. configura "21"
    // comes from r2 together with Monito "SI", and usu_lote stays empty because the lottery list
    // was never opened.
    EXPECT_EQ(row("0001", "ana", "nombre_user,estado_user,nivel_ban,dia_con,dia_cargo,telefono,configura,dias_cla,usu_lote"),
              "ANA O'NEIL|A||999|999|0414|21|180|");
    EXPECT_TRUE(passwordIs("0001", "ana", "secreta-1"));
    // No stored password holds the typed text, so only its hash is kept.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM usuarios_banca WHERE clave_ban LIKE '%secreta%'"), "0");
    EXPECT_EQ(auditCount("Ussban 0001 usuario=ana%"), 1);
    // The form is read again without Rellenar, so it is the save that refreshed the list.
    EXPECT_TRUE(column(form<TfrmUsuba>("TfrmUsuba"), 1).contains("ana"));
}

TEST_F(Usuba, ChangeKeepsPasswordWhenEmptyAndStoresTheEditedRights) {
    FormDriver drive;
    // The rights form opened by cmdNiveles names the user "UB" and already has right 37 ticked.
    // Right 16 is added before confirming.
    drive.when("TfrmNiveles", [](TForm& f) {
        auto& n = static_cast<TfrmNiveles&>(f);
        EXPECT_EQ(n.queusuario->text(), "UB");
        EXPECT_TRUE(n.M(37)->isChecked());
        n.M(16)->setChecked(true);
        n.cmdAgregar->click();
    });
    // Passing drive lets the TfrmNiveles script above run while the editor is open.
    inEditor(
        "oper",
        [](Tfrmusura& e) {
            EXPECT_FALSE(e.usuario->isEnabled());
            EXPECT_EQ(e.usuario->text(), "oper");
            // An existing user's password field starts empty. Saved empty, it keeps the old hash,
            // as the passwordIs check after the save shows.
            EXPECT_TRUE(e.clave->text().isEmpty());
            EXPECT_EQ(e.ccEstado->currentText(), "Activado");
            EXPECT_EQ(e.dias_c->text(), "30");
            EXPECT_EQ(e.diasCargo->text(), "7");
            EXPECT_TRUE(e.r1->isChecked());
            e.telefono->setText("555");
            e.cmdNiveles->click();
            e.cmdAceptar->click();
        },
        &drive);
    EXPECT_TRUE(passwordIs("0001", "oper", "clave-oper"));
    // The expected rights are oper's former set with 16 added. configura "1" matches r1 with
    // monitoring off.
    EXPECT_EQ(row("0001", "oper", "telefono,configura,nivel_ban"),
              "555|1|" + rightsWith({1, 2, 3, 6, 7, 15, 16, 20, 23, 33, 37, 54, 56}));
}

TEST_F(Usuba, LotteryListOfAMonitoringUser) {
    // delta is inactive ('D'), so only alfa, beta and charlie are offered, in upper case.
    exec("INSERT INTO loterias_banca2 (codigo_lot, id, estado_lot) VALUES "
         "('alfa','A04','A'), ('beta','A07','A'), ('charlie','A09','A'), ('delta','A05','D')");
    // configura '01' makes oper a monitoring user. The stored list holds A05 of the inactive
    // lottery and A99, which matches no lottery.
    exec("UPDATE usuarios_banca SET configura='01', usu_lote='A04,A05,A99,A07' WHERE usuario_ban='oper'");
    struct Case {
        std::vector<int> ticks;
        const char* sent;
    } cases[] = {{{0, 1}, "A04,A07,"}, {{1, 2}, "A07,A09"}, {{}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        inEditor("oper", [&](Tfrmusura& e) {
            EXPECT_EQ(e.Monito->currentText(), "SI");
            ASSERT_FALSE(e.Lotemoni->isHidden());
            e.Lotemoni->click();
            EXPECT_EQ(e.listado->Items(), (QStringList{"ALFA", "BETA", "CHARLIE"}));
            for (int i = 0; i < e.listado->Count(); ++i) e.listado->setChecked(i, false);
            for (int i : c.ticks) e.listado->setChecked(i, true);
            e.cmdAceptar->click();
        });
        EXPECT_EQ(row("0001", "oper", "usu_lote"), c.sent);
        // The stored list is put back so that every case opens with the same ticks.
        exec("UPDATE usuarios_banca SET usu_lote='A04,A05,A99,A07' WHERE usuario_ban='oper'");
    }
    // Stored ids tick their lotteries; an id no longer listed is skipped.
    inEditor("oper", [](Tfrmusura& e) {
        e.Lotemoni->click();
        // Of A04,A05,A99,A07, only A04 and A07 match listed lotteries, on rows 0 and 1.
        EXPECT_EQ(e.listado->checkedIndexes(), (QList<int>{0, 1}));
        e.listado->setChecked(2, true);
        e.cmdAceptar->click();
    });
    // Ticking row 2 adds A09, while A05 and A99, which had no row, are dropped.
    EXPECT_EQ(row("0001", "oper", "usu_lote"), "A04,A07,A09");
    // Another monitoring user saved without opening the list keeps his own list.
    exec("UPDATE usuarios_banca SET configura='31', usu_lote='A09' WHERE usuario_ban='jefe'");
    inEditor("jefe", [](Tfrmusura& e) {
        // The list was never opened, so nothing is sent for it: A09 and configura 31 survive the
        // save.
        EXPECT_TRUE(e.panelLoterias->isHidden());
        e.cmdAceptar->click();
    });
    EXPECT_EQ(row("0001", "jefe", "usu_lote,configura"), "A09|31");
}

TEST_F(Usuba, EachFieldIsCutToItsColumn) {
    // Longer texts than the columns hold are cut in the editor: the server stores them, never
    // failing the call for a value too long.
    const QString name(300, 'N'), login(40, 'l'), phone(80, '9');
    // Traced limits: a 300-character name becomes 100, the 40-character login 30, the
    // 300-character password 100, and the 80-character phone 50.
    inEditor("", [&](Tfrmusura& e) {
        e.nombre->setText(name);
        e.usuario->setText(login);
        e.clave->setText(QString(300, 'k'));
        e.telefono->setText(phone);
        e.cmdAceptar->click();
        // The editor closes only after a successful save.
        EXPECT_FALSE(e.isVisible());
    });
    // No box may have been shown; on failure the last box's text is printed.
    EXPECT_TRUE(boxes.events.empty()) << boxes.last().toStdString();
    // The row is looked up by the login cut to 30 characters.
    const std::string stored = login.left(30).toStdString();
    EXPECT_EQ(row("0001", stored, "nombre_user,telefono"),
              name.left(100).toStdString() + "|" + phone.left(50).toStdString());
    // The hash must match the first 100 characters of the password.
    EXPECT_TRUE(passwordIs("0001", stored, std::string(100, 'k')));
}

TEST_F(Usuba, MissingNameOrLoginSendsNothing) {
    // Both missing fields are reported, the name first and then the login. Once a login is typed
    // only the name is asked for, and the editor stays open throughout.
    inEditor("", [&](Tfrmusura& e) {
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.texts(), (QStringList{"Ingrese un Nombre Usuario!!!!", "Ingrese Usuario!!!!"}));
        boxes.clear();
        e.usuario->setText("x");
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.texts(), (QStringList{"Ingrese un Nombre Usuario!!!!"}));
        EXPECT_TRUE(e.isVisible());
    });
    // Without any audit entry, no save reached the server.
    EXPECT_EQ(auditCount("Ussban%"), 0);
}

TEST_F(Usuba, RefusedSaveIsShownAndTheEditorStaysOpen) {
    // Name and login are given but no password. The refusal is shown as a box, and row() then
    // reports "(none)" for the login.
    inEditor("", [&](Tfrmusura& e) {
        e.nombre->setText("SIN CLAVE");
        e.usuario->setText("sinclave");
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.last(), "Debe indicar la clave del usuario nuevo");
        EXPECT_TRUE(e.isVisible());
    });
    EXPECT_EQ(row("0001", "sinclave", "nombre_user"), "(none)");
}

TEST_F(Usuba, DeleteCallsTheServerAndAuditsOnlyWhatHappened) {
    // Deleting refreshes the same form l without Rellenar, so inact leaves its rows.
    auto& l = list();
    select(l, "inact");
    l.cmdEliminarClick();
    EXPECT_EQ(row("0001", "inact", "nombre_user"), "(none)");
    // The audit text is matched whole, double spaces included.
    EXPECT_EQ(auditCount("Elimino el Usuario de Banca: USUARIO inact  Usuario: inact  Banca: 0001"), 1);
    EXPECT_FALSE(column(l, 1).contains("inact"));

    // An operator who is not a super user cannot delete a super user.
    operatorIs("0001", "TOK-0001", "oper");
    // The list is not refilled after switching operator, so jefe's row is still there to select.
    select(l, "jefe");
    l.cmdEliminarClick();
    EXPECT_EQ(boxes.last(), "Solo un super usuario puede eliminar a un super usuario");
    EXPECT_EQ(row("0001", "jefe", "usuario_ban"), "jefe");
    // The refusal leaves jefe's row and writes no audit.
    EXPECT_EQ(auditCount("Elimino el Usuario de Banca: JEFE%"), 0);
}

TEST_F(Usuba, OperatorWhoIsNotSuperCannotTouchAnythingOfASuperUser) {
    operatorIs("0001", "TOK-0001", "oper");
    // visto is an ordinary user holding rights 1, 24, 89, 90 and 91, opened after the super user.
    addUser("0001", "visto", "clave-v", rightsWith({1, 24, 89, 90, 91}));
    // These fifteen widgets must be disabled for a super user and enabled for an ordinary one.
    const QList<const char*> limited{"cmdNiveles", "nombre", "clave",     "ccEstado", "Monito",
                                     "Lotemoni",   "dias_c", "diasCargo", "telefono", "diasClave",
                                     "r0",         "r1",     "r2",        "r3",       "cmdAceptar"};
    // Snapshot of jefe's row, compared once the refused edit is over.
    const std::string before = row("0001", "jefe", "nombre_user,estado_user,telefono,configura,nivel_ban");
    inEditor("jefe", [&](Tfrmusura& e) {
        // Every field, the state and the phone included, and "Aceptar" are closed to him.
        for (const char* name : limited) EXPECT_FALSE(e.findChild<QWidget*>(name)->isEnabled()) << name;
        EXPECT_TRUE(e.cmdCerrar->isEnabled());
        // Even a save forced past the disabled button sends nothing.
        e.ccEstado->setCurrentText("Desactivado");
        e.telefono->setText("999-1");
        // cmdAceptarClick is called directly, so the refusal is checked in the handler and not
        // only through the disabled button.
        e.cmdAceptarClick();
        EXPECT_EQ(boxes.last(), "Solo un super usuario puede modificar a un super usuario");
        EXPECT_TRUE(e.isVisible());
        e.cmdCerrar->click();
    });
    // The row is unchanged and no save was audited.
    EXPECT_EQ(row("0001", "jefe", "nombre_user,estado_user,telefono,configura,nivel_ban"), before);
    EXPECT_EQ(auditCount("Ussban 0001 usuario=jefe%"), 0);
    // The next user is an ordinary one: everything is open again, and saving his rights through
    // the editor keeps the ones the operator is not shown.
    FormDriver drive;
    // The rights form is confirmed with nothing ticked.
    drive.when("TfrmNiveles", [](TForm& f) { static_cast<TfrmNiveles&>(f).cmdAgregar->click(); });
    inEditor("visto", [&](Tfrmusura& e) {
        for (const char* name : limited) EXPECT_TRUE(e.findChild<QWidget*>(name)->isEnabled()) << name;
        e.cmdNiveles->click();
        e.cmdAceptar->click();
    }, &drive);
    // All five rights survive, 89 to 91 included.
    EXPECT_EQ(row("0001", "visto", "nivel_ban"), rightsWith({1, 24, 89, 90, 91}));
}

}  // namespace
