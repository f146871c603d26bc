// The signed-in session through the forms: after the sign-in form's b_ent_ban the data module holds
// the session, so a save after the server dropped the connection still writes as that user (the
// reconnection presents the session first), and so does a worker thread's own connection.
#include "core/Clave_mod.h"
#include "core/QueryThread.h"
#include "platform/Dialogs.h"
#include "tests/core/SignInFixture.h"

#include <QTimer>

#include <QTest>

#include <chrono>
#include <thread>

using namespace gvb::test;

namespace {

class SessionForms : public SignInTest {
protected:
    gvb::ui::DialogRecorder boxes;
};

TEST_F(SessionForms, AfterADroppedConnectionTheNextSavePresentsTheSessionAgain) {
    FormDriver drive;
    bool inside = false;
    signIn(drive, "oper", "clave-oper", [&](TfrmMenu& m) {
        inside = true;
        m.Timer1->stop();
        ASSERT_TRUE(data->session.key->held());
        EXPECT_EQ(boundUser(data->Loteria.threadId()), "oper");
        const auto first = data->Loteria.threadId();
        killConnection(data->Loteria);

        auto* f = static_cast<TfrmClave_mod*>(gvb::ui::FormRegistry::instance().get("TfrmClave_mod"));
        drive.when("TfrmClave_mod", [&](TForm&) {
            f->cla_act->setText("clave-oper");
            f->cla_nue->setText("nueva-oper");
            f->cla_rcl->setText("nueva-oper");
            f->cmdAgregar->click();
        });
        f->ShowModal();
        EXPECT_NE(data->Loteria.threadId(), first);
        EXPECT_EQ(boundUser(data->Loteria.threadId()), "oper");
    });
    ASSERT_TRUE(inside) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(boxes.texts().contains("Proceso Finalizo Correctamente")) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(data->lacla, "nueva-oper");
    EXPECT_EQ(auditCount("Este usuario Cambio su Clave"), 1);
    EXPECT_NE(consoleScalar("SELECT LEFT(b_ent_ban('oper', 'nueva-oper', '0001', 'TOK-0001'), 1)"), "X");
}

TEST_F(SessionForms, AWorkerThreadsWriteRunsOnItsOwnSignedInConnection) {
    signInModule("0001", "oper");
    data->cheuser2 = "oper";
    bool done = false;
    QString failure;
    gvb::RunQueryWithWait(
        "Guardando", data->connectParams(),
        "CALL aud('', " + data->Q("0001").toStdString() + ", " + data->Q("oper").toStdString() + ", " +
            data->Q("Escrito desde el hilo").toStdString() + ")",
        [&](std::vector<gvb::db::ResultSet>&) { done = true; }, [&](const QString& m) { failure = m; done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([] { return TQueryThread::Alive() == 0; }, 20000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(auditCount("Escrito desde el hilo"), 1);
    // The worker's connection was a session connection of its own, not the module's.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT c.conexion) FROM b_sesion_conexiones c JOIN b_sesiones s ON s.id = c.sesion "
                     "WHERE s.usuario = 'oper'"),
              "2");
}

}  // namespace
