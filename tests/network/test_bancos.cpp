// Bank accounts: the list of every owner's accounts, the editor's add and change with the bank found
// by its id, the deletion's messages and call, and what a sub-bank console may not change.
#include "network/Banco_agre.h"
#include "network/Bancos.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

// Seeds banks with ids 1, 3 and 7. Because the ids have gaps, a combo index is not a bank id:
// index 1 is bank 3 and index 2 is bank 7, which the tests below rely on.
class Bancos : public AgencyForms {
protected:
    void SetUp() override {
        AgencyForms::SetUp();
        // A fatal failure in the base setup leaves no usable database, so the inserts are skipped.
        if (HasFatalFailure()) return;
        exec("INSERT INTO banco (id, nombre_ban) VALUES (1, 'BANCO UNO'), (3, 'BANCO TRES'), (7, 'BANCO SIETE')");
    }
    // Rellenar re-reads the accounts, so each call returns a grid that matches the tables at that
    // moment.
    TfrmBancos& list() {
        auto& l = form<TfrmBancos>();
        l.Rellenar();
        return l;
    }
    TfrmBanco_agre& editor() { return form<TfrmBanco_agre>(); }
    // Matches on the nro_cuenta cell. FAIL only returns from this helper, so a test whose number
    // is missing goes on with whatever row was selected before.
    void select(TfrmBancos& l, const QString& number) {
        for (int r = 0; r < l.Lista->RowCount(); ++r)
            if (l.Lista->text(QStringLiteral("nro_cuenta"), r) == number) return l.Lista->setSelectedRow(r);
        FAIL() << "no row for " << number.toStdString();
    }
    // CONCAT_WS joins the whole row into one comparable string, and empty columns still leave
    // their separators ("3|R1|UNO||||"). "(none)" marks a missing row, so the same helper checks a
    // deletion.
    std::string account(const std::string& number) {
        auto r = rows("SELECT CONCAT_WS('|', id_ban, cod_banca, nombre_cue, sucursal_ban, telefono, contacto, correo) "
                      "FROM banco_cuenta WHERE nro_cuenta = " + q(number));
        return r.empty() ? "(none)" : r[0][0];
    }
};

TEST_F(Bancos, AddAndChangeRoundTripsWithTheBankFoundByItsId) {
    auto& l = list();
    // No banco_cuenta rows are seeded, so the list starts empty.
    EXPECT_EQ(l.Lista->RowCount(), 0);
    // The handler registered with when runs once the named form opens modally; pending() false
    // afterwards proves it ran.
    FormDriver drive;
    drive.when("TfrmBanco_agre", [&](TForm&) {
        auto& e = editor();
        // elido "0" is how the editor is left for a new account; an existing account's id is put
        // there instead.
        EXPECT_EQ(e.elido->text(), "0");
        EXPECT_EQ(e.banco->count(), 3);
        EXPECT_EQ(e.banco->currentText(), "1 BANCO UNO");   // a new account starts on the first bank
        EXPECT_TRUE(e.banco->isEnabled());
        EXPECT_TRUE(e.nro_cue->isEnabled());
        e.banco->setCurrentIndex(2);
        e.nro_cue->setText("0134-77");
        e.nom_cue->setText("INVERSIONES O'NEIL");
        e.sucursal->setText("CENTRO");
        e.telefono->setText("0212-555");
        e.contacto->setText("ANA");
        e.correo->setText("ana@banco.com");
        e.cmdAceptar->click();
        EXPECT_EQ(e.ModalResult(), gvb::ui::mrOk);
    });
    // The click opens the editor modally, and the handler above fills it before the click returns.
    l.cmdAgregar->click();
    EXPECT_FALSE(drive.pending());
    // No field typed the "0001" in cod_banca; it comes from the console.
    EXPECT_EQ(account("0134-77"), "7|0001|INVERSIONES O'NEIL|CENTRO|0212-555|ANA|ana@banco.com");
    EXPECT_EQ(auditCount("Agrego  La cuenta Nro. -> 0134-77  Del  7 BANCO SIETE"), 1);
    ASSERT_EQ(l.Lista->RowCount(), 1);
    EXPECT_EQ(l.Lista->text(QStringLiteral("nombre_ban"), 0), "BANCO SIETE");
    EXPECT_EQ(l.Lista->text(QStringLiteral("elid_ban"), 0), "7");
    // The hidden elid column carries the banco_cuenta id that the editor later receives as elido.
    EXPECT_EQ(l.Lista->text(QStringLiteral("elid"), 0).toStdString(), scalar("SELECT id FROM banco_cuenta"));
    EXPECT_FALSE(l.Lista->Columns(QStringLiteral("elid")).visible());
    EXPECT_FALSE(l.Lista->Columns(QStringLiteral("elid_ban")).visible());

    // The account of bank 7, third in the list: bank 7 is selected (ids 1, 3, 7), locked with the
    // number, and saved unchanged.
    drive.when("TfrmBanco_agre", [&](TForm&) {
        auto& e = editor();
        EXPECT_EQ(e.banco->currentText(), "7 BANCO SIETE");
        EXPECT_FALSE(e.banco->isEnabled());
        EXPECT_FALSE(e.nro_cue->isEnabled());
        EXPECT_EQ(e.nom_cue->text(), "INVERSIONES O'NEIL");
        EXPECT_EQ(e.correo->text(), "ana@banco.com");
        e.nom_cue->setText("OTRO TITULAR");
        e.cmdAceptar->click();
    });
    // A double-click on the selected row opens the editor for that account, with the bank and
    // number locked.
    select(l, "0134-77");
    Q_EMIT l.Lista->CellDblClick(0, l.Lista->SelectedRow());
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(account("0134-77"), "7|0001|OTRO TITULAR|CENTRO|0212-555|ANA|ana@banco.com");
    EXPECT_EQ(auditCount("Modifico  La cuenta Nro. -> 0134-77  Del  7 BANCO SIETE"), 1);
    // The modify path shows no message box at all.
    EXPECT_EQ(boxes.texts(), QStringList{});

    // A bank that left the list since the list was read selects none, and the save asks for one.
    auto& e = editor();
    // The editor is driven directly: an existing id, and baco 5, a bank id that is not among 1, 3
    // and 7.
    e.elido->setText(l.Lista->text(QStringLiteral("elid"), 0));
    e.baco->setText("5");
    drive.when("TfrmBanco_agre", [&](TForm&) {
        EXPECT_EQ(e.banco->currentIndex(), -1);
        EXPECT_TRUE(e.banco->isEnabled());   // so the user can choose one
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.last(), "Debe seleccionar un Banco");
        EXPECT_TRUE(e.showing());
        e.banco->setCurrentIndex(1);
        e.cmdAceptar->click();
    });
    e.ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(account("0134-77"), "3|0001|OTRO TITULAR|CENTRO|0212-555|ANA|ana@banco.com");
}

TEST_F(Bancos, WithoutARowNothingOpensAndDeletingShowsTheIdThenCalls) {
    exec("INSERT INTO banco_cuenta (id, id_ban, cod_banca, nro_cuenta, nombre_cue) VALUES "
         "(12, 3, 'R1', '0105-12', 'UNO'), (13, 1, '0001', '0102-13', 'DOS')");
    auto& l = list();
    FormDriver drive;
    // With no row selected, both buttons show only the message and open no form.
    l.cmdModificar->click();
    l.cmdEliminar->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Debe selecionar una Cuenta...", "Debe selecionar una Cuenta..."}));
    EXPECT_TRUE(drive.openings.empty());

    boxes.clear();
    select(l, "0105-12");
    // Answers are consumed in order by the confirm boxes; this single false declines the deletion.
    boxes.confirmAnswers = {false};
    l.cmdEliminar->click();
    ASSERT_EQ(boxes.events.size(), 1u);
    EXPECT_EQ(boxes.events[0].title, "Información");
    EXPECT_TRUE(boxes.events[0].defaultYes);
    // The message takes the number and the bank's name from the row, joined with \r separators.
    EXPECT_EQ(boxes.last(), "Esta seguro de eliminar: \r-La Cuenta # : 0105-12\r Del BANCO TRES\r");
    EXPECT_EQ(account("0105-12"), "3|R1|UNO||||");

    boxes.clear();
    boxes.confirmAnswers = {true};
    l.cmdEliminar->click();
    // The second box shows the account id and the order before the call is made.
    EXPECT_EQ(boxes.texts().value(1), "12,eliminar");
    EXPECT_EQ(account("0105-12"), "(none)");
    // The call: the id, "eliminar", an empty holder, the console's bank and five empty texts (the
    // server refuses any other bank than the session's).
    EXPECT_EQ(auditCount("banco_cuenta_mant id=12 cuenta=eliminar banco= titular= eliminada"), 1);
    EXPECT_EQ(auditCount("Elimino la Cuenta -> 0105-12 del BANCO TRES"), 1);
    // Only the bank-1 account is left after the list reloads.
    ASSERT_EQ(l.Lista->RowCount(), 1);
    EXPECT_EQ(l.Lista->text(QStringLiteral("nro_cuenta"), 0), "0102-13");
}

TEST_F(Bancos, ASubBankConsoleSeesEveryAccountButChangesNoneOfTheHeadOffice) {
    exec("INSERT INTO banco_cuenta (id, id_ban, cod_banca, nro_cuenta, nombre_cue) VALUES "
         "(12, 3, '0001', 'CENTRAL', 'CASA MATRIZ'), (14, 1, 'R111', 'HIJA', 'SUCURSAL')");
    // From here the session is a sub-bank console, and the server checks the bank of each account
    // against it.
    console(kSubBank);
    auto& l = list();
    EXPECT_EQ(l.Lista->RowCount(), 2);   // the payment forms offer them all
    // "%" matches every audit row, which gives a baseline for counting only the rows added by the
    // refusals.
    const int audits = auditCount("%");
    FormDriver drive;
    drive.when("TfrmBanco_agre", [&](TForm&) {
        auto& e = editor();
        e.nom_cue->setText("CAMBIADO");
        e.cmdAceptar->click();
        // The server's refusal is shown and the editor stays open.
        EXPECT_EQ(boxes.last(), "La cuenta pertenece a otra banca: no puede modificarla");
        EXPECT_TRUE(e.showing());
    });
    select(l, "CENTRAL");
    l.cmdModificar->click();
    EXPECT_FALSE(drive.pending());
    select(l, "CENTRAL");
    boxes.confirmAnswers = {true};
    l.cmdEliminar->click();
    EXPECT_EQ(boxes.last(), "La cuenta pertenece a otra banca: no puede modificarla");
    EXPECT_EQ(l.Lista->RowCount(), 2);
    EXPECT_EQ(account("CENTRAL"), "3|0001|CASA MATRIZ||||");
    // Exactly two rows are added, one refusal for the modify and one for the delete; the console
    // itself audits nothing.
    EXPECT_EQ(auditCount("%") - audits, 2);   // the server's two refusals, no console row
    EXPECT_EQ(auditCount("Modifico %") + auditCount("Elimino %"), 0);

    // An account of its own sub-tree it changes; a new one is its own.
    drive.when("TfrmBanco_agre", [&](TForm&) {
        editor().nom_cue->setText("CAMBIADO");
        editor().cmdAceptar->click();
    });
    select(l, "HIJA");
    l.cmdModificar->click();
    // HIJA belongs to R111, under the console's bank, so the change passes and keeps its
    // cod_banca.
    EXPECT_EQ(account("HIJA"), "1|R111|CAMBIADO||||");
    drive.when("TfrmBanco_agre", [&](TForm&) {
        editor().nro_cue->setText("PROPIA");
        editor().cmdAceptar->click();
    });
    l.cmdAgregar->click();
    // The new account gets cod_banca R11, the console's own code, not the R111 of the account
    // changed just before.
    EXPECT_EQ(account("PROPIA"), "1|R11|||||");
}

}  // namespace
