#pragma once
// What the lists of blocked numbers, dynamic limits and group limits and their editors share: the
// receiver tree beside the list, the lottery choice, the confirmed deletion and the receiver argument.
#include "core/base/Statement.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TForm;
class TfrmData;
class TQespSearchTreeview;

namespace gvb::limits {

// The lottery codes in their catalogue order, upper case. False, after showing the failure, when they
// could not be read.
bool lotteryCodes(TfrmData& d, QStringList& codes);

// The lottery choice of the lists: "TODAS" (gvb::scope::kAllLotteriesListed), chosen, then every code,
// without a change signal. False, after showing the failure, when the codes could not be read ("TODAS"
// is there all the same).
bool fillLotteryChoice(TfrmData& d, QComboBox& combo);

// A group of gvb::scope::groupChoices as the limit forms offer it: "GRUPO DESCRIPCION * BANCA".
QString groupChoiceText(Query& q);

// The receiver tree on a list's left: "Buscar :" with SearchBox, Button1 "Contraer Arbol", and the tree
// tv below, painted as the receiver trees are.
struct ReceiverPane {
    QLineEdit* SearchBox = nullptr;
    QPushButton* Button1 = nullptr;
    TQespSearchTreeview* tv = nullptr;
    QVBoxLayout* layout = nullptr;
};
ReceiverPane receiverPane(TForm* form);

// ---- the blocking and limit editors --------------------------------------------------------------
// The hidden receiver box receptor (six characters, set by the list before every showing).
QLineEdit* receiverBox(TForm* form);
// "Filtrado:" and the choice of lotteries.
QHBoxLayout* filterRow(TForm* form, QComboBox* choice);
// "Disponible por :", the percent box cMonto (named so here, at most `length` characters; 0 for an
// amount box, whose rule bounds what it holds), "%".
QHBoxLayout* percentRow(TForm* form, QLineEdit* cMonto, int length);
// "Aplica Para:" with the radios receptores "Receptores" and agencias "Agencias" (GroupBox2).
QGroupBox* appliesTo(TForm* form, QRadioButton*& receptores, QRadioButton*& agencias);

// The receiver argument of the blocking and limit editors: the lists show the head office's "TODOS",
// which stands for the head bank "0001".
QString receiverArgument(const QString& shown);

// A deletion the user confirms: the question under "Información", then CALL procedure(args) on
// d.Query, never twice. False when the user said no, or after showing the failure.
bool confirmedDeletion(TfrmData& d, const QString& question, const QString& procedure, const SqlArgs& args);

}  // namespace gvb::limits
