#pragma once
// What the lists of blocked numbers, dynamic limits and group limits share: the lottery combo's codes,
// the receiver tree's "Contraer Arbol" / "Expandir Arbol" button and the run of one deletion.
#include <QString>
#include <QStringList>

class QPushButton;
class TfrmData;
class TQespSearchTreeview;

namespace gvb::limits {

// The lottery codes in their catalogue order, upper case. False, after showing the failure, when they
// could not be read.
bool lotteryCodes(TfrmData& d, QStringList& codes);

// Collapses the tree when it is shown expanded, expands it otherwise, names the button after what a
// next press does and scrolls to the first node. Returns whether the tree is now expanded.
bool toggleTree(TQespSearchTreeview& tv, QPushButton& button, bool expanded);

// The receiver argument of the blocking and limit editors: the lists show the head office's "TODOS",
// which stands for the head bank "0001".
QString receiverArgument(const QString& shown);

// Runs a deletion (a CALL whose values went through Q()) on d.Query, never twice; false, after showing
// the failure, when it did not happen.
bool runDeletion(TfrmData& d, const QString& statement);

}  // namespace gvb::limits
