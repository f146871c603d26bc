#pragma once
// ".:: Topes Dinamicos ::.": the dynamic limits of one receiver (or of all, "TODOS", at the head
// office) for one lottery or all. The receiver is chosen in the sub-bank tree: the head office's tree
// starts with "TODOS -", a sub-bank console's with its own row. Choosing a node only changes the
// receiver; the list follows at the next lottery change or after "Agregar" (TfrmAtopeDina for the
// receiver chosen). The grid's pop-up deletes a rule, a lottery of a receiver or every rule of a
// receiver, each after a question; a command without a selected row does nothing. Arbol.txt is
// deleted when the form closes.
#include "core/base/Statement.h"
#include "platform/Form.h"

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TQespSearchTreeview;
namespace gvb::ui {
class Grid;
}

class TfrmTopeDina2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmTopeDina2(QWidget* parent = nullptr);
    ~TfrmTopeDina2() override;

    // The list's statement for the receiver ("TODOS" or a code) and the lottery ("TODAS" or a code);
    // values go through quote.
    static QString listStatement(const QString& receiver, const QString& lottery,
                                 const std::function<QString(const QString&)>& quote);

    QLineEdit* SearchBox = nullptr;       // "Buscar :"
    QPushButton* Button1 = nullptr;       // "Contraer Arbol" / "Expandir Arbol"
    TQespSearchTreeview* tv = nullptr;
    QLabel* cLoteriar = nullptr;          // hidden: the receiver chosen, a code or "TODOS"
    QLabel* cLoteriar2 = nullptr;         // "Receptor:" the chosen node's text up to its '*'
    QComboBox* cLoteria = nullptr;        // "Loteria:": "TODAS" and every lottery code
    gvb::ui::Grid* Lista = nullptr;
    QLabel* totalFilas = nullptr;   // "Total de Topes:"
    QPushButton* cmdAgregar = nullptr;
    QPushButton* BitBtn1 = nullptr;       // "Cerrar"
    QAction* MenuItem1 = nullptr;         // "Borrar Item"
    QAction* MenuItem2 = nullptr;         // "Borrar Loteria"
    QAction* MenuItem3 = nullptr;         // "Borrar Todo"
    bool expan = true;                    // the tree is shown expanded

    void Actualizar();
    void tvLeafNodeChecked(QTreeWidgetItem* node);
    void cLoteriaChange();
    void Button1Click();
    void cmdAgregarClick();
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void BitBtn1Click();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // The selected row's rule, read when a question is asked.
    struct Rule {
        QString receiver, lottery, minutes, kind, id;
    };
    bool selectedRule(Rule& r) const;
    // Asks "Esta seguro de Borrar " and the question, then deletes through b_top_dina_bor(args); refreshes
    // the list after it happened (a failure is shown).
    void erase(const QString& question, const gvb::SqlArgs& args);

    bool changed_ = false;   // the combo's index changed since the last choice
};

extern TfrmTopeDina2* frmTopeDina2;
