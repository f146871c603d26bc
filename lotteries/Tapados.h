#pragma once
// "...::: Números Tapados y Topes :::...": the blocked numbers of one receiver (or of all, "TODOS",
// at the head office) for one lottery or all. The receiver is chosen in the sub-bank tree: the head
// office's tree starts with "TODOS -", a sub-bank console's with its own row. From here the user
// blocks more numbers ("Agregar" opens TfrmAtapado for the receiver in view), unblocks an entry, a
// lottery or everything of a receiver (the grid's pop-up, each after a question), and watches the
// generated entries (tipo "G...") in the monitor mode, which reloads the list every 30 seconds.
//
// The monitor's reload runs on a query object of its own and does not count as the user's activity:
// a timer never postpones the inactivity lock. An unblocking carries the entry its question named,
// even when a reload changed the grid while the question was open. A new instance is made at every
// opening; Arbol.txt lives while it is open.
#include "platform/Form.h"

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
class TQespSearchTreeview;
namespace gvb {
class Query;
}
namespace gvb::ui {
class Grid;
}

class TfrmTapados : public TForm {
    Q_OBJECT
public:
    explicit TfrmTapados(QWidget* parent = nullptr);
    ~TfrmTapados() override;

    // The list's statement for the receiver in view ("TODOS" or a code) and the lottery ("TODAS" or
    // a code); in the monitor only the generated entries. Values go through quote.
    static QString listStatement(const QString& receiver, const QString& lottery, bool monitor,
                                 const std::function<QString(const QString&)>& quote);

    QLineEdit* SearchBox = nullptr;       // "Buscar :"
    QPushButton* Button1 = nullptr;       // "Contraer Arbol" / "Expandir Arbol"
    TQespSearchTreeview* tv = nullptr;
    QLabel* cLoteriar = nullptr;          // hidden: the receiver in view, a code or "TODOS"
    QLabel* cLoteriar2 = nullptr;         // "Receptor:" code and name
    QComboBox* cLoteria = nullptr;        // "Loteria:": "TODAS" and every lottery code
    QPushButton* cmdMonitorear = nullptr;
    QPushButton* cmdParar = nullptr;
    QLineEdit* Seg = nullptr;             // "Seg.": the monitor's second counter
    gvb::ui::Grid* Lista = nullptr;
    QLabel* cTotal = nullptr;             // "Total de Numeros Tapados:"
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QAction* MenuItem1 = nullptr;         // "Destapar Item"
    QAction* MenuItem2 = nullptr;         // "Destapar Loteria"
    QAction* MenuItem3 = nullptr;         // "Destapar Todo"
    QTimer* Timer1 = nullptr;             // the monitor's reload, 30 s
    QTimer* Timer2 = nullptr;             // the monitor's second counter, 1 s
    int monitor = 0;                      // 1 while monitoring
    int segundos = 0;
    int expan = 1;                        // 1 while the tree is shown expanded

    void Actualizar();
    void tvLeafNodeChecked(QTreeWidgetItem* node);
    void cLoteriaClick();
    void Button1Click();
    void cmdMonitorearClick();
    void cmdPararClick();
    void Timer1Timer();
    void Timer2Timer();
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void cmdAgregarClick();
    void ListaCellDblClick(int row);
    void cmdCerrarClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // The selected row's entry, read when a question is asked.
    struct Entry {
        QString receiver, lottery, number, kind, id;
    };
    bool selectedEntry(Entry& e) const;
    void fill(gvb::Query& q);
    void stopMonitor();

    std::unique_ptr<gvb::Query> monitorQuery_;
};

extern TfrmTapados* frmTapados;
