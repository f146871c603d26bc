#pragma once
// ".:: Niveles de Usuarios Moviles ::.": the rights of one mobile-device user over the mobile
// application's menu (b_cel_menu), as a tree of three-state check boxes. The caller puts the user's
// rights string in `nivea` (one character '0'/'1' per entry, at the entry's idAcceso + 1), shows the
// form modally and reads `nivea` back:
//   "Aceptar" writes every entry of the tree into the string, completed with '0' to 120 characters:
//            '1' for a checked or partial entry, '0' for an unchecked one; positions of entries that
//            are not in the tree keep their character.
//   "Cerrar" leaves `nivea` as it was.
// On opening, a granted entry shows checked, and a granted top-level entry partial until a click in
// its subtree recomputes it from its children. An entry whose parent's id sorts after its own is not
// shown (the menu is read in id order and children are hung under entries already placed).
#include "platform/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmDM_usua4 : public TForm {
    Q_OBJECT
public:
    explicit TfrmDM_usua4(QWidget* parent = nullptr);
    ~TfrmDM_usua4() override;

    // The rights string of mobile users.
    static constexpr int kRightsLength = 120;
    // Item data of every node of `tv`: the entry's id and its idAcceso.
    static constexpr int IdRole = Qt::UserRole + 1;
    static constexpr int AccessRole = Qt::UserRole + 2;

    QTreeWidget* tv = nullptr;          // one node per menu entry, with partial check boxes
    QLabel* nivea = nullptr;            // hidden: the rights string in and out
    QLabel* nivos = nullptr;            // hidden: takes `nivea` on "Cerrar"
    QPlainTextEdit* Memo1 = nullptr;    // hidden: a line per click on a box
    QPushButton* cmdAgregar = nullptr;  // "Aceptar"
    QPushButton* cmdCerrar = nullptr;   // "Cerrar"

    void cmdAgregarClick();
    void cmdCerrarClick();
    // The click callback: "<entry> new check state: <unchecked|checked|partial>" into Memo1.
    void tvChecked(QTreeWidgetItem* node);

protected:
    void FormShow() override;
};

extern TfrmDM_usua4* frmDM_usua4;
