#pragma once
// ".:: Cargar las Agencias a los Grupos ::.": adds ticked agencies to the limit group the list hands
// over in grupo. It offers every agency of the chosen receiver's whole sub-tree, members or not;
// "Aceptar" sends the ticked ones (a one-character code with a "0" in front) and always closes.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class CheckList;
}

class TfrmAgetopegru1 : public TForm {
    Q_OBJECT
public:
    explicit TfrmAgetopegru1(QWidget* parent = nullptr);
    ~TfrmAgetopegru1() override;

    QLabel* grupo = nullptr;             // the group's item text, set by the list
    QPushButton* xbr = nullptr;          // "Receptor:"
    QLineEdit* cLoteriar = nullptr;      // hidden: "code name", or "Todos "
    QString XSQL;
    gvb::ui::CheckList* listado = nullptr;   // "code  NAME * BANK" per agency
    QPushButton* cmdAgregar = nullptr;   // "Aceptar"
    QPushButton* cmdCancelar = nullptr;

    void Rellenar();
    void xbrClick();
    void cmdAgregarClick();
    // The agency code of a line of listado (the text before its first blank).
    static QString codeOf(const QString& line);

protected:
    void FormShow() override;
};

extern TfrmAgetopegru1* frmAgetopegru1;
