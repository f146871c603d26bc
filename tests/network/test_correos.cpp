// Report destinations: the PDF password shown (the setting's while no destination holds one, else
// the last destination's), handed to a new destination and set on every row with "Ok"; a refused
// deletion keeps the row; no audit row holds the password.
#include "network/Correos.h"
#include "network/CreaCorreo.h"
#include "tests/network/AgencyFormsFixture.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace gvb::test;

namespace {

class Correos : public AgencyForms {
protected:
    void SetUp() override {
        AgencyForms::SetUp();
        if (HasFatalFailure()) return;
        // The console's working directory, with the PDF password setting.
        ASSERT_TRUE(dir_.isValid());
        QFile f(dir_.filePath("console.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[reportes]\nclave_pdf=Inicial-77\n");
        f.close();
    }
    void TearDown() override {
        AgencyForms::TearDown();
    }
    TfrmCorreos& list() {
        auto& l = form<TfrmCorreos>();
        l.Rellenar();
        return l;
    }
    QStringList addresses(TfrmCorreos& l) {
        QStringList out;
        for (int r = 0; r < l.Lista->RowCount(); ++r) out << l.Lista->text(QStringLiteral("dir_correo"), r);
        return out;
    }
    int passwordAudits() { return auditCount("%Inicial-77%") + auditCount("%Otra-Clave%"); }

    gvb::test::TempFolder dir_{gvb::test::TempFolder::Current};
};

TEST_F(Correos, TheSettingsPasswordGoesToTheFirstDestinationAndOkSetsItOnEveryRow) {
    auto& l = list();
    EXPECT_EQ(l.Lista->RowCount(), 0);
    EXPECT_EQ(l.clavo->text(), "Inicial-77");
    EXPECT_EQ(l.clavo->echoMode(), QLineEdit::Password);
    FormDriver drive;
    auto add = [&](const QString& owner, const QString& mail, const QString& phone) {
        drive.when("TfrmCreaCorreo", [&](TForm&) {
            auto& e = form<TfrmCreaCorreo>();
            EXPECT_EQ(e.xcor->text(), "");
            e.xpro->setText(owner);
            e.xcor->setText(mail);
            e.xtel->setText(phone);
            e.cmdAceptar->click();
        });
        l.cmdAgregar->click();
        EXPECT_FALSE(drive.pending());
    };
    add("ANA", "ana@banca.com", "0414");
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', propietario, dir_correo, telefono, clave) FROM b_correo"),
              "ANA|ana@banca.com|0414|Inicial-77");
    EXPECT_EQ(auditCount("Creo El correo :ana@banca.com      De  : ANA       Telefono : 0414"), 1);

    // The same address again: refused, the editor stays open.
    drive.when("TfrmCreaCorreo", [&](TForm&) {
        auto& e = form<TfrmCreaCorreo>();
        e.xcor->setText("ana@banca.com");
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.last(), "Ese correo ya esta registrado");
        EXPECT_TRUE(e.showing());
    });
    l.cmdAgregar->click();

    // "Ok" sets the typed password on every destination; a fourth destination is accepted.
    add("LUIS", "luis@banca.com", "");
    l.clavo->setText("Otra-Clave");
    l.cmdOk->click();
    EXPECT_EQ(l.claveActual->text(), "Otra-Clave");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT clave) FROM b_correo"), "Otra-Clave");
    EXPECT_EQ(auditCount("Cambio la clave para abrir PDFs"), 1);
    add("EVA", "eva@banca.com", "");
    add("JOSE", "jose@banca.com", "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_correo WHERE clave = 'Otra-Clave'"), "4");   // the new ones get it too
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_correo"), "4");
    EXPECT_EQ(passwordAudits(), 0);

    // Rows with different passwords: the box shows the last row's.
    exec("UPDATE b_correo SET clave = 'ultima' WHERE dir_correo = 'jose@banca.com'");
    l.Rellenar();
    EXPECT_EQ(l.clavo->text(), "ultima");
}

TEST_F(Correos, DeleteRemovesTheRowOnlyWhenTheServerDid) {
    exec("INSERT INTO b_correo (propietario, dir_correo, telefono, clave) VALUES "
         "('ANA', 'ana@banca.com', '', 'k'), ('LUIS', 'luis@banca.com', '', 'k')");
    auto& l = list();
    l.Lista->setSelectedRow(0);
    boxes.confirmAnswers = {false};
    l.cmdEliminar->click();
    EXPECT_EQ(boxes.events.back().title, "Información");
    EXPECT_EQ(boxes.last(), "Esta seguro de eliminar: \r-El Correo:ana@banca.com\r");
    EXPECT_EQ(addresses(l), (QStringList{"ana@banca.com", "luis@banca.com"}));   // read again

    l.Lista->setSelectedRow(0);
    boxes.confirmAnswers = {true};
    l.cmdEliminar->click();
    EXPECT_EQ(addresses(l), QStringList{"luis@banca.com"});
    EXPECT_EQ(auditCount("Elimino EL Correo de  -> ANA"), 1);

    // Gone meanwhile: the refusal is shown, nothing is audited and the list shows what is left.
    exec("DELETE FROM b_correo");
    l.Lista->setSelectedRow(0);
    boxes.confirmAnswers = {true};
    l.cmdEliminar->click();
    EXPECT_EQ(boxes.last(), "El correo no existe");
    EXPECT_EQ(auditCount("Elimino EL Correo de  -> LUIS"), 0);
    EXPECT_EQ(l.Lista->RowCount(), 0);
    EXPECT_EQ(l.clavo->text(), "Inicial-77");

    // A refusal of a row that is still there leaves it on the list.
    exec("INSERT INTO b_correo (propietario, dir_correo, telefono, clave) VALUES ('EVA', 'eva@banca.com', '', 'k')");
    l.Rellenar();
    exec("UPDATE usuarios_banca SET nivel_ban = " + q(rightsWith({1})) + " WHERE usuario_ban = 'red'");
    l.Lista->setSelectedRow(0);
    boxes.confirmAnswers = {true};
    l.cmdEliminar->click();
    EXPECT_EQ(boxes.last(), "No tiene permiso para esta operacion");
    EXPECT_EQ(addresses(l), QStringList{"eva@banca.com"});
}

}  // namespace
