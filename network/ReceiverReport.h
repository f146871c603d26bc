#pragma once
// What the printed lists of the network share: the receiver they cover, chosen with the sub-bank
// picker, and the issue stamp of their header.
//
// The receiver box starts as "Todos " (every agency) at the head bank, and as the console's own
// code and a blank at a sub-bank console, whose picker lists only its own sub-tree with itself as
// the extra first row; a first print at a sub-bank console therefore covers its own sub-tree.
//
//   void TfrmRPTX::FormShow() {
//       cLoteriar->setText(gvb::rreport::startText(d));  xbr->setText(cLoteriar->text());
//       XSQL = gvb::rreport::pickerSql(d);
//   }
//   void TfrmRPTX::xbrClick() { gvb::rreport::pick(xbr, cLoteriar, XSQL, this); }
//   // the rows: gvb::rreport::allReceivers(cLoteriar->text()) ? all : "... esmiag(CODigo_AGE," + Q(mino(...)) ...
#include <QString>

#include <optional>

class QAbstractButton;
class QLineEdit;
class QWidget;
class TfrmData;

namespace gvb::rreport {

// The receiver text that means every sub-bank (with its trailing blank).
inline const QString kTodos = QStringLiteral("Todos ");

QString startText(const TfrmData& d);
// The sub-bank picker's statement: every sub-bank at the head bank, the console's strict sub-tree
// at a sub-bank console (its own code comes as the extra first row).
QString pickerSql(const TfrmData& d);
// Opens the sub-bank picker from the receiver button, 12 and 30 pixels off the form's corner, with
// "Todos" (head bank) or the console's own code (sub-bank console) as the extra first row.
void pick(QAbstractButton* xbr, QLineEdit* cLoteriar, const QString& sql, QWidget* form);
bool allReceivers(const QString& receiverText);

struct IssueStamp {
    QString time;   // the server's clock ("select curtime() as voy")
    QString date;   // the business date as a short date
};
// Reads the server's time; nullopt (the failure shown) when it could not be read.
std::optional<IssueStamp> issueStamp(TfrmData& d);

}  // namespace gvb::rreport
