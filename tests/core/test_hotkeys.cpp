// The main menu's hot keys and the two small dialogs they open: the lock interval (info.dat) and
// the visual style (color.dat).
#include "core/AStyle.h"
#include "core/Info_time.h"
#include "platform/Style.h"
#include "tests/core/MenuTimersFixture.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTest>

using namespace gvb::test;

namespace {

// Reads a whole file as UTF-8. A file that cannot be opened gives "(missing)" rather than an empty
// string, so a comparison with expected contents shows that the file was absent.
QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(missing)");
}

class HotKeys : public MenuTimers {
protected:
    void SetUp() override {
        MenuTimers::SetUp();
        ASSERT_TRUE(work.isValid());   // console.ini and color.dat live in the working directory
        // Directorio points at the temporary folder, which is where the interval test looks for
        // info.dat.
        data->Directorio = work.path();
        gvb::ui::FormRegistry::instance().add("TfrmSorteador", [] {
            auto* f = new StandIn();
            f->setObjectName("frmSorteador");
            return static_cast<QObject*>(f);
        });
    }
    void TearDown() override {
        MenuTimers::TearDown();
    }
    gvb::test::TempFolder work{gvb::test::TempFolder::Current};
};

// Each case sets a key, its modifiers and a session: database, bank, super-user flag and an
// optional [menu] sorteador_base. It names the one form that should open, or none. For example,
// Shift+Ctrl+Alt+F12 opens frmSorteador for database pquvez, bank 0001 and a super user. Changing
// any of these, or dropping Shift, opens nothing. With the setting "otra", only database otra
// qualifies.
TEST_F(HotKeys, EachKeyOpensItsFormOnlyUnderItsConditions) {
    constexpr auto SCA = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    constexpr auto CA = Qt::ControlModifier | Qt::AltModifier;
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* database;
        const char* bank;
        bool super;
        const char* setting;   // [menu] sorteador_base; nullptr: not set
        const char* opens;     // the form's object name; nullptr: nothing
    } cases[] = {
        {"F11", Qt::Key_F11, {}, "x", "0001", true, nullptr, "frmInfo_time"},
        {"Ctrl+F11", Qt::Key_F11, Qt::ControlModifier, "x", "0001", true, nullptr, "frmInfo_time"},
        {"F9 for anyone", Qt::Key_F9, Qt::AltModifier, "x", "R1", false, nullptr, "frmClave_mod"},
        {"draw selection", Qt::Key_F12, SCA, "pquvez", "0001", true, nullptr, "frmSorteador"},
        {"another database", Qt::Key_F12, SCA, "otra", "0001", true, nullptr, nullptr},
        {"not a super user", Qt::Key_F12, SCA, "pquvez", "0001", false, nullptr, nullptr},
        {"a sub-bank", Qt::Key_F12, SCA, "pquvez", "R1", true, nullptr, nullptr},
        {"F12 without Shift", Qt::Key_F12, CA, "pquvez", "0001", true, nullptr, nullptr},
        {"database from the setting", Qt::Key_F12, SCA, "otra", "0001", true, "otra", "frmSorteador"},
        {"default no longer matches", Qt::Key_F12, SCA, "pquvez", "0001", true, "otra", nullptr},
        {"style", Qt::Key_F5, CA, "x", "R1", false, nullptr, "frmAStyle"},
        {"F5 with Shift too", Qt::Key_F5, SCA, "x", "0001", true, nullptr, nullptr},
        {"plain F5", Qt::Key_F5, {}, "x", "0001", true, nullptr, nullptr},
        {"F10", Qt::Key_F10, {}, "pquvez", "0001", true, nullptr, nullptr},
    };
    // Every case gets a fresh menu and its own FormDriver, so openings never carry from one case
    // to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing console.ini first keeps a setting written by an earlier case out of a case that
        // expects none.
        QFile::remove("console.ini");
        if (c.setting) QSettings("console.ini", QSettings::IniFormat).setValue("menu/sorteador_base", c.setting);
        auto* m = newMenu();
        FormDriver drive;
        showMenu(drive, m, [&](TfrmMenu&) {
            // The session values are set inside the callback, just before the key, so the key
            // handler reads this case's database, bank and super-user flag.
            data->BDBASEDATO = c.database;
            data->BDBANCA = c.bank;
            data->Superusu = c.super ? "1" : "0";
            QTest::keyClick(m, c.key, c.mods);
        });
        // The menu itself is the first opening recorded. Comparing whole lists also catches a key
        // that opens more than one form.
        QStringList expected{"frmMenu"}, seen;
        if (c.opens) expected << c.opens;
        for (const auto& o : drive.openings) seen << o.objectName;
        EXPECT_EQ(seen, expected);
    }
}

// F11 opens the interval dialog with the lock timer pideclave stopped. A rejected text keeps the
// dialog open with one error box, and after Cerrar the timer runs again.
TEST_F(HotKeys, TheIntervalDialogSetsTheLockForTheRestOfTheRun) {
    auto* m = newMenu();
    FormDriver drive;
    showMenu(drive, m, [&](TfrmMenu&) {
        // Texts that are not a number of minutes: an error, the lock stays stopped until "Cerrar".
        for (const char* typed : {"abc", "0", "-5", "99999999", ""}) {
            SCOPED_TRACE(typed);
            // Cleared for each text, so the count of one error belongs to this attempt alone.
            boxes.clear();
            drive.when("TfrmInfo_time", [&](TForm&) {
                EXPECT_FALSE(m->pideclave->isActive());
                frmInfo_time->comboinfo->setEditText(typed);
                frmInfo_time->cmdAceptar->click();
                EXPECT_TRUE(frmInfo_time->isVisible());
                EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Kind::Error), 1);
                EXPECT_FALSE(m->pideclave->isActive());
                frmInfo_time->cmdCerrar->click();
            });
            m->FormKeyDown(Qt::Key_F11, {});
            EXPECT_TRUE(m->pideclave->isActive());
            // 1500000 ms is 25 minutes, the interval in place before any choice; none of the five
            // rejected texts changes it.
            EXPECT_EQ(m->pideclave->interval(), 1500000);
        }
        // Rejected texts never create info.dat.
        EXPECT_FALSE(QFile::exists(QDir(work.path()).filePath("info.dat")));

        drive.when("TfrmInfo_time", [&](TForm&) {
            frmInfo_time->comboinfo->setCurrentIndex(2);
            EXPECT_EQ(frmInfo_time->comboinfo->currentText(), "30");
            frmInfo_time->cmdAceptar->click();
        });
        m->FormKeyDown(Qt::Key_F11, {});
        EXPECT_TRUE(m->pideclave->isActive());
        EXPECT_EQ(m->pideclave->interval(), 30 * 60000);
        // info.dat records the list position 2, not the minutes, while the timer gets 30 × 60000 =
        // 1800000 ms.
        EXPECT_EQ(fileText(QDir(work.path()).filePath("info.dat")), "2\n");

        // Escape is no way to leave the console unlocked.
        drive.when("TfrmInfo_time", [&](TForm&) { QTest::keyClick(frmInfo_time, Qt::Key_Escape); });
        m->FormKeyDown(Qt::Key_F11, {});
        // After Escape the lock runs again with the 30-minute interval from the accepted choice.
        EXPECT_TRUE(m->pideclave->isActive());
        EXPECT_EQ(m->pideclave->interval(), 30 * 60000);
    });
}

// Ctrl+Alt+F5 opens the style list. Row 1 is applied and written to color.dat; row 0 is only
// written; no choice gives an error and writes nothing.
TEST_F(HotKeys, TheStyleDialogAppliesAllButTheFirstAndRecordsEveryChoice) {
    // The application style is process-wide, so the one in use before the test is restored at the
    // end.
    const QString previous = QApplication::style()->name();
    const QStringList styles = gvb::ui::availableStyles();
    // Two styles at least, so that row 1 exists and differs from row 0.
    ASSERT_GE(styles.size(), 2);
    auto* m = newMenu();
    FormDriver drive;
    showMenu(drive, m, [&](TfrmMenu&) {
        auto pick = [&](int row) {
            drive.when("TfrmAStyle", [&, row](TForm&) {
                // Each time the dialog opens, its list must show the available styles in the same
                // order.
                EXPECT_EQ([&] {
                    QStringList shown;
                    for (int i = 0; i < frmAStyle->ListBox1->count(); ++i) shown << frmAStyle->ListBox1->item(i)->text();
                    return shown;
                }(), styles);
                if (row >= 0) frmAStyle->ListBox1->setCurrentRow(row);
                frmAStyle->cmdAgregar->click();
                // With no selection, cmdAgregar leaves the dialog open, so cmdCerrar closes it.
                if (row < 0) {
                    EXPECT_TRUE(frmAStyle->isVisible());
                    frmAStyle->cmdCerrar->click();
                }
            });
            m->FormKeyDown(Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier);
        };
        pick(-1);   // nothing chosen: an error, nothing applied or written
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Kind::Error), 1);
        EXPECT_FALSE(QFile::exists("color.dat"));

        pick(1);
        EXPECT_EQ(gvb::ui::currentStyle(), styles[1]);
        // A written choice is the style name followed by a newline.
        EXPECT_EQ(fileText("color.dat"), styles[1] + "\n");

        pick(0);    // recorded, not applied
        // The style applied from row 1 stays in place, while color.dat is overwritten with row 0's
        // name.
        EXPECT_EQ(gvb::ui::currentStyle(), styles[1]);
        EXPECT_EQ(fileText("color.dat"), styles[0] + "\n");
    });
    QApplication::setStyle(previous);
}

}  // namespace
