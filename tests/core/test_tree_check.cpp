// The check tree: the click cycle on real mouse presses and the parents' computed states.
#include "core/CheckTreeView.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr int U = 0, C = 1, P = 2;

// R
//   A
//     a1
//     a2
//   B
//   D
class CheckTree : public ::testing::Test {
protected:
    void SetUp() override {
        tree.setHeaderHidden(true);
        r = new QTreeWidgetItem(&tree, {"R"});
        a = new QTreeWidgetItem(r, {"A"});
        a1 = new QTreeWidgetItem(a, {"a1"});
        a2 = new QTreeWidgetItem(a, {"a2"});
        b = new QTreeWidgetItem(r, {"B"});
        EnablePartialCheckBoxes(&tree);
        d = new QTreeWidgetItem(r, {"D"});   // added after the boxes were switched on
        gvb::ui::HandleCheckTreeMouse(&tree, [this](QTreeWidgetItem* n) { called << n->text(0); });
        tree.resize(300, 300);
        tree.expandAll();
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }
    void click(QTreeWidgetItem* n) {
        const QRect box = gvb::ui::CheckBoxRect(&tree, n);
        ASSERT_FALSE(box.isEmpty()) << n->text(0).toStdString();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
    }
    std::vector<int> states() {
        std::vector<int> out;
        for (auto* n : {r, a, a1, a2, b, d}) out.push_back(GetCheckState(n));
        return out;
    }

    QTreeWidget tree;
    QTreeWidgetItem *r, *a, *a1, *a2, *b, *d;
    QStringList called;
};

TEST_F(CheckTree, ClicksCheckAndUncheckWholeSubtreesAndNeverReachPartial) {
    EXPECT_EQ(states(), (std::vector<int>{U, U, U, U, U, U}));
    EXPECT_FALSE(d->flags() & Qt::ItemIsUserCheckable);   // the view never toggles by itself

    click(a);
    EXPECT_EQ(states(), (std::vector<int>{P, C, C, C, U, U}));
    click(a);   // a checked box goes unchecked, not partial
    EXPECT_EQ(states(), (std::vector<int>{U, U, U, U, U, U}));

    click(a1);
    EXPECT_EQ(states(), (std::vector<int>{P, P, C, U, U, U}));
    click(a);   // a partial box unchecks its subtree, and the parent follows
    EXPECT_EQ(states(), (std::vector<int>{U, U, U, U, U, U}));
    EXPECT_EQ(called, (QStringList{"A", "A", "a1", "A"}));

    // Checking the root checks all; unchecking its children one by one: partial, partial, unchecked.
    click(r);
    EXPECT_EQ(states(), (std::vector<int>{C, C, C, C, C, C}));
    std::vector<int> rootAfter;
    for (auto* n : {a, b, d}) {
        click(n);
        rootAfter.push_back(GetCheckState(r));
    }
    EXPECT_EQ(rootAfter, (std::vector<int>{P, P, U}));

    // Checking the last missing child of a partial parent makes it checked.
    click(a1);
    click(a2);
    click(b);
    EXPECT_EQ(GetCheckState(r), P);
    click(d);
    EXPECT_EQ(GetCheckState(r), C);

    // A double click (press, release, double click, release) is two clicks.
    click(b);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, gvb::ui::CheckBoxRect(&tree, b).center());
    EXPECT_EQ(GetCheckState(b), C);
}

TEST_F(CheckTree, PressesBesideTheBoxChangeNothing) {
    const auto before = states();
    const QRect text = tree.visualItemRect(a);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(text.right() - 5, text.center().y()));
    CheckTreeMouseDown(&tree, nullptr, text.right() - 5, text.center().y());
    CheckTreeMouseDown(&tree, nullptr, 5, tree.viewport()->height() - 2);   // below every node
    EXPECT_EQ(states(), before);
    EXPECT_TRUE(called.isEmpty());
    EXPECT_EQ(tree.currentItem(), a);   // the view's own press handling still selects
}

TEST(CheckTreeParents, ParentStateFollowsItsChildren) {
    const struct {
        std::vector<int> children;
        int before;
        int parent;
    } cases[] = {
        {{C, C, C}, P, C},   // all checked is checked, whatever it was
        {{C, U, C}, C, P},
        {{U, U, U}, C, U},
        {{P, U, U}, U, P},   // one partial child is enough
        {{P, C, C}, C, P},
        {{-1, -1}, C, U},    // children without a box count as none
        {{-1, C}, U, C},
        {{-1, C, U}, U, P},
    };
    for (const auto& c : cases) {
        QTreeWidget tree;
        auto* top = new QTreeWidgetItem(&tree, {"top"});
        auto* parent = new QTreeWidgetItem(top, {"parent"});
        std::vector<QTreeWidgetItem*> kids;
        for (int s : c.children) {
            kids.push_back(new QTreeWidgetItem(parent, {"kid"}));
            SetCheckState(kids.back(), s);
        }
        SetCheckState(parent, c.before);
        SetCheckState(top, c.before);
        UpdateParentsCheckState(kids.front());
        EXPECT_EQ(GetCheckState(parent), c.parent) << "case " << (&c - cases);
        EXPECT_EQ(GetCheckState(top), c.parent == P ? P : c.parent) << "case " << (&c - cases);
    }
}

}  // namespace
