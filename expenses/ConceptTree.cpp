#include "expenses/ConceptTree.h"

#include "core/Data.h"
#include "core/ReceiverTree.h"
#include "core/qespSearchTreeview.h"
#include "platform/Grid.h"

#include <QPalette>
#include <QSet>

#include <algorithm>

#include <vector>

namespace gvb::expenses {

bool loadConcepts(TfrmData& d, ConceptLookup& lookup) {
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT * from gastos_concepto"));
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    ConceptLookup read;
    for (gvb::Query& q = *r.query(); !q.Eof(); q.Next()) {
        Concept c{q.FieldByName(QStringLiteral("id")).AsString(), q.FieldByName(QStringLiteral("descripcion")).AsString(),
                  q.FieldByName(QStringLiteral("banca")).AsString(), q.FieldByName(QStringLiteral("id_pad")).AsString(),
                  q.FieldByName(QStringLiteral("tipo")).AsString()};
        read.insert(c.id, c);
    }
    d.Query->Close();
    lookup = std::move(read);
    return true;
}

QString conceptIdOf(const QString& nodeText) {
    const qsizetype hyphen = nodeText.indexOf(QLatin1Char('-'));
    if (hyphen < 0) return {};
    return nodeText.left(qMax<qsizetype>(0, hyphen - 1));
}

bool buildConceptTree(TfrmData& d, TQespSearchTreeview& tree, const QString& statement) {
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    std::vector<Concept> rows;
    QHash<QString, std::vector<size_t>> children;   // parent id -> rows, in the statement's order
    for (gvb::Query& q = *r.query(); !q.Eof(); q.Next()) {
        rows.push_back({q.FieldByName(QStringLiteral("id")).AsString(), q.FieldByName(QStringLiteral("descripcion")).AsString(),
                        q.FieldByName(QStringLiteral("banca")).AsString(), q.FieldByName(QStringLiteral("id_pad")).AsString(),
                        q.FieldByName(QStringLiteral("tipo")).AsString()});
        children[rows.back().id_pad].push_back(rows.size() - 1);
    }
    d.Query->Close();

    if (tree.SearchMode()) tree.LoadTreeFromStorage(QString());
    tree.setUpdatesEnabled(false);
    tree.clear();
    // Each parent before its children, whatever their ids; a node is added once, so stored damage
    // (a cycle) cannot loop.
    QSet<QString> added;
    std::function<void(QTreeWidgetItem*, const QString&)> addBelow = [&](QTreeWidgetItem* parent, const QString& id) {
        for (size_t i : children.value(id)) {
            const Concept& c = rows[i];
            if (added.contains(c.id)) continue;
            added.insert(c.id);
            QTreeWidgetItem* node = tree.AddNode(parent, c.id, c.id + QStringLiteral(" - ") + c.descripcion);
            addBelow(node, c.id);
        }
    };
    addBelow(nullptr, QStringLiteral("0"));
    tree.setUpdatesEnabled(true);
    tree.expandAll();
    tree.SaveTreeToList();
    tree.SaveStorageToFile(gvb::ui::ArbolFile());
    tree.clear();
    tree.LoadFromFile(gvb::ui::ArbolFile());
    tree.expandAll();
    return true;
}

QColor conceptInk(bool final, const QColor& background) {
    QColor ink = final ? QColor(Qt::red) : QColor(Qt::blue);
    // The same hue, lighter on a dark background and darker on a light one, until it reads.
    const bool dark = background.lightnessF() < 0.5;
    for (int step = 0; step < 20 && gvb::ui::contrastRatio(ink, background) < gvb::ui::kReadableContrast; ++step) {
        float h = 0, sat = 0, light = 0;
        ink.getHslF(&h, &sat, &light);
        const QColor next = QColor::fromHslF(h, sat, dark ? std::min(1.0f, light + 0.05f) : std::max(0.0f, light - 0.05f));
        ink = QColor(next.red(), next.green(), next.blue());   // a plain RGB colour, as drawn
    }
    return ink;
}

void paintConceptTree(TQespSearchTreeview& tree, std::function<const ConceptLookup*()> lookup) {
    gvb::paintReceiverTree(tree, [&tree, lookup = std::move(lookup)](const QVariantMap&, const QString& text) {
        const ConceptLookup* l = lookup ? lookup() : nullptr;
        const bool final = l && l->value(conceptIdOf(text)).tipo == u"1";
        return std::optional<gvb::ReceiverNodeLook>(
            gvb::ReceiverNodeLook{QColor(), conceptInk(final, tree.palette().color(QPalette::Base)), true, 9});
    });
}

}  // namespace gvb::expenses
