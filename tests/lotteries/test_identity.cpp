// The values the routines take as user, bank and token, from a console signed in for real: the
// sign-in form's user, the fixed token texts, and the value writers' bank, which a super user
// replaces by the text of console.ini only when that setting exists.
#include "core/Clave.h"
#include "core/Identity.h"
#include "tests/network/NetworkForms.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace gvb::test;
namespace identity = gvb::identity;

namespace {

class Identity : public NetworkForms {
protected:
    // Runs in a working directory whose console.ini holds `ini` (none when empty).
    void inFolder(const QByteArray& ini, const std::function<void()>& body) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        if (!ini.isEmpty()) {
            QFile f(dir.filePath("console.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        body();
    }
    void makeSuperUser(const char* bank, const char* login) {
        exec(std::string("UPDATE usuarios_banca SET nivel_ban = ") + q(allRights(true)) + " WHERE codigo_ban = " +
             q(bank) + " AND usuario_ban = " + q(login));
    }
};

TEST_F(Identity, UserBankAndTokenOfTheSignedInConsole) {
    signInConsole(*data, kSubBank);
    EXPECT_EQ(identity::bank(*data), "R11");
    EXPECT_EQ(identity::cheuser2(*data), "redr");
    EXPECT_EQ(identity::token(*data).toStdString(), tokenOf("R11"));
    // Without a sign-in form the signed-in user stands in for the one typed there.
    ASSERT_EQ(frmClave, nullptr);
    EXPECT_EQ(identity::cheuser(*data), "redr");
    gvb::ui::FormRegistry::instance().get("TfrmClave");
    ASSERT_NE(frmClave, nullptr);
    frmClave->cheuser = "REDR";
    EXPECT_EQ(identity::cheuser(*data), "REDR");
    EXPECT_EQ(identity::kToken, "token");
    EXPECT_EQ(identity::kIp, "ip");
    EXPECT_EQ(identity::kTokenCapital, "Token");
}

TEST_F(Identity, ValueWritersBank) {
    const QByteArray withText = "[red]\nsuperusuario_texto=texto-de-prueba\n[reportes]\nclave_pdf=pdf-de-prueba\n";
    struct Case {
        const char* what;
        bool superUser;
        QByteArray ini;
        QString bank;
    } cases[] = {
        {"head office, setting present", false, withText, "0001"},
        {"super user, setting present", true, withText, "texto-de-prueba"},
        {"super user, no setting", true, "[reportes]\nclave_pdf=x\n", "0001"},
        {"super user, no console.ini", true, "", "0001"},
        {"super user, empty setting", true, "[red]\nsuperusuario_texto=\n", "0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeSuperUser("0001", "red");
        if (!c.superUser) {
            exec("UPDATE usuarios_banca SET nivel_ban = " + q(allRights(false)) +
                 " WHERE codigo_ban = '0001' AND usuario_ban = 'red'");
        }
        signInConsole(*data, kHeadOffice);
        EXPECT_EQ(identity::isSuperUser(*data), c.superUser);
        inFolder(c.ini, [&] { EXPECT_EQ(identity::writerBank(*data), c.bank); });
    }
    inFolder(withText, [&] { EXPECT_EQ(identity::initialPdfPassword(), "pdf-de-prueba"); });
    inFolder("", [&] { EXPECT_EQ(identity::initialPdfPassword(), ""); });

    // A sub-bank's super user sends the text too; a sub-bank's operator its own code.
    makeSuperUser("R11", "redr");
    signInConsole(*data, kSubBank);
    inFolder(withText, [&] { EXPECT_EQ(identity::writerBank(*data), "texto-de-prueba"); });
    inFolder("", [&] { EXPECT_EQ(identity::writerBank(*data), "R11"); });
}

}  // namespace
