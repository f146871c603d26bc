#include "core/CheckTreeView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

namespace {

constexpr int kUnchecked = 0;
constexpr int kChecked = 1;
constexpr int kPartial = 2;

constexpr Qt::ItemFlags kViewToggles = Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate | Qt::ItemIsUserTristate;

// A node of a checking tree: a box from the start, and no toggling by the view itself (it would
// cycle differently and leave the subtree and the ancestors behind).
void prepareSubtree(QTreeWidgetItem* root) {
    QList<QTreeWidgetItem*> pending{root};
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeLast();
        if (item->flags() & kViewToggles) item->setFlags(item->flags() & ~kViewToggles);
        if (!item->data(0, Qt::CheckStateRole).isValid()) item->setCheckState(0, Qt::Unchecked);
        for (int i = 0; i < item->childCount(); ++i) pending.append(item->child(i));
    }
}

QTreeWidgetItem* itemOf(QTreeWidget* tree, const QModelIndex& index) {
    QList<int> rows;
    for (QModelIndex i = index; i.isValid(); i = i.parent()) rows.prepend(i.row());
    QTreeWidgetItem* item = tree->invisibleRootItem();
    for (int row : rows) {
        item = item->child(row);
        if (!item) return nullptr;
    }
    return item;
}

// The view's own part of a click on a box: one step of unchecked, checked, partial, unchecked.
void advance(QTreeWidgetItem* node) {
    const int state = GetCheckState(node);
    if (state >= 0) SetCheckState(node, (state + 1) % 3);
}

class CheckTreeMouse : public QObject {
public:
    CheckTreeMouse(QTreeWidget* tree, TCheckTreeCallback callback)
        : QObject(tree), tree_(tree), callback_(std::move(callback)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != tree_->viewport()) return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        const QPoint pos = mouse->position().toPoint();
        QTreeWidgetItem* node = tree_->itemAt(pos);
        if (!node || !gvb::ui::CheckBoxRect(tree_, node).contains(pos)) return false;
        // Presses on a box are this handler's alone; a double click counts as a second click.
        if (type != QEvent::MouseButtonRelease) {
            advance(node);
            CheckTreeMouseDown(tree_, callback_, pos.x(), pos.y());
        }
        return true;
    }

private:
    QTreeWidget* tree_;
    TCheckTreeCallback callback_;
};

}  // namespace

void EnablePartialCheckBoxes(QTreeWidget* tree) {
    if (!tree) return;
    const int count = tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) prepareSubtree(tree->topLevelItem(i));
    if (tree->property("gvbPartialCheckBoxes").toBool()) return;
    tree->setProperty("gvbPartialCheckBoxes", true);
    QObject::connect(tree->model(), &QAbstractItemModel::rowsInserted, tree,
                     [tree](const QModelIndex& parent, int first, int last) {
                         QTreeWidgetItem* p = itemOf(tree, parent);
                         if (!p) return;
                         for (int row = first; row <= last; ++row)
                             if (QTreeWidgetItem* item = p->child(row)) prepareSubtree(item);
                     });
}

int GetCheckState(const QTreeWidgetItem* node) {
    if (!node) return -1;
    const QVariant v = node->data(0, Qt::CheckStateRole);
    if (!v.isValid()) return -1;
    switch (static_cast<Qt::CheckState>(v.toInt())) {
    case Qt::Unchecked: return kUnchecked;
    case Qt::Checked: return kChecked;
    case Qt::PartiallyChecked: return kPartial;
    }
    return -1;
}

void SetCheckState(QTreeWidgetItem* node, int state) {
    if (!node) return;
    switch (state) {
    case -1: node->setData(0, Qt::CheckStateRole, QVariant()); break;
    case kUnchecked: node->setCheckState(0, Qt::Unchecked); break;
    case kChecked: node->setCheckState(0, Qt::Checked); break;
    case kPartial: node->setCheckState(0, Qt::PartiallyChecked); break;
    default: break;
    }
}

void SetChildrenCheckState(QTreeWidgetItem* node, int state) {
    if (!node) return;
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        SetChildrenCheckState(child, state);
        SetCheckState(child, state);
    }
}

void UpdateParentsCheckState(QTreeWidgetItem* node) {
    for (QTreeWidgetItem* parent = node ? node->parent() : nullptr; parent; parent = parent->parent()) {
        int c0 = 0, c1 = 0, c2 = 0;
        for (int i = 0; i < parent->childCount(); ++i) {
            switch (GetCheckState(parent->child(i))) {
            case kUnchecked: ++c0; break;
            case kChecked: ++c1; break;
            case kPartial: ++c2; break;
            default: break;
            }
        }
        int state = kChecked;
        if (c2 > 0)
            state = kPartial;
        else if (c1 == 0)
            state = kUnchecked;
        else if (c0 > 0)
            state = kPartial;
        SetCheckState(parent, state);
    }
}

void ToggleCheckState(QTreeWidgetItem* node, const TCheckTreeCallback& callback) {
    if (!node) return;
    int state = GetCheckState(node);
    if (state == kPartial) {
        SetCheckState(node, kUnchecked);
        state = kUnchecked;
    }
    SetChildrenCheckState(node, state);
    UpdateParentsCheckState(node);
    if (callback) callback(node);
}

void CheckTreeMouseDown(QTreeWidget* tree, const TCheckTreeCallback& callback, int X, int Y) {
    if (!tree) return;
    const QPoint pos(X, Y);
    QTreeWidgetItem* node = tree->itemAt(pos);
    if (!node || !gvb::ui::CheckBoxRect(tree, node).contains(pos)) return;
    ToggleCheckState(node, callback);
}

namespace gvb::ui {

QRect CheckBoxRect(const QTreeWidget* tree, const QTreeWidgetItem* node) {
    if (!tree || !node || !node->data(0, Qt::CheckStateRole).isValid()) return {};
    const QRect rect = tree->visualItemRect(node);
    if (!rect.isValid()) return {};
    // The same layout the item delegate draws with.
    QStyleOptionViewItem opt;
    opt.initFrom(tree);
    opt.rect = rect;
    opt.widget = tree;
    opt.font = node->font(0);
    opt.fontMetrics = QFontMetrics(opt.font);
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opt.decorationAlignment = Qt::AlignCenter;
    opt.decorationPosition = QStyleOptionViewItem::Left;
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = node->text(0);
    opt.checkState = node->checkState(0);
    if (!node->icon(0).isNull()) {
        opt.features |= QStyleOptionViewItem::HasDecoration;
        opt.icon = node->icon(0);
        const int small = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
        opt.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(small, small);
    }
    return tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
}

void HandleCheckTreeMouse(QTreeWidget* tree, const TCheckTreeCallback& callback) {
    if (!tree) return;
    tree->viewport()->installEventFilter(new CheckTreeMouse(tree, callback));
}

}  // namespace gvb::ui
