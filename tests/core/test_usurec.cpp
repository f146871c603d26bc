// The sub-banks' users: which users each console lists and finds, creating a user in a chosen or
// fixed sub-bank (rights, hashed password, audit), changing one after a search, deleting, and
// refusals that change nothing.
#include "core/BuscoRece.h"
#include "core/Usurec.h"
#include "core/Usuredit.h"
#include "platform/Grid.h"
#include "tests/core/UsersFixture.h"

#include <QComboBox>
#include <QRadioButton>

using namespace gvb::test;

namespace {

// Fixture for the sub-banks' user list and editor. SetUp adds hondo to R1111 with right 1, then
// signs in as jefe of the head bank.
class Usurec : public UsersTest {
protected:
    void SetUp() override {
        UsersTest::SetUp();
        addUser("R1111", "hondo", "clave-hondo", rightsWith({1}));
        operatorIs("0001", "TOK-0001", "jefe");
    }
    // Rellenar runs on each fetch, so the rows reflect the signed-in operator.
    TfrmUsurec& list() {
        auto& l = form<TfrmUsurec>("TfrmUsurec");
        l.Rellenar();
        return l;
    }
    TfrmUsuredit& editor() { return form<TfrmUsuredit>("TfrmUsuredit"); }
    // Logins from column 1 in row order; expectations compare this whole list.
    static QStringList logins(TfrmUsurec& l) {
        QStringList out;
        for (int r = 0; r < l.Lista->RowCount(); ++r) out << l.Lista->text(1, r);
        return out;
    }
    // Selects the first row whose login matches. FAIL returns only from this helper.
    void select(TfrmUsurec& l, const QString& login) {
        for (int r = 0; r < l.Lista->RowCount(); ++r)
            if (l.Lista->text(1, r) == login) return l.Lista->setSelectedRow(r);
        FAIL() << "no row for " << login.toStdString();
    }
};

TEST_F(Usurec, EachConsoleListsAndFindsItsOwnPartOfTheTree) {
    struct Case {
        const char* name;
        const char* bank;
        const char* token;
        const char* user;
        const char* search;   // nullptr: the whole list
        QStringList expect;   // by name
    } cases[] = {
        {"head bank: every user outside the head bank", "0001", "TOK-0001", "jefe", nullptr,
         {"caja", "hondo", "oeste", "rec", "sur"}},
        {"head bank: a name that head-bank users share", "0001", "TOK-0001", "jefe", "USUARIO",
         {"caja", "hondo", "oeste", "rec", "sur"}},
        {"head bank: by code", "0001", "TOK-0001", "jefe", "R11", {"caja", "hondo"}},
        {"head bank: by login", "0001", "TOK-0001", "jefe", "su", {"sur"}},
        {"head bank: the head bank's code finds nothing", "0001", "TOK-0001", "jefe", "0001", {}},
        {"head bank: an empty search", "0001", "TOK-0001", "jefe", "", {"caja", "hondo", "oeste", "rec", "sur"}},
        {"sub-bank: its own users and those below it", "R1", "TOK-R1", "rec", nullptr, {"caja", "hondo", "rec"}},
        {"sub-bank: a search stays inside", "R1", "TOK-R1", "rec", "USUARIO s", {}},
        {"sub-bank: by code", "R1", "TOK-R1", "rec", "R111", {"hondo"}},
        {"a deeper sub-bank", "R11", "TOK-SHARED", "caja", nullptr, {"caja", "hondo"}},
    };
    // Each case signs in as one console's operator, then either lists everything or runs one
    // search.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bank, token and user are switched before the list is filled again.
        operatorIs(c.bank, c.token, c.user);
        auto& l = list();
        // nullptr skips the search. An empty string still clicks Buscar, and the expected result
        // is then the whole list.
        if (c.search) {
            l.busqueda->setText(c.search);
            l.cmdBuscar->click();
        }
        // Head-bank users never appear. The head bank sees caja, hondo, oeste, rec and sur; R1
        // sees caja, hondo and rec; R11 sees caja and hondo. The code "R11" finds caja and hondo,
        // while "R111" finds only hondo.
        EXPECT_EQ(logins(l), c.expect);
    }
    // No box was shown in any case.
    EXPECT_TRUE(boxes.events.empty()) << boxes.last().toStdString();
}

TEST_F(Usurec, TheSearchTextMatchesLiterally) {
    // "%", "_" and "\" typed in the box are the characters themselves, never wildcards.
    const auto one = rightsWith({1});
    // Five R2 users whose names differ by one character. If "_" stood for any character, "A_"
    // would also find "AXB".
    addUser("R2", "pct", "c-1", one, 'A', 999, 999, "0", "100% NORTE");
    addUser("R2", "und", "c-2", one, 'A', 999, 999, "0", "A_B");
    addUser("R2", "axb", "c-3", one, 'A', 999, 999, "0", "AXB");
    addUser("R2", "bsl", "c-4", one, 'A', 999, 999, "0", "C\\D");
    addUser("R2", "cxd", "c-5", one, 'A', 999, 999, "0", "CXD");
    struct Case {
        const char* search;
        QStringList expect;
    } cases[] = {
        {"100%", {"pct"}}, {"A_", {"und"}}, {"C\\", {"bsl"}}, {"%", {}}, {"_", {}}, {"\\", {}}, {"AX", {"axb"}},
    };
    // One list is searched again and again; each click replaces its rows.
    auto& l = list();
    // "%" alone finds nothing although "100% NORTE" contains it, and "AX" finds only axb.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        l.busqueda->setText(c.search);
        l.cmdBuscar->click();
        EXPECT_EQ(logins(l), c.expect);
    }
    EXPECT_TRUE(boxes.events.empty()) << boxes.last().toStdString();
}

TEST_F(Usurec, OperatorWhoIsNotSuperCannotTouchAnythingOfASuperUser) {
    // rsuper holds every right plus the super flag, in R11 under rec's R1.
    addUser("R11", "rsuper", "clave-rs", allRights(true));
    operatorIs("R1", "TOK-R1", "rec");
    // Snapshot of rsuper's row, compared after the refused edit.
    const std::string before = row("R11", "rsuper", "nombre_user,estado_user,telefono,configura,nivel_ban");
    FormDriver drive;
    // Checks the fourteen controls, xbr included, then forces a save past the disabled button and
    // expects the refusal.
    drive.when("TfrmUsuredit", [this](TForm&) {
        auto& e = editor();
        for (const char* name : {"cmdNiveles", "nombre", "clave", "ccEstado", "diasConsulta", "diasCargo", "telefono",
                                 "diasClave", "r0", "r1", "r2", "r3", "cmdAceptar", "xbr"})
            EXPECT_FALSE(e.findChild<QWidget*>(name)->isEnabled()) << name;
        e.ccEstado->setCurrentText("Desactivado");
        e.cmdAceptarClick();
        EXPECT_EQ(boxes.last(), "Solo un super usuario puede modificar a un super usuario");
        e.cmdCerrar->click();
    });
    auto& l = list();
    select(l, "rsuper");
    l.cmdModificarClick();
    // A pending script would mean the editor never opened.
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(row("R11", "rsuper", "nombre_user,estado_user,telefono,configura,nivel_ban"), before);

    // His own user is an ordinary one: the editor is open to him.
    drive.when("TfrmUsuredit", [this](TForm&) {
        EXPECT_TRUE(editor().cmdAceptar->isEnabled());
        EXPECT_TRUE(editor().ccEstado->isEnabled());
        editor().cmdCerrar->click();
    });
    // caja has no super flag, so state and Aceptar are enabled even though the operator is still
    // rec.
    select(l, "caja");
    l.cmdModificarClick();
    EXPECT_FALSE(drive.pending());
}

TEST_F(Usurec, NewUserInAChosenSubBankGetsTheOperatorsRightsButNeverHisSuperFlag) {
    FormDriver drive;
    // Picks R2 by its code in column 0. The return leaves the lambda right after Elegir.
    drive.when("TfrmBuscoRece", [](TForm& f) {
        auto& p = static_cast<TfrmBuscoRece&>(f);
        for (int r = 0; r < p.Tabla->RowCount(); ++r)
            if (p.Tabla->text(0, r) == "R2") return p.Elegir(r);
        // ADD_FAILURE marks the test failed without stopping it.
        ADD_FAILURE() << "R2 is not offered";
    });
    drive.when("TfrmUsuredit", [this](TForm&) {
        auto& e = editor();
        // Unlike the head-bank editor, a new user starts Activado, and nivel is pre-filled with
        // allRights(false), jefe's rights without the super flag.
        EXPECT_EQ(e.ccEstado->currentText(), "Activado");
        EXPECT_TRUE(e.xbr->isEnabled());
        // cLoteria shows "0001 " with a trailing space.
        EXPECT_EQ(e.cLoteria->text(), "0001 ");
        EXPECT_EQ(e.diasConsulta->text(), "999");
        EXPECT_EQ(e.diasClave->text(), "180");
        EXPECT_EQ(e.nivel->text().toStdString(), allRights(false));
        // Clicking xbr opens the picker scripted above; once R2 is chosen, xbr reads "R2 SUR".
        e.xbr->click();
        EXPECT_EQ(e.xbr->text(), "R2 SUR");
        e.nombre->setText("CAJERA SUR");
        e.usuario->setText("cajera");
        e.clave->setText("clave-cajera");
        e.telefono->setText("0212");
        // r3 is stored as configura "3".
        e.r3->setChecked(true);
        e.cmdAceptar->click();
    });
    auto& l = list();
    // Agregar opens the editor, which in turn opens the picker; both scripts run before pending is
    // checked.
    l.cmdAgregarClick();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(row("R2", "cajera", "nombre_user,estado_user,nivel_ban,dia_con,telefono,configura,dias_cla,usu_lote"),
              "CAJERA SUR|A|" + allRights(false) + "|999|0212|3|180|");
    EXPECT_TRUE(passwordIs("R2", "cajera", "clave-cajera"));
    EXPECT_EQ(auditCount("Ussban R2 usuario=cajera%"), 1);
    // The save itself refreshes the list.
    EXPECT_TRUE(logins(l).contains("cajera"));
}

TEST_F(Usurec, SubBankConsolePicksInsideItsTreeAndAFixedSubBankCannotChange) {
    operatorIs("R1", "TOK-R1", "rec");
    FormDriver drive;
    drive.when("TfrmBuscoRece", [](TForm& f) {
        auto& p = static_cast<TfrmBuscoRece&>(f);
        QStringList codes;
        for (int r = 0; r < p.Tabla->RowCount(); ++r) codes << p.Tabla->text(0, r);
        EXPECT_EQ(codes, (QStringList{"R1", "R1", "R11", "R111", "R1111"}));   // the console's row, then its tree
        // Row 3 is R111.
        p.Elegir(3);
    });
    drive.when("TfrmUsuredit", [this](TForm&) {
        auto& e = editor();
        e.xbr->click();
        e.nombre->setText("NUEVO");
        e.usuario->setText("nuevo");
        e.clave->setText("clave-nuevo");
        e.cmdAceptar->click();
    });
    auto& l = list();
    l.cmdAgregarClick();
    // The new user in R111 gets rights 1, 2 and 33.
    EXPECT_EQ(row("R111", "nuevo", "nivel_ban"), rightsWith({1, 2, 33}));

    // Right after a new sub-bank is created its first user is bound to it.
    editor().vi->setText("R1111");
    drive.when("TfrmUsuredit", [this](TForm&) {
        auto& e = editor();
        // A bound sub-bank cannot be changed: xbr is disabled and shows the code with a trailing
        // space.
        EXPECT_FALSE(e.xbr->isEnabled());
        EXPECT_EQ(e.xbr->text(), "R1111 ");
        e.nombre->setText("PRIMERO");
        e.usuario->setText("primero");
        e.clave->setText("clave-p");
        e.cmdAceptar->click();
    });
    l.cmdAgregarClick();
    EXPECT_EQ(row("R1111", "primero", "nombre_user"), "PRIMERO");
    // Showing the list forgets the fixed sub-bank.
    drive.when("TfrmUsurec", [](TForm&) {});
    l.ShowModal();
    // Once the list has been shown, vi is empty again.
    EXPECT_TRUE(editor().vi->text().isEmpty());
    EXPECT_FALSE(drive.pending());
}

TEST_F(Usurec, ChangeAfterASearchFillsTheEditorAsTheListDoes) {
    // Values unlike the defaults, so the checks prove they are read from the row.
    exec("UPDATE usuarios_banca SET dias_cla=45, telefono='0414' WHERE usuario_ban='rec'");
    FormDriver drive;
    drive.when("TfrmUsuredit", [this](TForm&) {
        auto& e = editor();
        // After a search, the editor shows what the full list would give: sub-bank "R1 NORTE"
        // fixed, r2 for configura 2, 60 and 30 days, the phone and 45 password days.
        EXPECT_EQ(e.cLoteria->text(), "R1 NORTE");
        EXPECT_FALSE(e.xbr->isEnabled());
        EXPECT_TRUE(e.r2->isChecked());
        EXPECT_EQ(e.diasConsulta->text(), "60");
        EXPECT_EQ(e.diasCargo->text(), "30");
        EXPECT_EQ(e.telefono->text(), "0414");
        EXPECT_EQ(e.diasClave->text(), "45");
        e.ccEstado->setCurrentText("Desactivado");
        e.cmdAceptar->click();
    });
    auto& l = list();
    l.busqueda->setText("rec");
    l.cmdBuscar->click();
    select(l, "rec");
    // Emitting CellDblClick on the selected row opens the editor as a double click would.
    Q_EMIT l.Lista->CellDblClick(0, l.Lista->SelectedRow());
    EXPECT_FALSE(drive.pending());
    // The save clears the search box.
    EXPECT_TRUE(l.busqueda->text().isEmpty());
    // Only the state changes, to D. The password was never typed and still matches clave-rec.
    EXPECT_EQ(row("R1", "rec", "estado_user,configura,dias_cla"), "D|2|45");
    EXPECT_TRUE(passwordIs("R1", "rec", "clave-rec"));
}

TEST_F(Usurec, DeleteAuditsOnlyWhatTheServerDid) {
    auto& l = list();
    select(l, "sur");
    // Here the button is clicked rather than its handler called.
    l.cmdEliminar->click();
    EXPECT_EQ(row("R2", "sur", "nombre_user"), "(none)");
    // The audit names the receptor R2.
    EXPECT_EQ(auditCount("Elimino el Usuario de Receptor: USUARIO sur  Usuario: sur  Receptor: R2"), 1);

    addUser("R11", "rsuper", "clave-rs", allRights(true));
    operatorIs("R1", "TOK-R1", "rec");
    // Refilled so that rsuper, added after the first fill, has a row.
    l.Rellenar();
    select(l, "rsuper");
    l.cmdEliminar->click();
    EXPECT_EQ(boxes.last(), "Solo un super usuario puede eliminar a un super usuario");
    EXPECT_EQ(row("R11", "rsuper", "usuario_ban"), "rsuper");
    // The refusal writes no audit entry.
    EXPECT_EQ(auditCount("Elimino el Usuario de Receptor: USUARIO rsuper%"), 0);
}

TEST_F(Usurec, RefusedOrIncompleteSaveLeavesTheEditorOpen) {
    operatorIs("R1", "TOK-R1", "rec");
    FormDriver drive;
    drive.when("TfrmUsuredit", [this](TForm&) {
        auto& e = editor();
        // An empty save gives two boxes, in this order.
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.texts(), (QStringList{"Ingrese un Nombre Usuario!!!!", "Ingrese Usuario!!!!"}));
        // A right the operator does not hold cannot be given.
        e.nombre->setText("OTRO");
        e.usuario->setText("otro");
        e.clave->setText("clave-otro");
        // Right 40 is not one of rec's rights, so the save is refused even though name, login and
        // password are given.
        e.nivel->setText(QString::fromStdString(rightsWith({1, 40})));
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.last(), "No puede otorgar derechos que usted no tiene");
        EXPECT_TRUE(e.isVisible());
    });
    list().cmdAgregarClick();
    EXPECT_FALSE(drive.pending());
    // No row was created for otro.
    EXPECT_EQ(row("R1", "otro", "nombre_user"), "(none)");
}

}  // namespace
