#pragma once
// What the printed lists of the network share beside gvb::scope: the receiver they cover, chosen
// with the sub-bank picker, and the issue stamp of their header.
//
// The receiver box starts as gvb::scope::receiverStart(d, kAllReceivers): "Todos " (every agency)
// at the head bank, the console's own code and a blank at a sub-bank console, whose picker lists
// its sub-tree below it with its own code as the extra first row. A first print at a sub-bank
// console therefore covers its own sub-tree.
//
//   void TfrmRPTX::FormShow() {
//       cLoteriar->setText(gvb::scope::receiverStart(d, gvb::scope::kAllReceivers));
//       xbr->setText(cLoteriar->text());
//       XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
//   }
//   void TfrmRPTX::xbrClick() { gvb::rreport::pick(data(), xbr, cLoteriar, XSQL, this); }
#include <QString>

#include <optional>

class QAbstractButton;
class QLineEdit;
class QWidget;
class TfrmData;

namespace gvb::rreport {

// Opens the sub-bank picker from the receiver button, 12 and 30 pixels off the form's corner, with
// "Todos" (head bank) or the console's own code (sub-bank console) as the extra first row.
void pick(const TfrmData& d, QAbstractButton* xbr, QLineEdit* cLoteriar, const QString& sql, QWidget* form);

// The code of the receiver the box shows ("code name"), or "" when it shows every receiver ("Todos ").
QString chosenReceiver(const QString& shown);

struct IssueStamp {
    QString time;   // the server's clock ("select curtime() as voy")
    QString date;   // the business date as a short date
};
// Reads the server's time; nullopt (the failure shown) when it could not be read.
std::optional<IssueStamp> issueStamp(TfrmData& d);

}  // namespace gvb::rreport
