#include "core/ReceiverTree.h"

#include "core/Data.h"
#include "core/base/Scope.h"
#include "core/qespSearchTreeview.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidgetItem>

#include <stdexcept>
#include <vector>

namespace gvb {

namespace {

struct ReceiverTreeRow {
    QString codigo, nombre, padre, estado, hijos;
    int nivel = 0;
};

// Codes compare as the database compares them: case-insensitive, trailing blanks ignored.
QString receiverTreeKey(const QString& code) {
    qsizetype n = code.size();
    while (n > 0 && code[n - 1] == u' ') --n;
    return code.left(n).toUpper();
}

bool receiverTreeActive(const QString& estado) { return estado.trimmed().compare(u"A", Qt::CaseInsensitive) == 0; }

ReceiverTreeRow receiverTreeRowOf(const gvb::Query& q, bool withParent, bool withFlag) {
    ReceiverTreeRow r;
    r.codigo = q.FieldByName(QStringLiteral("codigo_ban")).AsString();
    r.nombre = q.FieldByName(QStringLiteral("nombre_ban")).AsString();
    if (withParent) r.padre = q.FieldByName(QStringLiteral("codigo_pad")).AsString();
    r.nivel = q.FieldByName(QStringLiteral("niv")).AsInteger();
    r.estado = q.FieldByName(QStringLiteral("tado")).AsString();
    if (withFlag) r.hijos = q.FieldByName(QStringLiteral("hijos")).AsString();
    return r;
}

// A failed statement: shown the project's way; with Stop the tree is emptied.
bool receiverTreeFailed(TQespSearchTreeview& tree, const ReceiverTreeOptions& o, const gvb::Outcome& r) {
    if (o.onFailure == ReceiverTreeOptions::OnFailure::Stop) {
        tree.clear();
        tree.TreeviewStorage.clear();
    }
    gvb::showFailure(r);
    return false;
}

class ReceiverTreeDelegate : public QStyledItemDelegate {
public:
    ReceiverTreeDelegate(TQespSearchTreeview* tree, ReceiverNodeLookFn look)
        : QStyledItemDelegate(tree), tree_(tree), look_(std::move(look)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        if ((opt.state & QStyle::State_Selected) && !tree_->hasFocus()) {
            opt.state &= ~QStyle::State_Selected;
            opt.backgroundBrush = QBrush(Qt::red);
            opt.palette.setColor(QPalette::Text, Qt::white);
        }
        if (look_) {
            if (const auto look = look_(index.data(gvb::ui::NodeValuesRole).toMap(), opt.text)) {
                opt.state &= ~QStyle::State_Selected;
                if (look->brush.isValid()) opt.backgroundBrush = QBrush(look->brush);
                if (look->text.isValid()) opt.palette.setColor(QPalette::Text, look->text);
                opt.font.setBold(look->bold);
                if (look->pointSize > 0) opt.font.setPointSize(look->pointSize);
            }
        }
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

private:
    TQespSearchTreeview* tree_;
    ReceiverNodeLookFn look_;
};

}  // namespace

void paintReceiverTree(TQespSearchTreeview& tree, ReceiverNodeLookFn look) {
    tree.setItemDelegate(new ReceiverTreeDelegate(&tree, std::move(look)));
}

bool toggleReceiverTree(TQespSearchTreeview& tree, QPushButton& button, bool expanded) {
    if (expanded) {
        tree.collapseAll();
        button.setText(QStringLiteral("Expandir Arbol"));
    } else {
        tree.expandAll();
        button.setText(QStringLiteral("Contraer Arbol"));
    }
    if (tree.topLevelItemCount() > 0) tree.scrollToItem(tree.topLevelItem(0));
    return !expanded;
}

bool BuildReceiverTree(TfrmData& d, TQespSearchTreeview& tree, const ReceiverTreeOptions& o) {
    if (o.deleteFileFirst && QFile::exists(gvb::ui::ArbolFile())) QFile::remove(gvb::ui::ArbolFile());

    const bool headOffice = d.BDBANCA == u"0001";
    const bool flag = o.childrenFlag();
    const QString hijos = flag ? QStringLiteral(",substring(encargado_ban,1,1) as hijos") : QString();

    // Every statement runs before the tree is touched, so a failure leaves it as it was.
    const gvb::Outcome level =
        d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT b_niv_rec(") + d.Q(d.BDBANCA) + QStringLiteral(") as xx"));
    if (!level) return receiverTreeFailed(tree, o, level);
    const int rootLevel = headOffice ? 1 : level.query()->FieldByName(QStringLiteral("xx")).AsInteger() + 1;

    QString sql = QStringLiteral("SELECT codigo_ban,nombre_ban,codigo_pad,b_niv_rec(codigo_ban) as niv,estado_ban as tado") +
                  hijos + QStringLiteral(" from datos_banca");
    if (!headOffice)
        sql += QStringLiteral(" where EsMiRec(codigo_ban,") + d.Q(d.BDBANCA) + QStringLiteral(")=") + d.Q("SI");
    sql += QStringLiteral(" ORDER by tipo_ban,niv,codigo_ban");
    const gvb::Outcome list = d.select(gvb::Retry::Read, d.Query, sql);
    if (!list) return receiverTreeFailed(tree, o, list);
    std::vector<ReceiverTreeRow> rows;
    rows.reserve(size_t(list.query()->RecordCount()));
    for (gvb::Query& q = *list.query(); !q.Eof(); q.Next()) rows.push_back(receiverTreeRowOf(q, true, flag));

    using Own = ReceiverTreeOptions::OwnNode;
    bool hasOwnRow = false;
    ReceiverTreeRow own;
    if (o.ownNode != Own::None && !headOffice) {
        const gvb::Outcome r = d.select(
            gvb::Retry::Read, d.Query1,
            QStringLiteral("SELECT codigo_ban,nombre_ban,b_niv_rec(codigo_ban) as niv,estado_ban as tado") + hijos +
                QStringLiteral(" from datos_banca where codigo_ban=") + d.Q(d.BDBANCA));
        if (!r) return receiverTreeFailed(tree, o, r);
        if (!r.query()->IsEmpty()) {
            own = receiverTreeRowOf(*r.query(), false, flag);
            hasOwnRow = true;
        }
    }

    // A search in force would keep the tree view's own save from writing: start from the full tree.
    if (tree.SearchMode()) tree.LoadTreeFromStorage(QString());
    tree.setUpdatesEnabled(false);
    tree.clear();

    QHash<QString, QList<QTreeWidgetItem*>> byCode;
    auto textOf = [&](const ReceiverTreeRow& r, bool ownRow) {
        QString status;
        if (!ownRow || o.ownRowStatus)
            status = receiverTreeActive(r.estado) ? (o.paddedStatus ? QStringLiteral("ACTIVO   ") : QStringLiteral("ACTIVO"))
                                                  : QStringLiteral("DESACTIVO");
        QString text = r.codigo + QStringLiteral(" - ") + r.nombre + QStringLiteral("    *") + status +
                       QStringLiteral("  /") + QString::number(r.nivel);
        switch (o.suffix) {
        case ReceiverTreeOptions::Suffix::Parent:
            if (!ownRow) text += QStringLiteral("  +") + r.padre;
            break;
        case ReceiverTreeOptions::Suffix::FlagAndParent:
            text += QStringLiteral(" ,") + r.hijos;
            if (!ownRow) text += QStringLiteral("  ") + r.padre;
            break;
        case ReceiverTreeOptions::Suffix::BlankParent:
            if (!ownRow) text += QStringLiteral("  ") + r.padre;
            break;
        case ReceiverTreeOptions::Suffix::None: break;
        }
        return text;
    };
    auto add = [&](QTreeWidgetItem* parent, const ReceiverTreeRow& r, bool ownRow) {
        QVariantMap values{{QStringLiteral("codigo"), r.codigo},
                           {QStringLiteral("nombre"), r.nombre},
                           {QStringLiteral("estado"), r.estado},
                           {QStringLiteral("nivel"), r.nivel},
                           {QStringLiteral("padre"), ownRow ? QString() : r.padre}};
        if (flag) values.insert(QStringLiteral("hijos"), r.hijos);
        QTreeWidgetItem* node = tree.AddNode(parent, r.codigo, textOf(r, ownRow), values);
        byCode[receiverTreeKey(r.codigo)].append(node);
    };

    if (hasOwnRow) {
        add(nullptr, own, true);
    } else if (headOffice && (o.ownNode == Own::OwnRowElseNinguno || o.ownNode == Own::OwnRowElseTodos ||
                              o.ownNode == Own::OwnRowElseAll)) {
        const QString code = o.ownNode == Own::OwnRowElseNinguno ? QStringLiteral("NINGUNO")
                             : o.ownNode == Own::OwnRowElseTodos ? gvb::scope::kAllListed
                                                                 : gvb::scope::kAllItem;
        byCode[receiverTreeKey(code)].append(tree.AddNode(nullptr, code, code + QStringLiteral(" -")));
    }

    using Filter = ReceiverTreeOptions::Filter;
    for (const ReceiverTreeRow& r : rows) {
        if (o.filter == Filter::Active && !receiverTreeActive(r.estado)) continue;
        if (o.filter == Filter::Inactive && receiverTreeActive(r.estado)) continue;
        if (r.nivel == rootLevel) {
            add(nullptr, r, false);
            continue;
        }
        // Below every node of its parent's code already in the tree (a copy: adding extends the list).
        const QList<QTreeWidgetItem*> parents = byCode.value(receiverTreeKey(r.padre));
        for (QTreeWidgetItem* p : parents) add(p, r, false);
    }
    tree.setUpdatesEnabled(true);
    tree.expandAll();
    if (o.beforeSave) o.beforeSave();

    switch (o.storage) {
    case ReceiverTreeOptions::Storage::StorageList:
        tree.SaveTreeToList();
        tree.SaveStorageToFile(gvb::ui::ArbolFile());
        tree.LoadFromFile(gvb::ui::ArbolFile());
        tree.expandAll();
        break;
    case ReceiverTreeOptions::Storage::ViewSave:
        tree.SaveToFile(gvb::ui::ArbolFile());
        tree.LoadFromFile(gvb::ui::ArbolFile());
        tree.expandAll();
        break;
    case ReceiverTreeOptions::Storage::None: break;
    }
    return true;
}

namespace receiverTree {

ReceiverTreeOptions administrator(Filter filter) {
    ReceiverTreeOptions o;
    o.filter = filter;
    o.storage = ReceiverTreeOptions::Storage::StorageList;
    return o;
}

ReceiverTreeOptions activation() {
    ReceiverTreeOptions o;
    o.paddedStatus = true;
    o.storage = ReceiverTreeOptions::Storage::ViewSave;
    o.deleteFileFirst = true;
    o.onFailure = ReceiverTreeOptions::OnFailure::Stop;
    return o;
}

ReceiverTreeOptions parentPicker() {
    ReceiverTreeOptions o;
    o.ownNode = ReceiverTreeOptions::OwnNode::OwnRowElseNinguno;
    o.suffix = ReceiverTreeOptions::Suffix::None;
    return o;
}

ReceiverTreeOptions deauthorisation() {
    ReceiverTreeOptions o;
    o.ownNode = ReceiverTreeOptions::OwnNode::OwnRow;
    o.suffix = ReceiverTreeOptions::Suffix::FlagAndParent;
    o.storage = ReceiverTreeOptions::Storage::ViewSave;
    return o;
}

ReceiverTreeOptions receiverPicker() { return deauthorisation(); }

ReceiverTreeOptions blockedNumbers() {
    ReceiverTreeOptions o;
    o.ownNode = ReceiverTreeOptions::OwnNode::OwnRowElseTodos;
    o.storage = ReceiverTreeOptions::Storage::ViewSave;
    return o;
}

ReceiverTreeOptions dynamicLimits() {
    ReceiverTreeOptions o;
    o.ownNode = ReceiverTreeOptions::OwnNode::OwnRowElseTodos;
    o.ownRowStatus = false;
    o.suffix = ReceiverTreeOptions::Suffix::BlankParent;
    o.storage = ReceiverTreeOptions::Storage::ViewSave;
    return o;
}

ReceiverTreeOptions salesMonitor() {
    ReceiverTreeOptions o;
    o.ownNode = ReceiverTreeOptions::OwnNode::OwnRowElseAll;
    o.suffix = ReceiverTreeOptions::Suffix::BlankParent;
    o.storage = ReceiverTreeOptions::Storage::ViewSave;
    return o;
}

}  // namespace receiverTree

}  // namespace gvb
