#pragma once
// What the sign-in, menu and factory tests share: the small bank of the core fixture, a data module
// connected to it as the console of a given installation, the core forms registered, and a small
// stand-in form registered under every class the main menu opens, carrying the fields the menu sets.
#include "core/Clave.h"
#include "core/CoreForms.h"
#include "core/Data.h"
#include "core/Menu.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "tests/support/CoreFixture.h"
#include "tests/support/FormDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <ostream>

// Readable QStrings in the tests' failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace gvb::test {

// Opened in place of a form that the menu shows; the fields are the ones some entries set first.
class StandIn : public TForm {
public:
    StandIn() {
        for (const char* name : {"marca", "entrada", "xcod_agencia", "monedaFija", "cod_trai"})
            ui::named(new QLineEdit(QStringLiteral("sucio"), this), QString::fromLatin1(name));
        fecha = ui::named(new ui::DatePicker(this), QStringLiteral("fecha"));
        fecha->setDate(QDate(2000, 1, 1));
        fecha->setEnabled(false);
        ui::named(new ui::Memo(this), QStringLiteral("Memo1"));
    }
    ui::DatePicker* fecha;
};

// The global name of a form class: "TfrmLisLot" -> "frmLisLot".
inline QString globalName(const QString& className) { return className.mid(1); }

class SignInTest : public CoreDb {
protected:
    void SetUp() override {
        CoreDb::SetUp();
        auto& r = ui::FormRegistry::instance();
        r.clear();
        registerCoreForms();
        data = std::make_unique<TfrmData>();
        data->setConnectParams(db().consoleParams());
        ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
        data->BDBASEDATO = QString::fromStdString(db().name());
        asConsole("0001", "TOK-0001");
    }
    void TearDown() override {
        ui::FormRegistry::instance().clear();
        data.reset();
        CoreDb::TearDown();
    }

    // The data module signed in for real as a fixture user: b_ent_ban on its own connection, then
    // the session secret, so every connection it opens later presents the session (the server's
    // writing routines refuse a connection without one). A user or bank that cannot sign in
    // (inactive) leaves the module without a session.
    void signInModule(const QString& bank, const QString& login, const QString& token = {}) {
        data->session.key->clear();
        const auto active = rows("SELECT 1 FROM usuarios_banca u JOIN datos_banca b ON b.codigo_ban = u.codigo_ban "
                                 "WHERE u.estado_user = 'A' AND b.estado_ban = 'A' AND u.codigo_ban = " +
                                 q(bank.toStdString()) + " AND u.usuario_ban = " + q(login.toStdString()));
        if (active.empty()) return;
        if (!data->Loteria.isOpen()) {
            ASSERT_TRUE(data->AbrirConexion()) << data->errorMessage().toStdString();
        }
        signInAs(data->Loteria, bank.toStdString(), login.toStdString(), token.toStdString());
        ASSERT_TRUE(data->takeSessionSecret()) << data->errorMessage().toStdString();
    }

    void asConsole(const QString& bank, const QString& token) {
        data->BDBANCA = bank;
        data->BDID = token;
    }

    // Registers a stand-in under every class the menu opens (except those given).
    void registerTargets(const QStringList& except = {}) {
        auto& r = ui::FormRegistry::instance();
        for (const auto& item : menu::items()) {
            if (item.kind != menu::Kind::Form || except.contains(item.target) || r.has(item.target)) continue;
            r.add(item.target, [] { return static_cast<QObject*>(new StandIn()); }, item.newEachTime);
        }
    }

    // Shows the sign-in form, types user and password and presses "Aceptar"; `atMenu` runs inside
    // the main menu if one opens. The driver keeps every form opened on the way.
    void signIn(FormDriver& drive, const QString& user, const QString& password,
                std::function<void(TfrmMenu&)> atMenu = {}) {
        auto* clave = static_cast<TfrmClave*>(ui::FormRegistry::instance().create(QStringLiteral("TfrmClave")));
        drive.next([&](TForm&) {
            clave->cUsuario->setText(user);
            clave->cClave->setText(password);
            clave->cmdAceptar->click();
        });
        if (atMenu) drive.when(QStringLiteral("TfrmMenu"), [atMenu](TForm& f) { atMenu(static_cast<TfrmMenu&>(f)); });
        clave->ShowModal();
    }

    std::unique_ptr<TfrmData> data;
};

}  // namespace gvb::test
