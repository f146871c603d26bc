#pragma once
// The main menu of a signed-in head-bank super user ("jefe", password "clave-jefe"), for the tests
// of its timers, hot keys and the dialogs they open. Ending the program is recorded in `ended`
// (the hook throws gvb::ProgramEnded where the program would stop).
#include "core/Program.h"
#include "core/Rights.h"
#include "platform/Dialogs.h"
#include "tests/core/SignInFixture.h"

#include <QTimer>

namespace gvb::test {

class MenuTimers : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        gvb::setEndProgramHook([this](int code) { ended = code; });
        signInModule("0001", "jefe");
        data->cheuser2 = "jefe";
        data->lacla = "clave-jefe";
        data->Nivel = QString::fromStdString(allRights(true));
        data->Superusu = rights::superUserFlag(data->Nivel);
        data->Tipo = "B";
        data->sicrea = "0";
        data->NombreBanca = "BANCA CENTRAL";
        ui::FormRegistry::instance().get("TfrmNo_conexion");   // the start creates the notice
    }
    void TearDown() override {
        gvb::setEndProgramHook({});
        SignInTest::TearDown();
    }

    // A new main menu; its timers may be changed before it shows.
    TfrmMenu* newMenu() { return static_cast<TfrmMenu*>(ui::FormRegistry::instance().create("TfrmMenu")); }
    // Shows the menu and runs `inside` in it, with the form factory's start held back.
    void showMenu(FormDriver& drive, TfrmMenu* m, const std::function<void(TfrmMenu&)>& inside) {
        drive.when("TfrmMenu", [m, inside](TForm&) {
            m->Timer1->stop();
            inside(*m);
        });
        m->ShowModal();
    }
    // Which forms of the given class the driver saw opening.
    static int opened(const FormDriver& drive, const QString& className) {
        return static_cast<int>(drive.openedNames().count(className));
    }
    // b_ent_ban as the sign-in asks it: "X" for a wrong password.
    std::string signInAnswer(const std::string& password) {
        return consoleScalar("SELECT LEFT(b_ent_ban('jefe', " + q(password) + ", '0001', 'TOK-0001'), 1)");
    }
    // The console's connection breaks for good: the runner's reconnection fails too.
    void loseConnection() {
        auto params = db().consoleParams();
        params.port = 1;
        data->setConnectParams(params);
        data->Loteria.close();
    }

    int ended = -1;
    ui::DialogRecorder boxes;
};

}  // namespace gvb::test
