#pragma once
// ".:: Listado de Receptores ::.": the parent picker of the receiver editor. The editor sets elpapa
// (its parent, xpadre) and traigo (the edited code, "" while a new one is not typed) and shows it. The
// tree is the parent-picker variant: the console's own receiver as an extra root at a sub-bank
// console, "NINGUNO -" (no parent, the first level) at the head office.
//
// A double click on a node checks, in order: a console limited to grandchildren (sicrea '2') cannot
// choose itself; the edited receiver itself does nothing; "NINGUNO" clears the parent (asking first
// when there was one); any other node must not lie below the edited receiver, the new level (the
// chosen one's + 1) must not pass version.max_rec (refused with the parent cleared and the level 'X'),
// and neither may the edited receiver's deepest descendant once moved. A confirmed choice goes into
// the editor's xpadre and xnivel; nothing is stored until the editor saves.
#include "platform/Form.h"

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class TQespSearchTreeview;

class TfrmListadorece : public TForm {
    Q_OBJECT
public:
    explicit TfrmListadorece(QWidget* parent = nullptr);
    ~TfrmListadorece() override;

    TQespSearchTreeview* tv = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QLabel* elpapa = nullptr;           // hidden: the current parent (the editor's xpadre)
    QLabel* traigo = nullptr;           // hidden: the edited receiver's code
    QLabel* trigonivel = nullptr;       // hidden: the console's reference level
    QLabel* neopa = nullptr;            // hidden: the chosen node's text

    void tvDblClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
};

extern TfrmListadorece* frmListadorece;
