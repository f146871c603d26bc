#pragma once
// TQespSearchTreeview: the tree control of every form that shows the sub-bank tree.
//
// On top of a plain one-column QTreeWidget it keeps a text copy of the whole tree
// (TreeviewStorage, one line per node in display order, one TAB per level), filters the shown
// tree down to the childless lines that contain the text of a linked search box together with
// their ancestors, saves and loads the tree as a text file (Arbol.txt in the working directory),
// and handles the left mouse button itself: a press selects the node under the pointer without
// taking the keyboard focus, raises OnLeafNodeChecked for any node (leaf or not), and toggles one
// level when it lands on the expand button.
//
// Nodes carry their code and any other values their builder parsed as item data (NodeCodeRole,
// NodeValuesRole); the shown text is the node's line exactly. The data survives a save and reload
// of the same tree and every search, so readers never cut the text apart again.
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

#include <stdexcept>

namespace gvb::ui {

inline constexpr int NodeCodeRole = Qt::UserRole;        // QString: the node's code
inline constexpr int NodeValuesRole = Qt::UserRole + 1;  // QVariantMap: other values of the node

// A storage line two or more levels deeper than the node before it.
class TreeViewError : public std::runtime_error {
public:
    explicit TreeViewError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// A tree file that could not be read or written.
class TreeFileError : public std::runtime_error {
public:
    explicit TreeFileError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// The tree file of the forms: Arbol.txt in the current working directory.
QString ArbolFile();

}  // namespace gvb::ui

class TQespSearchTreeview : public QTreeWidget {
    Q_OBJECT
public:
    explicit TQespSearchTreeview(QWidget* parent = nullptr);
    ~TQespSearchTreeview() override;

    // The whole tree as lines: one TAB (or blank) per level, then the node's text. Filled only by
    // LoadFromFile and SaveTreeToList; searching never changes it.
    QStringList TreeviewStorage;

    // True while the shown tree is filtered by a non-empty search text.
    bool SearchMode() const { return FSearchMode; }

    // The edit whose text filters the tree. Linking a box makes the tree its change handler (the
    // handlers it had are dropped) and unlinks the previous box; nullptr is ignored.
    QLineEdit* SearchBox() const { return FSearchBox; }
    void SetSearchBox(QLineEdit* box);
    // Rebuilds with the box's text, then raises OnSearchModeChanged.
    void SearchBoxChange();

    // Replaces the storage with the file's lines (UTF-16 when it starts with a UTF-16 byte-order
    // mark, otherwise Latin-1) and rebuilds the full tree. A missing or unreadable file throws
    // gvb::ui::TreeFileError and leaves the storage as it was.
    void LoadFromFile(const QString& fileName);
    // Writes every node in display order, one TAB per level, text, CR LF, as single-byte Latin-1
    // without a byte-order mark (UTF-16 LE with its mark when a text has a character Latin-1 lacks).
    // Does nothing in search mode, so the file keeps the last full tree.
    void SaveToFile(const QString& fileName);
    // Refills the storage from the shown nodes (in search mode: only what is shown).
    void SaveTreeToList();
    // Writes the storage as UTF-16 little-endian with its byte-order mark, each line ended by CR LF.
    void SaveStorageToFile(const QString& fileName);
    // Rebuilds the shown tree from the storage, filtered by searchText when it is not empty (then
    // every node is expanded). A line with an impossible level throws gvb::ui::TreeViewError; the
    // nodes built before it stay.
    void LoadTreeFromStorage(const QString& searchText);

    // Adds a node as the last child of parent (a root when parent is nullptr).
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& code, const QString& text,
                             const QVariantMap& values = {});
    static QString NodeCode(const QTreeWidgetItem* node);
    static QVariant NodeValue(const QTreeWidgetItem* node, const QString& key);
    static int NodeLevel(const QTreeWidgetItem* node);   // 0 for roots
    // Every node in display order (a node, its children, its next sibling): the index order.
    QList<QTreeWidgetItem*> AllNodes() const;
    // Whether the viewport point lies on the node's expand button.
    bool IsOnExpandButton(const QTreeWidgetItem* node, const QPoint& viewportPos) const;

Q_SIGNALS:
    void OnSearchModeChanged(TQespSearchTreeview* sender, bool searchMode);
    // Raised on every left press on a node.
    void OnLeafNodeChecked(TQespSearchTreeview* sender, QTreeWidgetItem* node);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // What a node carried besides its text, remembered per line so a reload gives it back.
    struct NodeRecord {
        QString line;
        QVariant code;
        QVariant values;
    };
    QList<NodeRecord> recordsOf(const QList<QTreeWidgetItem*>& nodes) const;
    void leftPress(const QPoint& pos);

    bool FSearchMode = false;
    QPointer<QLineEdit> FSearchBox;
    QMetaObject::Connection searchConnection_;
    QList<NodeRecord> storageRecords_;   // aligned with TreeviewStorage while its lines match
    QList<NodeRecord> savedRecords_;     // what the last written file holds
};
