#pragma once
// BuildReceiverTree: the one way the console shows the sub-bank tree of its bank in a
// TQespSearchTreeview. Every form that shows the tree (the administrator, the activation form, the
// parent picker, the de-authorisation form, the receiver picker, blocked numbers, dynamic limits)
// calls it with its own options; the named variants below are theirs.
//
// The head office ("0001") sees every sub-bank, its first level as roots; a sub-bank console sees
// the sub-banks strictly below it (EsMiRec), those one level below it as roots. Rows come in the
// order "tipo_ban, level, code"; each one hangs below the node of its parent, so a row whose parent
// is not (yet) in the tree, because it sorts later, was filtered out or lies outside the sub-tree,
// is left out together with everything below it. The console's own row appears only as the own node
// of the variants that add one.
//
// Node text: code, " - ", name, "    *", status word, "  /", level, then the variant's suffix. Each
// node also carries its values as item data (TQespSearchTreeview::NodeValue), kept through save,
// reload and search, so no reader cuts the text apart:
//   "codigo", "nombre", "estado" (estado_ban as stored), "nivel" (int), "padre" (codigo_pad; "" for
//   the own node), "hijos" (first option of encargado_ban, children-flag variants only).
// The "NINGUNO -", "TODOS -" and "Todos -" roots carry the codes "NINGUNO", "TODOS" and "Todos" and no
// values.
#include <QColor>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QPushButton;
class TQespSearchTreeview;
class TfrmData;

namespace gvb {

struct ReceiverTreeOptions {
    enum class Filter { None, Active, Inactive };   // Inactive: every status but 'A'
    enum class OwnNode {
        None,
        OwnRow,              // a sub-bank console's own row as the first root; nothing at the head office
        OwnRowElseNinguno,   // ... and "NINGUNO -" at the head office
        OwnRowElseTodos,     // ... and "TODOS -" at the head office
        OwnRowElseAll,       // ... and "Todos -" (code "Todos") at the head office
    };
    enum class Suffix {
        Parent,          // "  +" parent
        FlagAndParent,   // " ," children flag, two blanks, parent (the own row: " ," and its flag)
        BlankParent,     // two blanks, parent
        None,
    };
    enum class Storage {
        None,          // a plain tree: nothing saved
        StorageList,   // SaveTreeToList, the storage saved as UTF-16 LE with its mark, LoadFromFile
        ViewSave,      // the tree view's own SaveToFile, LoadFromFile
    };
    enum class OnFailure {
        KeepTree,   // the failure is shown (the lost-connection notice) and the tree stays as it was
        Stop,       // the failure is shown and the tree is emptied: no stale status stays in view
    };

    Filter filter = Filter::None;
    OwnNode ownNode = OwnNode::None;
    Suffix suffix = Suffix::Parent;
    bool paddedStatus = false;    // "ACTIVO   " (nine characters) in place of "ACTIVO"
    bool ownRowStatus = true;     // false: the own row's status word stays empty
    Storage storage = Storage::None;
    bool deleteFileFirst = false; // Arbol.txt is deleted before anything else
    OnFailure onFailure = OnFailure::KeepTree;
    // Runs once the tree is filled and expanded, before it is saved and reloaded.
    std::function<void()> beforeSave;

    bool childrenFlag() const { return suffix == Suffix::FlagAndParent; }
};

// Fills the tree for the console's bank (d.BDBANCA). False when a statement failed (shown as the
// options say); the storage file's errors throw gvb::ui::TreeFileError.
bool BuildReceiverTree(TfrmData& d, TQespSearchTreeview& tree, const ReceiverTreeOptions& options);

// How a node is drawn in place of the usual colours.
struct ReceiverNodeLook {
    QColor brush;         // the row's fill
    QColor text;
    bool bold = false;
    int pointSize = 0;    // 0: the tree's own size
};
// Given a node's values (NodeValuesRole) and text, its own look, or nothing for the usual one.
using ReceiverNodeLookFn = std::function<std::optional<ReceiverNodeLook>(const QVariantMap& values, const QString& text)>;
// The drawing of the forms' trees: while the tree has no focus its selected node is white on red;
// `look`, when given, then draws the nodes it answers for its own way (over the selection's colours).
void paintReceiverTree(TQespSearchTreeview& tree, ReceiverNodeLookFn look = {});

// The trees' "Contraer Arbol" / "Expandir Arbol" button: collapses the tree when it is shown expanded,
// expands it otherwise, names the button after what a next press does and scrolls to the first node.
// Returns whether the tree is now expanded.
bool toggleReceiverTree(TQespSearchTreeview& tree, QPushButton& button, bool expanded);

namespace receiverTree {

using Filter = ReceiverTreeOptions::Filter;
// The receiver administrator: "  +" parent, storage list reloaded, filter of its combo.
ReceiverTreeOptions administrator(Filter filter);
// Receiver activation: "ACTIVO   ", "  +" parent, Arbol.txt deleted first, view's save, stop on failure.
ReceiverTreeOptions activation();
// The parent picker of the receiver editor: own row or "NINGUNO -", no suffix, nothing saved.
ReceiverTreeOptions parentPicker();
// De-authorisation of sub-bank consoles: own row (sub-bank only), children flag and parent.
ReceiverTreeOptions deauthorisation();
// The receiver picker of the agency editor: like the de-authorisation tree.
ReceiverTreeOptions receiverPicker();
// Blocked numbers: own row or "TODOS -", "  +" parent, view's save.
ReceiverTreeOptions blockedNumbers();
// Dynamic limits: own row (without status word) or "TODOS -", two blanks and parent, view's save.
ReceiverTreeOptions dynamicLimits();
// The live sales monitor: own row or "Todos -", two blanks and parent, view's save.
ReceiverTreeOptions salesMonitor();

}  // namespace receiverTree

}  // namespace gvb
