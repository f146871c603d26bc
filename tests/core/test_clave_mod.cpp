// The user's own password change: refused when the current password is wrong or the new ones
// differ, stored with b_usu_cam otherwise (the new password signs in, the old one no longer does,
// and the lock expects the new one), and a call that fails changes and audits nothing.
#include "core/Clave_mod.h"
#include "core/PediClave.h"
#include "tests/core/MenuTimersFixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

class ClaveMod : public MenuTimers {
protected:
    // Opens the form, types the three passwords and presses "Procesar"; true when it closed.
    bool change(FormDriver& drive, const QString& actual, const QString& nueva, const QString& repetida) {
        auto* f = static_cast<TfrmClave_mod*>(gvb::ui::FormRegistry::instance().get("TfrmClave_mod"));
        bool closed = false;
        drive.when("TfrmClave_mod", [&](TForm&) {
            EXPECT_TRUE(f->cla_act->text().isEmpty());
            EXPECT_TRUE(f->cla_nue->text().isEmpty());
            EXPECT_TRUE(f->cla_rcl->text().isEmpty());
            f->cla_act->setText(actual);
            f->cla_nue->setText(nueva);
            f->cla_rcl->setText(repetida);
            f->cmdAgregar->click();
            closed = !f->isVisible();
        });
        f->ShowModal();
        return closed;
    }
    int changeAudits() { return auditCount("Este usuario Cambio su Clave"); }
};

TEST_F(ClaveMod, RefusedOrFailedChangesKeepTheOldPassword) {
    struct Case {
        const char* what;
        QString actual, nueva, repetida;
        bool broken;
        QString message;
        bool lostNotice;
    } cases[] = {
        {"wrong current", "clave-mala", "nueva-1", "nueva-1", false, "Clave Incorrecta", false},
        {"new ones differ", "clave-jefe", "nueva-1", "nueva-2", false, "Las Claves Nuevas no son iguales", false},
        {"server refuses an empty one", "clave-jefe", "", "", false,
         "La clave no fue cambiada: La clave nueva no puede estar vacia", false},
        {"connection lost", "clave-jefe", "nueva-1", "nueva-1", true, "La clave no fue cambiada", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        if (c.broken) loseConnection();
        FormDriver drive;
        EXPECT_TRUE(change(drive, c.actual, c.nueva, c.repetida));
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(opened(drive, "TfrmNo_conexion"), c.lostNotice ? 1 : 0);
        EXPECT_EQ(data->lacla, "clave-jefe");
        EXPECT_NE(signInAnswer("clave-jefe"), "X");
        EXPECT_EQ(changeAudits(), 0);
    }
}

TEST_F(ClaveMod, TheNewPasswordSignsInAndIsWhatTheLockAndTheNextChangeExpect) {
    FormDriver drive;
    EXPECT_TRUE(change(drive, "clave-jefe", "otra'clave\\1", "otra'clave\\1"));
    EXPECT_EQ(boxes.texts(), QStringList{"Proceso Finalizo Correctamente"});
    EXPECT_EQ(data->lacla, "otra'clave\\1");
    EXPECT_NE(signInAnswer("otra'clave\\1"), "X");
    EXPECT_EQ(signInAnswer("clave-jefe"), "X");
    EXPECT_EQ(changeAudits(), 1);
    EXPECT_EQ(scalar("SELECT usuario FROM auditoria WHERE operacion = 'Este usuario Cambio su Clave'"), "jefe");

    // The second change in the same run wants the new password as the current one.
    boxes.clear();
    EXPECT_TRUE(change(drive, "clave-jefe", "x", "x"));
    EXPECT_EQ(boxes.texts(), QStringList{"Clave Incorrecta"});

    // And so does the lock: the old password now ends the program.
    auto* lock = static_cast<TfrmPediClave*>(gvb::ui::FormRegistry::instance().get("TfrmPediClave"));
    drive.when("TfrmPediClave", [&](TForm&) {
        lock->cCla->setText("clave-jefe");
        EXPECT_THROW(lock->bsSkinButton1Click(), gvb::ProgramEnded);
        lock->cCla->setText("otra'clave\\1");
        lock->bsSkinButton1->click();
    });
    lock->ShowModal();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(lock->cierra);
}

}  // namespace
