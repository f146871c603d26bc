#pragma once
// ".:: ARBOL ::.": where a sub-bank or an agency stands in the bank's hierarchy, the chain of
// sub-banks it belongs to as a tree from the first level down (code, name and level on each node).
// Read-only. The opener sets `traigo` (the row's code) and shows the single instance modally:
//
//   auto& a = gvb::ui::single<TfrmArbol>();          // or gvb::forms::form("TfrmArbol") and
//   a.traigo->setText(code);                         // gvb::forms::setField(f, "traigo", code)
//   a.ShowModal();
#include "platform/Form.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class TfrmArbol : public TForm {
    Q_OBJECT
public:
    explicit TfrmArbol(QWidget* parent = nullptr);
    ~TfrmArbol() override;

    QLabel* traigo = nullptr;   // input: the code whose place is shown
    QLabel* Label2 = nullptr;   // its name
    QTreeWidget* tv = nullptr;

    // The code a node stands for (kept on the node, never cut out of its text).
    static QString NodeCode(const QTreeWidgetItem* node);

protected:
    void FormShow() override;
};
extern TfrmArbol* frmArbol;
