#pragma once
// The bank choice of the account and vendor editors: a combo of "id name" items, one per row of
// banco in id order, on which a stored bank is found by its id (never by its place in the list, so
// gaps in the ids do not shift the choice).
class QComboBox;
class QString;
class TfrmData;

namespace gvb::banks {

// Empties the combo and lists the banks ("SELECT * FROM banco order by id" on Query1). On a failure
// the failure is shown, the combo stays empty and the answer is false.
bool fill(TfrmData& d, QComboBox& combo);
// Selects the item of that bank id; no item is selected when no bank has it (or it is no number).
void select(QComboBox& combo, const QString& id);
// The id of the selected bank; empty when none is selected.
QString chosenId(const QComboBox& combo);

}  // namespace gvb::banks
