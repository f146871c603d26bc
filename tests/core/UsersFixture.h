#pragma once
// The rights editor and the user forms against the small bank of the core fixture: the data module
// signed in as a given operator of a given console, and a driver for the modal forms.
#include "core/Niveles.h"
#include "core/Rights.h"
#include "platform/Dialogs.h"
#include "tests/core/SignInFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace gvb::test {

class UsersTest : public SignInTest {
protected:
    // The data module as a sign-in of that user at that console leaves it (the rights are read
    // from the user's row).
    void operatorIs(const QString& bank, const QString& token, const QString& user) {
        asConsole(bank, token);
        signInModule(bank, user, token);
        data->cheuser2 = user;
        data->Nivel = QString::fromStdString(scalar("SELECT nivel_ban FROM usuarios_banca WHERE codigo_ban=" +
                                                    q(bank.toStdString()) + " AND usuario_ban=" +
                                                    q(user.toStdString())));
        data->Superusu = rights::superUserFlag(data->Nivel);
        data->Tipo = bank == u"0001" ? QStringLiteral("B") : QStringLiteral("R");
    }
    // An operator who exists only in the data module (the rights editor never reads the database).
    void operatorWith(const QString& bank, const std::string& nivel) {
        data->BDBANCA = bank;
        data->Nivel = QString::fromStdString(nivel);
        data->Superusu = rights::superUserFlag(data->Nivel);
        data->Tipo = bank == u"0001" ? QStringLiteral("B") : QStringLiteral("R");
    }

    template <typename T>
    T& form(const char* className) {
        return *static_cast<T*>(ui::FormRegistry::instance().get(QString::fromLatin1(className)));
    }

    std::string row(const std::string& bank, const std::string& login, const std::string& columns) {
        auto r = rows("SELECT " + columns + " FROM usuarios_banca WHERE codigo_ban=" + q(bank) +
                      " AND usuario_ban=" + q(login));
        if (r.empty()) return "(none)";
        std::string out;
        for (const auto& c : r[0]) out += (out.empty() ? "" : "|") + c;
        return out;
    }
    bool passwordIs(const std::string& bank, const std::string& login, const std::string& password) {
        return scalar("SELECT b_clave_ok(" + q(password) + ", clave_ban) FROM usuarios_banca WHERE codigo_ban=" +
                      q(bank) + " AND usuario_ban=" + q(login)) == "1";
    }

    ui::DialogRecorder boxes;
};

}  // namespace gvb::test
