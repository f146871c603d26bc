// A list opens on a real desktop wide enough for its columns and totals. The sub-banks' settlement
// sheet loads while it is being shown (its statement waits in a query thread), so the window system's
// answer to the window's creation, at Qt's first size, comes in after the form was fitted: it must
// not shrink the sheet back behind a scroll bar, at the head office or at a sub-bank's console.
#include "accounts/cargapago2_rece.h"
#include "core/Menu.h"
#include "platform/Grid.h"
#include "tests/accounts/SheetFixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace gvb::test;

namespace {

class DesktopSizes : public SubBankSheetDb {};

TEST_F(DesktopSizes, TheSubBanksSheetOpensWideEnoughForItsColumnsAndTotals) {
    // The window it opens from, as the main menu is (maximised, above ordinary windows): the sheet is
    // made transient for it.
    QWidget opener(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    opener.setWindowState(Qt::WindowMaximized);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener, 5000));
    for (const ConsoleIdentity& who : {kHeadOffice, kSubBank}) {
        console(who);
        auto& f = gvb::ui::single<Tfrmcargapago2_rece>();
        // As the main menu opens it: the entry's fields, then the show.
        const auto& items = gvb::menu::items();
        const auto entry = std::find_if(items.begin(), items.end(),
                                        [](const gvb::menu::Item& i) { return i.target == "Tfrmcargapago2_rece"; });
        ASSERT_NE(entry, items.end());
        for (const auto& field : entry->fields) gvb::menu::apply(f, field);
        int viewport = 0, columns = 0;
        QStringList clipped;
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitForWindowExposed(&f, 5000);
            QTest::qWait(500);   // the window manager's configure events are in
            viewport = f.Tabla->viewport()->width();
            columns = f.Tabla->horizontalHeader()->length();
            for (QLabel* l : {f.xp, f.xu, f.xa, f.xe, f.xs, f.xa_p, f.xp_p, f.xa_n, f.xp_n, f.totage}) {
                const QRect inForm(l->mapTo(&f, QPoint(0, 0)), l->size());
                if (!f.rect().contains(inForm) || l->width() < l->sizeHint().width()) clipped << l->objectName();
            }
            f.Close();
        });
        f.ShowModal();
        EXPECT_GE(viewport, columns) << who.bank << ": the grid scrolls sideways";
        EXPECT_TRUE(clipped.isEmpty()) << who.bank << ": totals cut " << clipped.join(' ').toStdString();
    }
}

}   // namespace
