// The lock form: only the signed-in user's password dismisses it; a wrong one or "Cerrar" ends the
// program, and no other way of closing it works.
#include "core/PediClave.h"
#include "tests/core/MenuTimersFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace gvb::test;

namespace {

class Lock : public MenuTimers {
protected:
    TfrmPediClave* lock() { return static_cast<TfrmPediClave*>(gvb::ui::FormRegistry::instance().get("TfrmPediClave")); }
};

TEST_F(Lock, WrongPasswordOrCerrarEndTheProgramAndNothingElseClosesIt) {
    auto* f = lock();
    FormDriver drive;
    drive.next([&](TForm&) {
        EXPECT_FALSE(f->windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_FALSE(f->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(f->cCla->echoMode(), QLineEdit::Password);
        for (const char* wrong : {"clave-otra", "", "CLAVE-JEFE"}) {
            SCOPED_TRACE(wrong);
            ended = -1;
            f->cCla->setText(wrong);
            EXPECT_THROW(f->bsSkinButton1Click(), gvb::ProgramEnded);
            EXPECT_EQ(ended, 0);
        }
        ended = -1;
        EXPECT_THROW(f->cmdCerrarClick(), gvb::ProgramEnded);
        EXPECT_EQ(ended, 0);

        QTest::keyClick(f, Qt::Key_Escape);
        f->close();   // the window's close (Alt+F4)
        f->Close();
        f->setModalResult(gvb::ui::mrOk);
        EXPECT_TRUE(f->isVisible());

        f->cCla->setText("clave-jefe");
        f->bsSkinButton1->click();
    });
    EXPECT_EQ(f->ShowModal(), gvb::ui::mrCancel);
    EXPECT_TRUE(f->cierra);
    EXPECT_FALSE(f->isVisible());

    // The next showing starts locked again, with the password box empty.
    FormDriver again;
    again.next([&](TForm&) {
        EXPECT_FALSE(f->cierra);
        EXPECT_TRUE(f->cCla->text().isEmpty());
        f->cCla->setText("clave-jefe");
        f->bsSkinButton1->click();
    });
    f->ShowModal();
}

}  // namespace
