// The closing confirmation, the end-of-premiation notice, the ticket view and the wait notice.
#include "prizes/ConfProc.h"
#include "prizes/EjePre.h"
#include "prizes/MTicket.h"
#include "prizes/mensaje.h"
#include "tests/prizes/PremiosFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace gvb::test;

namespace {

using SmallForms = PremiosDb;

TEST_F(SmallForms, ConfProcAnswersSiByItsButtons) {
    TfrmConfProc& f = gvb::ui::single<TfrmConfProc>();
    EXPECT_EQ(f.Caption(), "Proceso de Cierre");
    EXPECT_EQ(f.Panel1->text(), "Las siguientes loterias no poseen premiación alguna:");
    f.Si = true;
    open<TfrmConfProc>([&](TfrmConfProc& c) {
        EXPECT_FALSE(c.Si);   // reset on show
        c.cmdContinuar->click();
    });
    EXPECT_TRUE(f.Si);
    open<TfrmConfProc>([&](TfrmConfProc& c) { c.cmdCerrar->click(); });
    EXPECT_FALSE(f.Si);
}

TEST_F(SmallForms, TheNoticeStaysOnTopWithItsTimerWhileShown) {
    Tfrmmensaje& m = gvb::ui::single<Tfrmmensaje>();
    EXPECT_TRUE(m.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(m.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(m.Label1->text(), "PROCESO FINALIZO CORRECTAMENTE");
    EXPECT_EQ(m.Timer1->interval(), 1000);
    EXPECT_FALSE(m.Timer1->isActive());
    int result = -1;
    FormDriver drive;
    drive.when("Tfrmmensaje", [&](TForm&) {
        EXPECT_TRUE(m.Timer1->isActive());
        m.Ok->click();
    });
    result = m.ShowModal();
    EXPECT_EQ(result, gvb::ui::mrOk);
    EXPECT_FALSE(m.Timer1->isActive());
}

TEST_F(SmallForms, TicketViewAndWaitNotice) {
    TfrmMTicket& t = gvb::ui::single<TfrmMTicket>();
    EXPECT_EQ(t.Caption(), "Ticket");
    EXPECT_EQ(column(*t.Tabla, "numero"), QStringList());
    EXPECT_EQ(t.Tabla->Columns(1).header(), "Signo");
    open<TfrmMTicket>([&](TfrmMTicket& f) {
        f.cmdCerrar->click();
        EXPECT_FALSE(f.isVisible());
    });
    TfrmEjePre& w = gvb::ui::single<TfrmEjePre>();
    EXPECT_EQ(w.Caption(), "Ejecutando Premiación");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.Label1->text(), "Ejecutando Proceso de Premiación...");
    EXPECT_EQ(w.Label2->text(), "Por Favor Espere un Momento....");
    EXPECT_NE(w.B, nullptr);
}

}  // namespace
