#pragma once
// What a console may see of the network: the statements of the pickers and lists whose rows depend
// on whether the console is the head office or a sub-bank (Tipo "R"), written once. The head office
// sees every row; a sub-bank console sees its own sub-tree, through the server's functions
//   esmirec(code, bank)    'SI' when the sub-bank lies strictly below bank (bank itself is 'NO')
//   esmiag(agency, bank)   'SI' when the agency belongs to bank or to a sub-bank below it
// so the console's own code appears only where a statement adds it ("codigo_ban=" own code "or ...").
// Every value goes in through d.Q(); a form appends only its own fixed text (an ORDER BY).
//
//   XSQL  = gvb::scope::receiverPicker(d);                 // sub-bank picker, own code included
//   XSQL1 = gvb::scope::agenciesOfReceiver(d, cLoteriar->text(), gvb::scope::kAllReceivers);
//   cLoteriar->setText(gvb::scope::receiverStart(d, gvb::scope::kAllReceivers));
#include <QString>

class TfrmData;

namespace gvb::scope {

// Texts that stand for "all" in the forms' hidden boxes. Each form compares with its own one, as
// exact text (the trailing blank included).
inline const QString kAllReceivers = QStringLiteral("Todos ");        // report, limit and collector forms
inline const QString kAllReceiversUpper = QStringLiteral("TODOS ");   // message forms
inline const QString kAllAgencies = QStringLiteral("TODAS ");         // agency choice of the same forms
inline const QString kAllAgenciesTitle = QStringLiteral("Todas ");    // agency choice of the sales reports
inline const QString kAllLotteries = QStringLiteral("TT");            // set argument: every lottery
inline const QString kAllItem = QStringLiteral("Todos");              // a choice's first item: every one
inline const QString kAllItemF = QStringLiteral("Todas");             // the same for agencies, lotteries
inline const QString kAllListed = QStringLiteral("TODOS");            // lists' receiver or group choice: every one
inline const QString kAllLotteriesListed = QStringLiteral("TODAS");   // lists' lottery choice: every lottery
inline const QString kHeadOfficeCode = QStringLiteral("0001");

bool isSubBankConsole(const TfrmData& d);   // Tipo is "R"
bool isHeadOffice(const TfrmData& d);       // BDBANCA is "0001"

// A receiver choice's text at the start: the "all" text at the head office, the console's own code
// and one blank at a sub-bank console.
QString receiverStart(const TfrmData& d, const QString& allText);
// True when a receiver choice's text means every sub-bank (empty, or exactly allText).
bool meansAll(const QString& choice, const QString& allText);

// ---- sub-bank picker (codigo_ban, nombre_ban) ---------------------------------------------------
enum class Own {
    Included,    // the console's own code is a row of the list
    ExtraRow,    // only the sub-tree below; the caller offers its own code as the picker's extra row
};
// Head office: every sub-bank. Sub-bank console: its sub-tree.
QString receiverPicker(const TfrmData& d, Own own = Own::Included);
// The active sub-banks (estado_ban 'A'): head office, all of them; sub-bank console, its sub-tree
// below it (the caller offers its own code as the first item).
QString activeReceivers(const TfrmData& d);

// The sub-banks a console may choose in a drop-down of its own movements: every row at the head
// office, only the console's own row at a sub-bank console. Ordered by code.
QString consoleReceivers(const TfrmData& d);

// ---- agency picker (codigo_age, nombre_age, codigo_ban) -----------------------------------------
// Head office: every agency. Sub-bank console: every agency of its sub-tree.
QString agencyPicker(const TfrmData& d);
// The agencies of a receiver choice (text "code name" as the sub-bank picker answers, or allText for
// all): the chosen receiver's direct agencies; for all, every agency at the head office and the
// console's own direct agencies at a sub-bank console.
QString agenciesOfReceiver(const TfrmData& d, const QString& choice, const QString& allText);
// The agencies of a sub-bank's whole sub-tree (its own and those of every sub-bank below it), as a
// re-settlement of that sub-bank reaches them; "all" is every agency at the head office and the
// console's own sub-tree on a sub-bank console. The choice is a code, or a code, a blank and more.
// Ordered by code.
QString agenciesOfSubTree(const TfrmData& d, const QString& choice, const QString& allText);

// ---- agency list ---------------------------------------------------------------------------------
// status: "A", "D" or "S" filters on estado_age; "" lists every state. Head office: every agency;
// sub-bank console: the agencies of its sub-tree (print: its direct agencies only).
QString agencyList(const TfrmData& d, const QString& status);              // list columns and averages
QString agencyListAllColumns(const TfrmData& d, const QString& status);    // every column
// The search of the three boxes (receiver, agency code, name; each matched from its start, typed
// text literally); empty boxes add nothing.
QString agencySearch(const TfrmData& d, const QString& status, const QString& receiver, const QString& code,
                     const QString& name);
QString agencySearchAllColumns(const TfrmData& d, const QString& status, const QString& receiver,
                               const QString& code, const QString& name);
QString agencyPrint(const TfrmData& d, const QString& status);
// The owners an agency may have (receivers that may own agencies directly): every one at the head
// office; the sub-tree and the console's own code at a sub-bank console.
QString agencyOwners(const TfrmData& d);

// ---- groups ----------------------------------------------------------------------------------------
// The console's own groups with their collection flag (`cobra`), on every console.
QString groupList(const TfrmData& d);
// The groups offered in a choice: every group at the head office, the console's own at a sub-bank.
enum class GroupColumns { All, Code };   // "*" or only `grupo`
QString groupChoices(const TfrmData& d, GroupColumns columns = GroupColumns::All);

// ---- collectors ------------------------------------------------------------------------------------
// The collectors offered in a choice (codigo_cob, nombres_cob): every one at the head office; at a
// sub-bank console those of its own bank and of the sub-banks below it.
QString collectorChoices(const TfrmData& d);
// The collectors' list (every column of cobrador_banca): those of the console's own bank; with all,
// every collector at the head office, and at a sub-bank console those of its bank and its sub-tree.
QString collectorList(const TfrmData& d, bool all);

}  // namespace gvb::scope
