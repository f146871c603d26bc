#pragma once
// What the lists of blocked numbers, dynamic limits and group limits and their editors share: the
// lottery combo's codes, the run of one deletion and the receiver argument.
#include <QString>
#include <QStringList>

class TfrmData;

namespace gvb::limits {

// The lottery codes in their catalogue order, upper case. False, after showing the failure, when they
// could not be read.
bool lotteryCodes(TfrmData& d, QStringList& codes);

// The receiver argument of the blocking and limit editors: the lists show the head office's "TODOS",
// which stands for the head bank "0001".
QString receiverArgument(const QString& shown);

// Runs a deletion (a CALL whose values went through Q()) on d.Query, never twice; false, after showing
// the failure, when it did not happen.
bool runDeletion(TfrmData& d, const QString& statement);

}  // namespace gvb::limits
