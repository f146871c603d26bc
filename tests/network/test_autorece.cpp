// Authorising and de-authorising shared consoles: the receivers each console may register, a batch
// of ticked receivers with its sequences and audit rows, a refused identifier, the sign-in list of
// the shared console afterwards, and the registrations of a clicked receiver removed one by one.
#include "core/Clave.h"
#include "core/qespSearchTreeview.h"
#include "network/autorece.h"
#include "network/desautorece.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TempFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace gvb::test;

namespace {

// Fixture for the authorise and de-authorise forms. SetUp does not sign in, so each test signs in
// with the console identity it needs.
class Autorece : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override {
        NetworkForms::TearDown();
    }
    Tfrmautorece& autorece() { return gvb::ui::single<Tfrmautorece>(); }
    Tfrmdesautorece& desautorece() { return gvb::ui::single<Tfrmdesautorece>(); }
    // Reads a named grid column top to bottom, so the result keeps the row order.
    static QStringList column(gvb::ui::Grid& g, const char* name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(QString::fromLatin1(name), r);
        return out;
    }
    static void tick(Tfrmautorece& f, const QString& code) {
        const int row = column(*f.Tabla, "codigo_ban").indexOf(code);
        // An ASSERT inside this void helper ends only the helper, not the test.
        ASSERT_GE(row, 0) << code.toStdString();
        f.Tabla->Cells(QStringLiteral("che"), row) = true;
    }
    // Calls tvLeafNodeChecked with the matching node directly instead of clicking it.
    static void clickNode(Tfrmdesautorece& f, const QString& code) {
        for (QTreeWidgetItem* n : f.tv->AllNodes())
            if (TQespSearchTreeview::NodeCode(n) == code) {
                f.tvLeafNodeChecked(n);
                return;
            }
        ADD_FAILURE() << "no node " << code.toStdString();
    }
    // The receivers a shared console with that token is offered at sign-in.
    QStringList signInList(const QString& token) {
        // BDBANCA and BDID are set on the shared data before TfrmClave is created, so the sign-in
        // form lists the receivers of the console with that token.
        data->BDBANCA = QStringLiteral("rrrr");
        data->BDID = token;
        auto* clave = static_cast<TfrmClave*>(gvb::ui::FormRegistry::instance().create("TfrmClave"));
        QStringList entries;
        FormDriver drive;
        // next runs the script on the next form shown, here the sign-in form, and reads its list
        // while it is up.
        drive.next([&](TForm&) {
            for (int i = 0; i < clave->cLoteriar->count(); ++i) entries << clave->cLoteriar->itemText(i);
        });
        clave->ShowModal();
        return entries;
    }

private:
    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

TEST_F(Autorece, EachConsoleListsTheReceiversItMayRegister) {
    // An inactive, lower-case receiver under R11; the head office list leaves it out, while the
    // sub-bank list includes it upper-cased.
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, estado_ban) VALUES ('r112', 'Apagado', 'R11', 'D')");
    struct Case {
        ConsoleIdentity who;
        QStringList codes;
    } cases[] = {
        {kHeadOffice, {"R1", "R11", "R111", "R1111", "R12", "R2"}},
        // Its own receiver (active) and its sub-tree, an inactive one included, upper-cased.
        {kSubBank, {"R11", "R111", "R1111", "R112"}},
    };
    for (const Case& c : cases) {
        signInConsole(*data, c.who);
        FormDriver drive;
        drive.next([&](TForm&) {
            Tfrmautorece& f = autorece();
            QStringList got = column(*f.Tabla, "codigo_ban");
            got.sort();
            EXPECT_EQ(got, c.codes) << c.who.bank;
            // Each row starts unticked.
            for (int r = 0; r < f.Tabla->RowCount(); ++r) EXPECT_FALSE(f.Tabla->Cells("che", r).AsBoolean());
            if (c.who.bank == std::string("R11")) {
                EXPECT_TRUE(column(*f.Tabla, "nombre_ban").contains("APAGADO"));
            }
        });
        autorece().ShowModal();
    }
}

TEST_F(Autorece, ABatchRegistersTheTickedReceiversInOrder) {
    // The installation's nombre_equipo becomes the name of the new registrations, as the rows
    // checked below show.
    exec("UPDATE instalaciones SET nombre_equipo = 'caja-pc' WHERE token = 'TOK-SHARED'");
    signInConsole(*data, kHeadOffice);
    FormDriver drive;
    drive.next([&](TForm&) {
        Tfrmautorece& f = autorece();
        f.autorece->setText("TOK-SHARED");
        for (const char* code : {"R1", "R111", "R12"}) tick(f, code);
        f.cmdAgregar->click();
    });
    autorece().ShowModal();
    EXPECT_EQ(boxes.texts(), QStringList{"Codigos Registrados..."});
    EXPECT_FALSE(autorece().isVisible());
    // Ordered by id: the two registrations from the fixture come first, then the three new ones in
    // tick order, named after the installation.
    EXPECT_EQ(rows("SELECT cod_receptor, nombre FROM b_receptores WHERE identificador = 'TOK-SHARED' ORDER BY id"),
              (Rows{{"R11", "CAJA CENTRO"}, {"R2", "CAJA SUR"}, {"R1", "caja-pc"}, {"R111", "caja-pc"}, {"R12", "caja-pc"}}));
    // The server saw the sequences A, 2, 3.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(operacion ORDER BY id SEPARATOR '|') FROM auditoria WHERE operacion LIKE "
                     "'b_rec_aut %'"),
              "b_rec_aut R1 TOK-SHARED A|b_rec_aut R111 TOK-SHARED 2|b_rec_aut R12 TOK-SHARED 3");
    for (const char* code : {"R1", "R111", "R12"})
        EXPECT_EQ(auditCount(std::string("Registro el Receptor: ") + code + " para el Equipo: TOK-SHARED"), 1) << code;

    // The shared console is offered them at sign-in.
    EXPECT_EQ(signInList("TOK-SHARED"),
              (QStringList{"R1 NORTE", "R11 NORTE CENTRO", "R111 CENTRO UNO", "R12 NORTE SIN TAQUILLAS", "R2 SUR"}));
}

TEST_F(Autorece, ARefusedIdentifierStopsAtItsRowAndNothingTickedSaysSo) {
    signInConsole(*data, kHeadOffice);
    FormDriver drive;
    drive.next([&](TForm&) {
        Tfrmautorece& f = autorece();
        tick(f, "R1");
        tick(f, "R2");
        f.cmdAgregar->click();   // an empty identifier
        EXPECT_EQ(boxes.texts(), QStringList{"Codigo Invalido..."});
        EXPECT_TRUE(f.isVisible()) << "the form stays open";
        // Typed in lower case, shown and sent upper-cased; at most forty characters.
        f.autorece->setFocus();
        QTest::keyClicks(f.autorece, "tok-nuevo");
        // Typed in lower case, shown upper-cased.
        EXPECT_EQ(f.autorece->text(), "TOK-NUEVO");
        EXPECT_EQ(f.autorece->maxLength(), 40);
    });
    autorece().ShowModal();
    // Only the two registrations from the fixture remain, and no audit was written.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_receptores"), "2");
    EXPECT_EQ(auditCount("Registro el Receptor%"), 0);

    boxes.clear();
    FormDriver again;
    again.next([&](TForm&) {
        Tfrmautorece& f = autorece();
        EXPECT_EQ(f.autorece->text(), "") << "reset at every show";
        f.autorece->setText("TOK-NUEVO");
        f.cmdAgregar->click();
    });
    autorece().ShowModal();
    // An identifier with no ticked receiver gets its own message.
    EXPECT_EQ(boxes.texts(), QStringList{"No Selecciono Receptor"});
}

TEST_F(Autorece, RemovalListsTheClickedReceiversRegistrations) {
    // Stored in lower case; the list below shows them upper-cased.
    exec("INSERT INTO b_receptores (cod_receptor, nombre, identificador) VALUES ('R111', 'caja uno', 'tok-uno'), "
         "('R111', 'CAJA DOS', 'TOK-DOS')");
    signInConsole(*data, kHeadOffice);
    FormDriver drive;
    drive.next([&](TForm&) {
        Tfrmdesautorece& f = desautorece();
        // The delete button stays disabled until a row is clicked.
        EXPECT_FALSE(f.cmdAgregar->isEnabled());
        clickNode(f, "R111");
        EXPECT_EQ(f.cLoteriar->text(), "R111 - CENTRO UNO");
        EXPECT_EQ(column(*f.listado, "nombre"), (QStringList{"CAJA UNO", "CAJA DOS"}));
        EXPECT_EQ(column(*f.listado, "identificador"), (QStringList{"TOK-UNO", "TOK-DOS"}));
        // Forced on here to show that a press with no row chosen removes nothing.
        f.cmdAgregar->setEnabled(true);
        f.cmdAgregar->click();   // no row chosen: nothing happens
        EXPECT_EQ(f.listado->RowCount(), 2);
        f.listado->setSelectedRow(0);
        // The cell click is emitted by hand after selecting row 0; it is what enables the button.
        Q_EMIT f.listado->CellClick(0, 0);
        EXPECT_TRUE(f.cmdAgregar->isEnabled());
        f.cmdAgregar->click();
        // After a removal the button turns off again and the list is reloaded without the removed
        // row.
        EXPECT_FALSE(f.cmdAgregar->isEnabled());
        EXPECT_EQ(column(*f.listado, "identificador"), QStringList{"TOK-DOS"});
        // Another receiver's list replaces it.
        clickNode(f, "R2");
        EXPECT_EQ(column(*f.listado, "nombre"), QStringList{"CAJA SUR"});
        // The head office's code never lists registrations.
        exec("INSERT INTO b_receptores (cod_receptor, nombre, identificador) VALUES ('0001', 'CAJA', 'TOK-SHARED')");
        // Rellenao reloads from the text in cLoteriar; for code 0001 it lists nothing, even though
        // a registration was just inserted.
        f.listado->ClearRows();
        f.cLoteriar->setText("0001 - BANCA CENTRAL");
        f.Rellenao();
        EXPECT_EQ(f.listado->RowCount(), 0);
        f.cmdCerrar->click();
    });
    desautorece().ShowModal();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(identificador ORDER BY id) FROM b_receptores WHERE cod_receptor = 'R111'"),
              "TOK-DOS");
    EXPECT_EQ(auditCount("Elimino el Equipo: CAJA UNO  Id: TOK-UNO del Receptor: R111 - CENTRO UNO"), 1);
    // Checked after the form has closed.
    EXPECT_FALSE(QFile::exists(gvb::ui::ArbolFile()));
}

TEST_F(Autorece, ASubBankConsoleSeesItsOwnReceiverAndItsSubTree) {
    exec("INSERT INTO b_receptores (cod_receptor, nombre, identificador) VALUES ('R111', 'CAJA UNO', 'TOK-UNO')");
    signInConsole(*data, kSubBank);
    FormDriver drive;
    drive.next([&](TForm&) {
        Tfrmdesautorece& f = desautorece();
        QStringList codes;
        for (QTreeWidgetItem* n : f.tv->AllNodes()) codes << TQespSearchTreeview::NodeCode(n);
        // The tree holds only the sub-bank's own receiver and its sub-tree, in tree order.
        EXPECT_EQ(codes, (QStringList{"R11", "R111", "R1111"}));
        clickNode(f, "R11");
        // R11's registration comes from the fixture; R111's is the one inserted at the start of
        // this test.
        EXPECT_EQ(column(*f.listado, "identificador"), QStringList{"TOK-SHARED"});
        clickNode(f, "R111");
        EXPECT_EQ(column(*f.listado, "identificador"), QStringList{"TOK-UNO"});
    });
    desautorece().ShowModal();
}

}  // namespace
