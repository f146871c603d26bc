// The window manager's request to close a window that open forms block (the main menu with forms
// over it, a form under another form): the console answers with one message naming the open forms,
// top-most first, and closes nothing. A request for the window in front, or any other message, is
// left to Qt. The request is given as the X server hands it over (sent by the window manager).
#include "platform/CloseRequests.h"
#include "tests/core/MenuTimersFixture.h"

#include <QTest>

using namespace gvb::test;
using gvb::ui::ClientMessage;
using gvb::ui::DialogEvent;

namespace {

const QString kFirstFormEntry = "&Consultas > U&suarios";
const gvb::ui::CloseAtoms kCloseAtoms{301, 302};   // WM_PROTOCOLS and WM_DELETE_WINDOW, as the server numbers them
constexpr std::uint8_t kSentByWm = 0x80;           // the event came from another client (the window manager)

ClientMessage closeRequest(QWidget* w) {
    return {kSentByWm | gvb::ui::kClientMessage, static_cast<std::uint32_t>(w->winId()), kCloseAtoms.protocols,
            kCloseAtoms.deleteWindow};
}

class CloseBlocked : public MenuTimers {
protected:
    // Answers the request as the filter would, and waits for the message it shows, if any.
    bool answer(const ClientMessage& m) {
        const int before = boxes.count(DialogEvent::Message);
        const bool taken = gvb::ui::answerCloseRequest(m, kCloseAtoms);
        if (taken) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.count(DialogEvent::Message) > before; }));
        }
        return taken;
    }
};

TEST_F(CloseBlocked, TheMenuUnderThreeFormsNamesThemAndNothingCloses) {
    registerTargets();
    auto* m = newMenu();
    FormDriver drive;
    bool reached = false;
    showMenu(drive, m, [&](TfrmMenu&) {
        drive.next([&](TForm& first) {   // the form the menu entry opens
            first.setCaption("Usuarios");
            StandIn second;
            second.setCaption("Bancos");
            drive.next([&](TForm&) {
                StandIn third;
                third.setCaption("Agencias");
                drive.next([&](TForm&) {
                    reached = true;
                    // The window manager's close, given again at once (a second Alt+F4, a retry):
                    // one message.
                    EXPECT_TRUE(gvb::ui::answerCloseRequest(closeRequest(m), kCloseAtoms));
                    EXPECT_TRUE(answer(closeRequest(m)));
                    ASSERT_EQ(boxes.count(DialogEvent::Message), 1) << boxes.texts().join(" | ").toStdString();
                    EXPECT_EQ(boxes.last(), "Cierre primero las ventanas abiertas:\nAgencias\nBancos\nUsuarios");
                    EXPECT_EQ(boxes.events.back().icon, gvb::ui::Icon::Information);
                    for (QWidget* w : std::initializer_list<QWidget*>{m, &first, &second, &third})
                        EXPECT_TRUE(w->isVisible()) << w->windowTitle().toStdString();
                    EXPECT_EQ(ended, -1);

                    // A form under another names only the forms over it; a new request, a new message.
                    boxes.clear();
                    EXPECT_TRUE(answer(closeRequest(&first)));
                    EXPECT_EQ(boxes.texts(), QStringList{"Cierre primero las ventanas abiertas:\nAgencias\nBancos"});

                    // Left to Qt: the form in front, another protocol (a ping), another message type,
                    // another kind of event, a window not the program's.
                    boxes.clear();
                    struct Case {
                        const char* what;
                        ClientMessage m;
                    } const cases[] = {
                        {"the form in front", closeRequest(&third)},
                        {"a ping", {kSentByWm | 33, closeRequest(m).window, kCloseAtoms.protocols, 303}},
                        {"another type", {kSentByWm | 33, closeRequest(m).window, 304, kCloseAtoms.deleteWindow}},
                        {"another event",
                         {kSentByWm | 28, closeRequest(m).window, kCloseAtoms.protocols, kCloseAtoms.deleteWindow}},
                        {"no window of ours", {kSentByWm | 33, 0x7fffff, kCloseAtoms.protocols, kCloseAtoms.deleteWindow}},
                    };
                    for (const auto& c : cases) EXPECT_FALSE(answer(c.m)) << c.what;
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(boxes.events.empty()) << boxes.texts().join(" | ").toStdString();
                    EXPECT_TRUE(third.isVisible());
                });
                third.ShowModal();
            });
            second.ShowModal();
        });
        EXPECT_TRUE(m->choose(kFirstFormEntry));
        // The forms closed, the menu is the window in front: its close is Qt's again.
        EXPECT_FALSE(answer(closeRequest(m)));
    });
    EXPECT_TRUE(reached);
    EXPECT_EQ(drive.openings.size(), 4u);
}

}   // namespace
