// The window manager's close of the main menu while forms are open over it, on a real X server: the
// request (WM_DELETE_WINDOW, sent as a window manager sends it) reaches the console's filter, which
// answers with one message naming the forms, however often it is repeated, and nothing closes. The
// same request for the form in front is Qt's own, and closes it.
#include "platform/Dialogs.h"
#include "tests/core/MenuTimersFixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#ifdef GVB_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

using namespace gvb::test;

namespace {

#ifdef GVB_HAVE_XCB
std::uint32_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const std::uint32_t a = r ? r->atom : 0;
    std::free(r);
    return a;
}

// What the window manager sends when the user closes the window (its frame's X, Alt+F4): a client
// message sent to the window's owner.
void wmClose(QWidget* w) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_connection_t* c = x11->connection();
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(w->winId());
    e.type = internAtom(c, "WM_PROTOCOLS");
    e.data.data32[0] = internAtom(c, "WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}
#endif

class CloseRequest : public MenuTimers {};

TEST_F(CloseRequest, TheMenuUnderFormsAnswersWithTheirNamesAndStaysAsItIs) {
#ifndef GVB_HAVE_XCB
    GTEST_SKIP() << "built without X's client library: Qt drops the request";
#else
    registerTargets();
    TfrmMenu* menu = newMenu();
    bool reached = false;
    QTimer::singleShot(0, [&] {
        menu->Timer1->stop();         // the form factory's start is not part of this
        QTimer::singleShot(0, [&] {   // inside the form the menu opened
            auto* form = qobject_cast<TForm*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            form->setCaption("Usuarios");
            QTimer::singleShot(0, [&] {
                auto* inner = qobject_cast<TForm*>(QApplication::activeModalWidget());
                ASSERT_TRUE(inner);
                reached = true;
                for (int i = 0; i < 3; ++i) wmClose(menu);   // the user's click on the menu's X, and again
                EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.count(gvb::ui::DialogEvent::Message) > 0; }, 20000));
                // The form in front is closed by Qt as the request asks; X hands the requests over
                // in order, so the menu's are all answered by then.
                wmClose(inner);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !inner->isVisible(); }, 20000));
                EXPECT_EQ(boxes.texts(), QStringList{"Cierre primero las ventanas abiertas:\nBancos\nUsuarios"});
                EXPECT_TRUE(form->isVisible());
                EXPECT_TRUE(menu->isVisible());
                inner->Close();
            });
            StandIn second;
            second.setCaption("Bancos");
            second.ShowModal();
            form->Close();
        });
        EXPECT_TRUE(menu->choose("&Consultas > U&suarios"));
        menu->Close();
    });
    menu->ShowModal();
    EXPECT_TRUE(reached);
    EXPECT_EQ(ended, -1);
#endif
}

}   // namespace
