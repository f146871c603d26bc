#pragma once
// ".:: Activar / Descativar Receptores ::.": the sub-bank tree with the inactive receivers in yellow
// bold, and a pop-up menu on the selected node: "Solo Receptores" (the receiver alone: activate,
// deactivate or set its maximum debt, chosen in TfrmActiRec) and "Receptores y Agencias" (the
// receiver and the agencies it owns directly, toggled by the receiver's status after a
// confirmation). Each change goes through b_rec_est; the audit row follows only a change that
// happened, and the tree is rebuilt from the database after it.
#include "platform/Form.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class TQespSearchTreeview;

class TfrmActiva_desrece : public TForm {
    Q_OBJECT
public:
    explicit TfrmActiva_desrece(QWidget* parent = nullptr);
    ~TfrmActiva_desrece() override;

    QLineEdit* SearchBox = nullptr;     // "Buscar :"
    TQespSearchTreeview* tv = nullptr;
    QPushButton* boto = nullptr;        // "Expandir"
    QPushButton* cmdCerrar = nullptr;
    QMenu* PopupMenu1 = nullptr;        // the tree's pop-up menu
    QAction* MenuItem1 = nullptr;       // "Solo Receptores"
    QAction* ReceptoresyAgencias1 = nullptr;   // "Receptores y Agencias"
    // Filled by TfrmActiRec: "S" accepted / "N" cancelled, the action's text for the audit, and the
    // second argument of b_rec_est.
    QLabel* marca = nullptr;
    QLabel* xmesa = nullptr;
    QLabel* xz = nullptr;

    void Rellenao();
    void botoClick();
    void MenuItem1Click();
    void ReceptoresyAgencias1Click();
    void cmdCerrarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // Runs b_rec_est; true when the change happened (a failure is shown).
    bool recEst(const QString& code, const QString& value, int agencies);
};

extern TfrmActiva_desrece* frmActiva_desrece;
