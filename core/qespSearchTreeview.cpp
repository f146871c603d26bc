#include "core/qespSearchTreeview.h"

#include "platform/Form.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTreeWidgetItemIterator>

#include <vector>

namespace gvb::ui {

QString ArbolFile() { return QDir::current().absoluteFilePath(QStringLiteral("Arbol.txt")); }

}  // namespace gvb::ui

namespace {

using gvb::ui::TreeFileError;
using gvb::ui::TreeViewError;

const QString kTab = QStringLiteral("\t");

// Indentation of a storage line: the leading run of TABs and blanks, one level per character.
int lineLevel(const QString& line) {
    int n = 0;
    while (n < line.size() && (line[n] == u'\t' || line[n] == u' ')) ++n;
    return n;
}

// Lower-cases the letters A to Z and nothing else, so an accented capital keeps its case.
QString asciiLower(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return out;
}

// A string list's reading of a text: lines end at CR LF, LF or CR; a final line break does not
// start another (empty) line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

bool startsWithUtf16Bom(const QByteArray& bytes) {
    return bytes.size() >= 2 && ((uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) ||
                                 (uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF));
}

QString decodeTreeFile(const QByteArray& bytes) {
    if (!startsWithUtf16Bom(bytes)) return QString::fromLatin1(bytes);
    const bool little = uchar(bytes[0]) == 0xFF;
    const qsizetype count = (bytes.size() - 2) / 2;
    QString text(count, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + 2;
    for (qsizetype i = 0; i < count; ++i, p += 2)
        text[i] = QChar(little ? char16_t(p[0] | (p[1] << 8)) : char16_t((p[0] << 8) | p[1]));
    return text;
}

QByteArray encodeUtf16(const QStringList& lines) {
    QByteArray out("\xFF\xFE", 2);
    for (const QString& line : lines) {
        for (QChar c : line + QStringLiteral("\r\n")) {
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        }
    }
    return out;
}

// Single-byte Latin-1 without a byte-order mark. A text Latin-1 cannot hold, or one whose first
// bytes would read back as a byte-order mark, is written as UTF-16 LE with its mark instead, which
// the reader takes as well, so no name is ever turned into question marks.
QByteArray encodeSingleByte(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    for (QChar c : text)
        if (c.unicode() > 0xFF) return encodeUtf16(lines);
    QByteArray out = text.toLatin1();
    if (startsWithUtf16Bom(out)) return encodeUtf16(lines);
    return out;
}

void writeTreeFile(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TreeFileError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

QStringList readTreeFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TreeFileError(QStringLiteral("Cannot open file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TreeFileError(QStringLiteral("Cannot read file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return splitLines(decodeTreeFile(bytes));
}

// The search filter: one pass from the last line to the first. Keeps the childless lines whose
// text contains the needle and every ancestor of a kept line; a line with children is never kept
// for its own text. Returns the indexes kept, in order.
QList<qsizetype> filterLines(const QStringList& lines, const QString& needle) {
    std::vector<bool> keep(size_t(lines.size()), true);
    int next = 0;          // level of the line below the current one
    bool matched = false;  // a kept line below still waits for its ancestors
    int wanted = 0;        // level of the next ancestor to keep
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString& line = lines[i];
        const int level = lineLevel(line);
        if (level >= next) {
            if (asciiLower(line.mid(level)).contains(needle)) {
                matched = true;
                wanted = level - 1;
            } else {
                keep[size_t(i)] = false;
            }
        } else if (level == next - 1) {
            if (matched && level == wanted) {
                --wanted;
                if (level == 0) matched = false;
            } else {
                keep[size_t(i)] = false;
            }
        }
        // A line followed by one two or more levels deeper is left for the build to refuse.
        next = level;
    }
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (keep[size_t(i)]) kept.append(i);
    return kept;
}

}  // namespace

TQespSearchTreeview::TQespSearchTreeview(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A left press selects a node without moving the keyboard focus here; Tab still reaches it.
    setFocusPolicy(Qt::TabFocus);
}

TQespSearchTreeview::~TQespSearchTreeview() = default;

void TQespSearchTreeview::SetSearchBox(QLineEdit* box) {
    if (!box) return;
    if (searchConnection_) disconnect(searchConnection_);
    // The tree becomes the box's change handler: whatever handled the box's changes before goes.
    QObject::disconnect(box, &QLineEdit::textChanged, nullptr, nullptr);
    FSearchBox = box;
    searchConnection_ = connect(box, &QLineEdit::textChanged, this,
                                [this] { gvb::ui::guarded([this] { SearchBoxChange(); }); });
}

void TQespSearchTreeview::SearchBoxChange() {
    LoadTreeFromStorage(FSearchBox ? FSearchBox->text() : QString());
    Q_EMIT OnSearchModeChanged(this, FSearchMode);
}

QTreeWidgetItem* TQespSearchTreeview::AddNode(QTreeWidgetItem* parent, const QString& code,
                                              const QString& text, const QVariantMap& values) {
    auto* node = new QTreeWidgetItem;
    node->setText(0, text);
    node->setData(0, gvb::ui::NodeCodeRole, code);
    if (!values.isEmpty()) node->setData(0, gvb::ui::NodeValuesRole, values);
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

QString TQespSearchTreeview::NodeCode(const QTreeWidgetItem* node) {
    return node ? node->data(0, gvb::ui::NodeCodeRole).toString() : QString();
}

QVariant TQespSearchTreeview::NodeValue(const QTreeWidgetItem* node, const QString& key) {
    return node ? node->data(0, gvb::ui::NodeValuesRole).toMap().value(key) : QVariant();
}

int TQespSearchTreeview::NodeLevel(const QTreeWidgetItem* node) {
    int level = 0;
    for (auto* p = node ? node->parent() : nullptr; p; p = p->parent()) ++level;
    return level;
}

QList<QTreeWidgetItem*> TQespSearchTreeview::AllNodes() const {
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(const_cast<TQespSearchTreeview*>(this)); *it; ++it) nodes.append(*it);
    return nodes;
}

QList<TQespSearchTreeview::NodeRecord> TQespSearchTreeview::recordsOf(const QList<QTreeWidgetItem*>& nodes) const {
    QList<NodeRecord> records;
    records.reserve(nodes.size());
    for (QTreeWidgetItem* node : nodes)
        records.append({kTab.repeated(NodeLevel(node)) + node->text(0), node->data(0, gvb::ui::NodeCodeRole),
                        node->data(0, gvb::ui::NodeValuesRole)});
    return records;
}

void TQespSearchTreeview::SaveTreeToList() {
    storageRecords_ = recordsOf(AllNodes());
    TreeviewStorage.clear();
    TreeviewStorage.reserve(storageRecords_.size());
    for (const NodeRecord& r : storageRecords_) TreeviewStorage.append(r.line);
}

void TQespSearchTreeview::SaveToFile(const QString& fileName) {
    if (FSearchMode) return;
    QList<NodeRecord> records = recordsOf(AllNodes());
    QStringList lines;
    lines.reserve(records.size());
    for (const NodeRecord& r : records) lines.append(r.line);
    writeTreeFile(fileName, encodeSingleByte(lines));
    savedRecords_ = std::move(records);
}

void TQespSearchTreeview::SaveStorageToFile(const QString& fileName) {
    writeTreeFile(fileName, encodeUtf16(TreeviewStorage));
    QList<NodeRecord> records;
    records.reserve(TreeviewStorage.size());
    for (qsizetype i = 0; i < TreeviewStorage.size(); ++i) {
        if (i < storageRecords_.size() && storageRecords_[i].line == TreeviewStorage[i])
            records.append(storageRecords_[i]);
        else
            records.append({TreeviewStorage[i], {}, {}});
    }
    savedRecords_ = std::move(records);
}

void TQespSearchTreeview::LoadFromFile(const QString& fileName) {
    QStringList lines = readTreeFile(fileName);
    // Lines that are what this tree last wrote get their nodes' data back.
    storageRecords_.clear();
    storageRecords_.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i < savedRecords_.size() && savedRecords_[i].line == lines[i])
            storageRecords_.append(savedRecords_[i]);
        else
            storageRecords_.append({lines[i], {}, {}});
    }
    TreeviewStorage = std::move(lines);
    LoadTreeFromStorage(QString());
}

void TQespSearchTreeview::LoadTreeFromStorage(const QString& searchText) {
    const QStringList lines = TreeviewStorage;   // the working copy
    clear();
    setUpdatesEnabled(false);

    const QString needle = asciiLower(searchText);
    FSearchMode = !needle.isEmpty();
    QList<qsizetype> order;
    if (FSearchMode) {
        order = filterLines(lines, needle);
    } else {
        order.reserve(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) order.append(i);
    }

    // Nodes are built detached and handed to the view at once; path[d] is the last node at depth d.
    QList<QTreeWidgetItem*> roots;
    std::vector<QTreeWidgetItem*> path;
    auto finish = [&] {
        addTopLevelItems(roots);
        setUpdatesEnabled(true);
        if (FSearchMode) expandAll();
    };
    try {
        for (qsizetype i : order) {
            const QString& line = lines[i];
            const int level = lineLevel(line);
            const QString text = line.mid(level);
            const int depth = int(path.size()) - 1;   // the reference node's depth; -1 before the first
            QTreeWidgetItem* parent = nullptr;
            if (path.empty()) {
                // The first line is a root whatever its indentation.
            } else if (level <= depth) {
                parent = level == 0 ? nullptr : path[size_t(level - 1)];
                path.resize(size_t(level));
            } else if (level == depth + 1) {
                parent = path.back();
            } else {
                throw TreeViewError(QStringLiteral("Invalid level (%1) for item \"%2\"").arg(level).arg(text));
            }
            auto* node = new QTreeWidgetItem;
            node->setText(0, text);
            if (i < storageRecords_.size() && storageRecords_[i].line == line) {
                const NodeRecord& r = storageRecords_[i];
                if (r.code.isValid()) node->setData(0, gvb::ui::NodeCodeRole, r.code);
                if (r.values.isValid()) node->setData(0, gvb::ui::NodeValuesRole, r.values);
            }
            if (parent)
                parent->addChild(node);
            else
                roots.append(node);
            path.push_back(node);
        }
    } catch (...) {
        finish();
        update();
        throw;
    }
    finish();
}

bool TQespSearchTreeview::IsOnExpandButton(const QTreeWidgetItem* node, const QPoint& pos) const {
    if (!node) return false;
    if (node->childCount() == 0 && node->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator) return false;
    if (!node->parent() && !rootIsDecorated()) return false;
    const QRect rect = visualItemRect(node);   // the first column, after the indentation
    if (!rect.isValid()) return false;
    const int indent = indentation();
    const QRect button = isRightToLeft() ? QRect(rect.right() + 1, rect.top(), indent, rect.height())
                                         : QRect(rect.left() - indent, rect.top(), indent, rect.height());
    return button.contains(pos);
}

void TQespSearchTreeview::leftPress(const QPoint& pos) {
    QTreeWidgetItem* node = itemAt(pos);
    if (!node) return;
    const bool onButton = IsOnExpandButton(node, pos);
    setCurrentItem(node);
    // A handler may rebuild the tree; only a node that still exists is toggled afterwards.
    const QPersistentModelIndex index(indexFromItem(node));
    Q_EMIT OnLeafNodeChecked(this, node);
    if (onButton && index.isValid()) {
        QTreeWidgetItem* still = itemFromIndex(index);
        still->setExpanded(!still->isExpanded());
    }
}

// The left button is handled here alone: no focus change, drag, rubber band, label editing or
// click signal comes from the view's own press processing. Other buttons keep it.
void TQespSearchTreeview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    leftPress(event->position().toPoint());
}

void TQespSearchTreeview::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void TQespSearchTreeview::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

// A double click keeps its usual meaning: the double-click signals and one level of expansion.
// On the expand button it is one more press.
void TQespSearchTreeview::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* node = itemAt(pos);
    if (!node) return;
    if (IsOnExpandButton(node, pos)) {
        leftPress(pos);
        return;
    }
    const QPersistentModelIndex index(indexFromItem(node));
    Q_EMIT doubleClicked(index);
    if (!index.isValid()) return;
    if (!style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, this)) Q_EMIT activated(index);
    if (!index.isValid()) return;
    QTreeWidgetItem* still = itemFromIndex(index);
    if (expandsOnDoubleClick() && still->childCount() > 0) still->setExpanded(!still->isExpanded());
}
