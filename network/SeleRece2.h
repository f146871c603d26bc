#pragma once
// ".:: Listado De Receptores ::.": picks one receiver in the sub-bank tree (the receiver picker
// variant of BuildReceiverTree: children flag and parent, the console's own receiver as the first
// root at a sub-bank console, Arbol.txt saved and reloaded). The caller sets `rojo` ("S": only
// receivers that own agencies directly may be chosen; those that do not are drawn red, and the
// caller's current receiver, `elrece2`, blue) and `elrece2`, and reads `gru2` (code, " - ", name).
// Closed without a choice, or with "Cerrar", `gru2` is the caller's own `elrece2`.
#include "core/ReceiverTree.h"
#include "platform/Form.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;
class TQespSearchTreeview;

class TfrmSeleRece2 : public TForm {
    Q_OBJECT
public:
    explicit TfrmSeleRece2(QWidget* parent = nullptr);
    ~TfrmSeleRece2() override;

    QLineEdit* SearchBox = nullptr;   // "Buscar :"
    TQespSearchTreeview* tv = nullptr;
    QPushButton* Button1 = nullptr;   // "Contraer Arbol" / "Expandir Arbol"
    QLabel* xhijo = nullptr;          // "X" when the chosen receiver owns no agencies directly
    QPushButton* cmdAgregar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;
    // Hidden, set by the caller before every showing ...
    QLabel* rojo = nullptr;
    QLabel* elrece2 = nullptr;
    // ... and read afterwards.
    QLabel* gru2 = nullptr;
    int expan = 1;                    // 1 while the tree is expanded

    void tvLeafNodeChecked(QTreeWidgetItem* node);
    void Button1Click();
    void cmdAgregarClick();
    void cmdCerrarClick();
    // How a node with these values is drawn when it is not drawn the usual way.
    std::optional<gvb::ReceiverNodeLook> nodeLook(const QVariantMap& values) const;

    void reject() override;           // "Cerrar", Escape: the caller's text back

protected:
    void FormShow() override;
    void FormClose() override;
};

extern TfrmSeleRece2* frmSeleRece2;
