// The forms on a real desktop: a form the main menu opens, a form opened from that form and a
// message box over it each come up above the window that opened them and take the focus, as the
// window manager stacks them (the main menu stays on top of ordinary windows).
#include "platform/Dialogs.h"
#include "tests/core/MenuTimersFixture.h"
#include "tests/desktop/XDesktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace gvb::test;

namespace {

const QString kUsuarios = "&Consultas > U&suarios";

// Where the window manager put a window: on top of the stack, and the active one.
struct Placement {
    QString what;
    bool onTop = false;
    bool active = false;
};

// Waits (up to 5 s) for the window to be the top and active window, and says where it is.
Placement place(const QString& what, QWidget* w) {
    Placement p{what};
    if (!w) return p;
    const quint64 id = w->winId();
    (void)QTest::qWaitFor([&] {
        const auto stack = stackingOrder();
        p.onTop = !stack.isEmpty() && stack.last() == id;
        p.active = activeWindow() == id && QApplication::activeWindow() == w;
        return p.onTop && p.active;
    }, 5000);
    return p;
}

void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.what.toStdString() << (p.onTop ? " on top" : " under another window")
        << (p.active ? ", active" : ", not active");
}

class Stacking : public MenuTimers {};

TEST_F(Stacking, FormsAndDialogsComeUpAboveTheirOpenerWithTheFocus) {
    registerTargets();
    gvb::ui::setDialogSink(nullptr);   // the real message boxes, not the fixture's recorder
    TfrmMenu* menu = newMenu();
    std::vector<Placement> seen;
    QTimer::singleShot(0, [&] {
        menu->Timer1->stop();   // the form factory's start is not part of this
        seen.push_back(place("the menu", menu));
        QTimer::singleShot(0, [&] {   // inside the form the menu opened
            auto* form = qobject_cast<TForm*>(QApplication::activeModalWidget());
            seen.push_back(place("a form from the menu", form));
            if (!form) return;
            QTimer::singleShot(0, [&] {
                auto* inner = qobject_cast<TForm*>(QApplication::activeModalWidget());
                seen.push_back(place("a form from a form", inner));
                if (inner) inner->Close();
            });
            StandIn second;
            second.ShowModal();
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                seen.push_back(place("a message box over a form", box));
                if (box) box->button(QMessageBox::Ok)->click();
            });
            ShowMessage(QStringLiteral("Aviso"));
            seen.push_back(place("the form again", form));
            form->Close();
        });
        EXPECT_TRUE(menu->choose(kUsuarios));
        menu->Close();
    });
    menu->ShowModal();
    ASSERT_EQ(seen.size(), 5u);
    for (const auto& p : seen) {
        EXPECT_TRUE(p.onTop && p.active) << ::testing::PrintToString(p);
    }
}

}  // namespace
