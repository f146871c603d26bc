#pragma once
// Routines that turn a tree widget into a tree of three-state check boxes: checking or unchecking
// a node carries the state to its whole subtree, and every ancestor shows checked, unchecked or
// partial according to its children. A click on a box checks an unchecked node and unchecks a
// checked or partial one; partial is only ever the computed state of a parent.
//
// States as the routines count them: 0 unchecked, 1 checked, 2 partial; -1 for a node without a
// check box, which counts as none of the three.
#include <QRect>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

using TCheckTreeCallback = std::function<void(QTreeWidgetItem* node)>;

// Gives every node of the tree (and every node added later) a check box, unchecked where it had
// none. The boxes change only through these routines, never through the view's own toggling.
void EnablePartialCheckBoxes(QTreeWidget* tree);
int GetCheckState(const QTreeWidgetItem* node);
// Sets 0, 1 or 2; -1 removes the node's box; other values are ignored.
void SetCheckState(QTreeWidgetItem* node, int state);
// Sets every descendant of the node (not the node), each child's descendants before the child.
void SetChildrenCheckState(QTreeWidgetItem* node, int state);
// Recomputes the node's parent from its children, then the parent's parent, up to the root.
void UpdateParentsCheckState(QTreeWidgetItem* node);
// Completes a click on the node's box (its state already advanced by the press), then calls the
// callback with the node when one is given.
void ToggleCheckState(QTreeWidgetItem* node, const TCheckTreeCallback& callback = {});
// For the tree's mouse-down: when (X, Y), in viewport coordinates, lies on a node's check box,
// runs ToggleCheckState on that node; anywhere else nothing happens.
void CheckTreeMouseDown(QTreeWidget* tree, const TCheckTreeCallback& callback, int X, int Y);

namespace gvb::ui {

// Where the node's check box is drawn, in viewport coordinates (empty when it has none or is not shown).
QRect CheckBoxRect(const QTreeWidget* tree, const QTreeWidgetItem* node);

// Handles the left button on the tree's boxes: a press on a box advances its state one step
// (unchecked, checked, partial, unchecked) and then runs CheckTreeMouseDown with the callback.
// Presses elsewhere keep the view's own handling.
void HandleCheckTreeMouse(QTreeWidget* tree, const TCheckTreeCallback& callback = {});

}  // namespace gvb::ui
