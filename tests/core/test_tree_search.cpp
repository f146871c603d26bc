// The searchable tree view: its text files byte for byte, the level rule, the search filter, the
// node data that survives a reload, and the left mouse button.
#include "core/qespSearchTreeview.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using gvb::ui::TreeFileError;
using gvb::ui::TreeViewError;

// The shown tree as TAB-indented lines, in display order.
QStringList shape(const TQespSearchTreeview& tree) {
    QStringList out;
    // Each node becomes its level's count of TABs before its text; for example, a node at level 2
    // reading "c1" gives "\t\tc1". Shapes therefore compare directly with kSearchLines and with
    // the storage lines.
    for (QTreeWidgetItem* n : tree.AllNodes())
        out << QString(TQespSearchTreeview::NodeLevel(n), u'\t') + n->text(0);
    return out;
}

QStringList codes(const TQespSearchTreeview& tree) {
    QStringList out;
    // Nodes read from files this tree did not write carry an empty code, so a run of empty strings
    // here marks data that did not come back.
    for (QTreeWidgetItem* n : tree.AllNodes()) out << TQespSearchTreeview::NodeCode(n);
    return out;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. A file that fails to open then yields an empty array, and the caller's byte comparison
    // fails as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT is usable in this void helper, but on failure it only returns from writeBytes, and
    // the test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray utf16le(const QString& text) {
    // The UTF-16 little-endian byte order mark comes first, then each UTF-16 code unit as its low
    // byte followed by its high byte.
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

// Receivers as the tree builders add them: code, the node's text, and the values parsed from the row.
void addReceivers(TQespSearchTreeview& tree, const QString& thirdName) {
    // A nullptr parent makes a root. The map holds values that NodeValue reads back, such as
    // "estado" giving "D" for 0005.
    auto* top = tree.AddNode(nullptr, "0002", QString::fromUtf8("0002 - Peñón    *ACTIVO  /1  +"),
                             {{"niv", 1}, {"estado", "A"}});
    auto* mid = tree.AddNode(top, "0005", QString::fromUtf8("0005 - Ñandú Ltda    *DESACTIVO  /2  +0002"),
                             {{"niv", 2}, {"estado", "D"}});
    // The third receiver's name comes from the caller, so one test can pick a name Latin-1 can
    // hold and another a name it cannot.
    tree.AddNode(mid, "0007", "0007 - " + thirdName + "    *ACTIVO  /3  +0005", {{"niv", 3}});
    tree.AddNode(nullptr, "0003", "0003 - Norte    *ACTIVO  /1  +", {{"niv", 1}});
}

// A is the root, B and D are its children, and c1, c2 and e1 are the childless lines at level 2.
const QStringList kSearchLines{"A", "\tB", "\t\tc1", "\t\tc2", "\tD", "\t\te1"};

TEST(SearchTreeFile, BothWritersGiveTheExactBytesAndReadBackTheSameTree) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Arbol.txt");
    // The expected file holds one line per node in display order, one TAB per level, and CR LF
    // after every line, the last included.
    const QString lines = QString::fromUtf8(
        "0002 - Peñón    *ACTIVO  /1  +\r\n"
        "\t0005 - Ñandú Ltda    *DESACTIVO  /2  +0002\r\n"
        "\t\t0007 - Café    *ACTIVO  /3  +0005\r\n"
        "0003 - Norte    *ACTIVO  /1  +\r\n");
    struct Case {
        const char* name;
        std::function<void(TQespSearchTreeview&)> save;
        QByteArray bytes;
    } cases[] = {
        {"storage list, UTF-16",
         [&](TQespSearchTreeview& t) { t.SaveTreeToList(); t.SaveStorageToFile(path); }, utf16le(lines)},
        {"tree view's own save, single-byte", [&](TQespSearchTreeview& t) { t.SaveToFile(path); },
         lines.toLatin1()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQespSearchTreeview tree;
        addReceivers(tree, QString::fromUtf8("Café"));
        const QStringList before = shape(tree);
        c.save(tree);
        EXPECT_EQ(readBytes(path), c.bytes);

        // Clearing first proves the reload, not the old nodes, produces the shape and codes
        // checked below.
        tree.clear();
        tree.LoadFromFile(path);
        EXPECT_EQ(shape(tree), before);
        // After loading, the storage holds the file's lines without their breaks.
        EXPECT_EQ(tree.TreeviewStorage, lines.split("\r\n", Qt::SkipEmptyParts));
        // The codes return because every line still matches what was saved.
        EXPECT_EQ(codes(tree), (QStringList{"0002", "0005", "0007", "0003"}));
        EXPECT_EQ(TQespSearchTreeview::NodeValue(tree.AllNodes()[1], "estado").toString(), "D");
        EXPECT_FALSE(tree.SearchMode());
    }
}

TEST(SearchTreeFile, SingleByteSaveOfANameLatin1LacksFallsBackToUtf16) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Arbol.txt");
    TQespSearchTreeview tree;
    // "Łódź €" has characters outside Latin-1, so the single-byte writer switches to UTF-16, as
    // the mark checked below shows.
    addReceivers(tree, QString::fromUtf8("Łódź €"));
    const QStringList before = shape(tree);
    tree.SaveToFile(path);
    const QByteArray bytes = readBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    tree.clear();
    tree.LoadFromFile(path);
    EXPECT_EQ(shape(tree), before);
}

TEST(SearchTreeFile, ReadsForeignFilesWhateverTheirIndentationAndLineBreaks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("x.txt");
    // Each leading blank or TAB counts as one level, so " \t" in the little-endian case is level
    // 2, like "\t\t".
    const QStringList expected{"A", QString::fromUtf8("\tJosé"), "\t\tc", "\tD", "E"};
    // Big-endian is built by hand: high byte first, after its own mark, with CR alone between
    // lines and single blanks as indentation.
    QByteArray be("\xFE\xFF", 2);
    for (QChar c : QString::fromUtf8("A\r José\r  c\r D\rE"))
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Latin-1, LF, blanks", QByteArray("A\n Jos\xE9\n  c\n D\nE\n")},
        {"Latin-1, CR LF, TABs, no final break", QByteArray("A\r\n\tJos\xE9\r\n\t\tc\r\n\tD\r\nE")},
        {"UTF-16 LE, mixed indentation", utf16le(QString::fromUtf8("A\r\n\tJosé\r\n \tc\r\n\tD\r\nE\r\n"))},
        {"UTF-16 BE, CR only", be},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.bytes);
        TQespSearchTreeview tree;
        tree.LoadFromFile(path);
        EXPECT_EQ(shape(tree), expected);
        // Foreign files carry no node data, so all five codes are empty.
        EXPECT_EQ(codes(tree), QStringList(5, QString()));   // nothing this tree wrote
    }
}

TEST(SearchTreeFile, NodeDataComesBackOnlyForLinesThatAreUnchanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Arbol.txt");
    TQespSearchTreeview tree;
    addReceivers(tree, "Sur");
    tree.SaveToFile(path);
    QByteArray bytes = readBytes(path);
    // Only the changed line loses its code; node data is matched to each line by its text.
    bytes.replace("Norte", "Oeste");   // someone else changed the last line
    writeBytes(path, bytes);
    tree.LoadFromFile(path);
    EXPECT_EQ(codes(tree), (QStringList{"0002", "0005", "0007", ""}));
}

TEST(SearchTreeFile, MissingFileFailsAndLeavesStorageAndTree) {
    QTemporaryDir dir;
    TQespSearchTreeview tree;
    // The tree is filled from storage first, so the failed load can be shown to leave both the
    // storage and the nodes as they were.
    tree.TreeviewStorage = kSearchLines;
    tree.LoadTreeFromStorage("");
    try {
        tree.LoadFromFile(dir.filePath("none.txt"));
        FAIL() << "no error";
    } catch (const TreeFileError& e) {
        EXPECT_TRUE(e.text().startsWith("Cannot open file \"")) << e.what();
    }
    EXPECT_EQ(tree.TreeviewStorage, kSearchLines);
    EXPECT_EQ(shape(tree), kSearchLines);
}

// A line may be at most one level deeper than the node shown before it, and the first line is a
// root whatever its level. In the third case, "\t\tA" is shown at level 0, so "\t\tB" at level 2
// is two deeper and fails, even though both lines have the same indentation.
TEST(SearchTreeStorage, LevelRule) {
    const struct {
        QStringList storage;
        QString search;
        QStringList shown;   // what stays shown
        QString error;       // "" when the load succeeds
    } cases[] = {
        {{"A", "\tB", "\t\t\tC", "D"}, "", {"A", "\tB"}, "Invalid level (3) for item \"C\""},
        {{"\t\tA", "\tB", "C"}, "", {"A", "\tB", "C"}, ""},   // the first line is a root whatever its level
        {{"\t\tA", "\t\tB"}, "", {"A"}, "Invalid level (2) for item \"B\""},
        {{"A", "\tB", "\t\tC", "\t\t\tD", "\tE", "F", "\tG"}, "",
         {"A", "\tB", "\t\tC", "\t\t\tD", "\tE", "F", "\tG"}, ""},
        {{"R", "\t\tdeep"}, "deep", {"R"}, "Invalid level (2) for item \"deep\""},   // broken in search too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storage.join('|').toStdString());
        TQespSearchTreeview tree;
        tree.TreeviewStorage = c.storage;
        QString error;
        try {
            tree.LoadTreeFromStorage(c.search);
        } catch (const TreeViewError& e) {
            error = e.text();
        }
        // When loading fails, the nodes added before the bad line stay shown.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(shape(tree), c.shown);
        // Updates are switched back on whether the load succeeds or throws.
        EXPECT_TRUE(tree.updatesEnabled());
    }
}

// Only childless lines are tested against the search; each match keeps its ancestors, and every
// kept node with children is expanded. With "1", c1 and e1 match, which keeps A, B and D as well.
TEST(SearchTreeStorage, SearchKeepsMatchingLeavesAndTheirAncestors) {
    const struct {
        QStringList storage;
        QString search;
        QStringList shown;
    } cases[] = {
        {kSearchLines, "e1", {"A", "\tD", "\t\te1"}},
        {kSearchLines, "b", {}},   // B has children; no childless line holds "b"
        {kSearchLines, "C1", {"A", "\tB", "\t\tc1"}},
        {kSearchLines, "c", {"A", "\tB", "\t\tc1", "\t\tc2"}},
        {kSearchLines, "1", {"A", "\tB", "\t\tc1", "\tD", "\t\te1"}},
        {{"R", "\tx", "\tS", "\t\ty"}, "y", {"R", "\tS", "\t\ty"}},
        {{"R", QString::fromUtf8("\téxito")}, QString::fromUtf8("É"), {}},   // only A to Z are folded
        {{"R", QString::fromUtf8("\tÉxito")}, QString::fromUtf8("É"), {"R", QString::fromUtf8("\tÉxito")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.storage.join('|') + " / " + c.search).toStdString());
        TQespSearchTreeview tree;
        tree.TreeviewStorage = c.storage;
        tree.LoadTreeFromStorage(c.search);
        EXPECT_EQ(shape(tree), c.shown);
        EXPECT_TRUE(tree.SearchMode());
        for (QTreeWidgetItem* n : tree.AllNodes())
            EXPECT_TRUE(n->isExpanded() || n->childCount() == 0) << n->text(0).toStdString();
        // Filtering only rebuilds the shown nodes; the storage list is left alone.
        EXPECT_EQ(tree.TreeviewStorage, c.storage);   // searching never changes the storage
    }
}

TEST(SearchTreeStorage, TypingInTheBoxFiltersAndClearingItRestoresTheFullTree) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Arbol.txt");
    TQespSearchTreeview tree;
    QLineEdit box;
    int formerHandler = 0;
    // This earlier receiver is expected never to run once SetSearchBox has linked the tree to the
    // box.
    QObject::connect(&box, &QLineEdit::textChanged, [&] { ++formerHandler; });
    tree.SetSearchBox(&box);
    QSignalSpy modes(&tree, &TQespSearchTreeview::OnSearchModeChanged);

    auto* a = tree.AddNode(nullptr, "A", "A - uno");
    auto* b = tree.AddNode(a, "B", "B - dos");
    tree.AddNode(b, "C1", "C1 - tres");
    tree.AddNode(a, "D", "D - cuatro");
    tree.SaveToFile(path);
    tree.SaveTreeToList();
    const QStringList full = tree.TreeviewStorage;
    const QByteArray fileBefore = readBytes(path);

    box.setText("tres");
    EXPECT_EQ(shape(tree), (QStringList{"A - uno", "\tB - dos", "\t\tC1 - tres"}));
    // Filtered nodes keep their codes.
    EXPECT_EQ(codes(tree), (QStringList{"A", "B", "C1"}));   // filtered nodes keep their data
    ASSERT_EQ(modes.count(), 1);
    // The signal's second argument is the new search mode.
    EXPECT_TRUE(modes[0][1].toBool());
    EXPECT_EQ(formerHandler, 0);   // the tree is the box's change handler now

    // In search mode SaveToFile still writes the whole tree, not the filtered view.
    tree.SaveToFile(path);   // in search mode the file keeps the full tree
    EXPECT_EQ(readBytes(path), fileBefore);

    box.clear();
    EXPECT_EQ(shape(tree), (QStringList{"A - uno", "\tB - dos", "\t\tC1 - tres", "\tD - cuatro"}));
    EXPECT_FALSE(tree.SearchMode());
    EXPECT_FALSE(tree.topLevelItem(0)->isExpanded());   // an empty search does not expand
    ASSERT_EQ(modes.count(), 2);
    EXPECT_FALSE(modes[1][1].toBool());

    box.setText("cuatro");
    // SaveTreeToList, unlike SaveToFile, stores only what the filter shows.
    tree.SaveTreeToList();   // in search mode the storage takes only what is shown
    EXPECT_EQ(tree.TreeviewStorage, (QStringList{"A - uno", "\tD - cuatro"}));
    EXPECT_NE(tree.TreeviewStorage, full);

    // nullptr keeps the box linked; another box takes over from it.
    tree.TreeviewStorage = full;
    tree.SetSearchBox(nullptr);
    box.setText("tres");
    // The box is still linked: "tres" keeps A, B and C1, which is three nodes.
    EXPECT_EQ(tree.AllNodes().size(), 3);
    QLineEdit other;
    tree.SetSearchBox(&other);
    box.setText("uno");
    // The first box no longer filters, so the three nodes stay.
    EXPECT_EQ(tree.AllNodes().size(), 3);
    other.setText("dos");
    EXPECT_EQ(tree.AllNodes().size(), 0);   // B has a child, so its own text keeps nothing
}

TEST(SearchTreeStorage, AnErrorWhileTypingIsShownNotThrownThroughTheEventLoop) {
    gvb::ui::DialogRecorder dialogs;
    TQespSearchTreeview tree;
    QLineEdit box;
    tree.SetSearchBox(&box);
    tree.TreeviewStorage = {"A", "\t\t\tB"};
    QSignalSpy modes(&tree, &TQespSearchTreeview::OnSearchModeChanged);
    // Of the two lines, only B is childless, and it matches "b". Keeping it reaches the level
    // check, where B at level 3 under A fails.
    box.setText("b");   // B is kept, so the broken level is met
    // The error reaches the user through the dialog the recorder captures; no search mode change
    // is signalled.
    EXPECT_EQ(dialogs.last(), "Invalid level (3) for item \"B\"");
    EXPECT_EQ(modes.count(), 0);
    EXPECT_TRUE(tree.updatesEnabled());
}

// The box sits above the tree and holds the focus, so the tests can check that pressing the tree
// leaves the focus in the box.
class SearchTreeMouse : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&box);
        layout->addWidget(&tree);
        window.resize(400, 300);
        tree.TreeviewStorage = kSearchLines;
        tree.LoadTreeFromStorage("");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box.setFocus();
        // Every pressed node is recorded, whether or not it has children.
        QObject::connect(&tree, &TQespSearchTreeview::OnLeafNodeChecked,
                         [this](TQespSearchTreeview*, QTreeWidgetItem* n) { clicked << n->text(0); });
    }
    QTreeWidgetItem* node(const QString& text) { return tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive)[0]; }
    QPoint onText(QTreeWidgetItem* n) { return tree.visualItemRect(n).center(); }
    // The expand button is drawn in the indentation column, to the left of the item's rectangle;
    // half an indentation back lands on it.
    QPoint onButton(QTreeWidgetItem* n) {
        const QRect r = tree.visualItemRect(n);
        return {r.left() - tree.indentation() / 2, r.center().y()};
    }
    void press(QPoint p) { QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, p); QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, p); }

    QWidget window;
    QLineEdit box;
    TQespSearchTreeview tree;
    QStringList clicked;
};

TEST_F(SearchTreeMouse, LeftPressSelectsRaisesTheEventAndKeepsTheFocus) {
    tree.expandAll();
    QSignalSpy plainClicks(&tree, &QTreeWidget::itemClicked);
    QTreeWidgetItem* b = node("B");
    press(onText(b));
    EXPECT_EQ(clicked, QStringList{"B"});   // any node, not only leaves
    EXPECT_EQ(tree.currentItem(), b);
    EXPECT_TRUE(b->isSelected());
    // B was expanded by expandAll; a press on its text does not toggle it.
    EXPECT_TRUE(b->isExpanded());   // the text is not the button
    EXPECT_TRUE(box.hasFocus());
    // The tree handles the press itself, so the view's own itemClicked is never emitted.
    EXPECT_EQ(plainClicks.count(), 0);

    press(onText(node("c2")));
    EXPECT_EQ(clicked, (QStringList{"B", "c2"}));

    // A press below every node raises nothing and keeps c2 as the current item.
    press(QPoint(10, tree.viewport()->height() - 2));   // below the last node
    EXPECT_EQ(clicked.size(), 2);
    EXPECT_EQ(tree.currentItem(), node("c2"));
}

TEST_F(SearchTreeMouse, PressOnTheExpandButtonTogglesOneLevel) {
    QTreeWidgetItem* a = node("A");
    // Root decoration gives the top-level node A a button to press.
    tree.setRootIsDecorated(true);
    press(onButton(a));
    EXPECT_TRUE(a->isExpanded());
    // One press opens a single level; B stays collapsed.
    EXPECT_FALSE(node("B")->isExpanded());   // not recursively
    EXPECT_EQ(clicked, QStringList{"A"});
    press(onButton(node("B")));
    EXPECT_TRUE(node("B")->isExpanded());
    press(onButton(a));
    EXPECT_FALSE(a->isExpanded());
    EXPECT_EQ(clicked, (QStringList{"A", "B", "A"}));

    // A handler that rebuilds the tree on the press leaves nothing behind to toggle.
    QObject::connect(&tree, &TQespSearchTreeview::OnLeafNodeChecked, [this] { tree.LoadTreeFromStorage(""); });
    press(onButton(node("A")));
    EXPECT_FALSE(node("A")->isExpanded());
}

TEST_F(SearchTreeMouse, DoubleClickOnTheTextStillExpands) {
    QSignalSpy doubles(&tree, &QTreeWidget::itemDoubleClicked);
    QTreeWidgetItem* a = node("A");
    // A press and release come first, as the system sends them before a double click; the double
    // click then expands A once and keeps the focus in the box.
    press(onText(a));   // the system sends a press and release before the double click
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, onText(a));
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_TRUE(box.hasFocus());
}

}  // namespace
