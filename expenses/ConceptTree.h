#pragma once
// The expense concept tree as the concept forms and the expense entry show it.
//
// The lookup holds every bank's concepts by id ("SELECT * from gastos_concepto"), for the colour of a
// node and for the fields of a concept being modified. The tree holds the console's bank only: each
// top-level concept (id_pad 0) as a root and every concept below its parent, whatever the order of
// their ids; a concept whose parent is missing or of another bank gets no node. The built tree is
// written to Arbol.txt through the tree view's storage and loaded back, so its search box filters it.
//
// Node text: id, " - ", descripcion. The id is read back from a node text (or from a parent text
// "id -descripcion") as what stands before the first hyphen, less the one character before it.
#include <QColor>
#include <QHash>
#include <QString>

#include <functional>

class TfrmData;
class TQespSearchTreeview;

namespace gvb::expenses {

struct Concept {
    QString id, descripcion, banca, id_pad, tipo;
};
using ConceptLookup = QHash<QString, Concept>;

// Fills lookup from every bank's rows; false (the failure shown, the lookup as it was) when the read fails.
bool loadConcepts(TfrmData& d, ConceptLookup& lookup);

QString conceptIdOf(const QString& nodeText);

// Rebuilds the tree from the rows of the statement (the console's bank); false when the read failed
// (shown; the tree as it was).
bool buildConceptTree(TfrmData& d, TQespSearchTreeview& tree, const QString& statement);

// Draws a final concept red and any other blue, bold, size 9, by the lookup `lookup` gives (nullptr:
// every node blue), each in the shade conceptInk gives for the tree's background.
void paintConceptTree(TQespSearchTreeview& tree, std::function<const ConceptLookup*()> lookup);

// Red (a final concept) or blue (any other) in a shade that reads on `background`: the pure colour
// when it does, else lighter on a dark background and darker on a light one.
QColor conceptInk(bool final, const QColor& background);

}  // namespace gvb::expenses
