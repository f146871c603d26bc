#pragma once
// ".:: Agencias con Tope de Grupos ::.": the members of one limit group. A member is an agency whose
// groups text names the group (b_cualgrupo), the one membership every group has. The list shows the
// chosen receiver's direct agencies ("Todos ": every agency), removes the ticked ones with
// b_tope_grupo_age and adds through TfrmAgetopegru1.
#include "platform/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QAction;
namespace gvb::ui {
class Grid;
}

class TfrmAgetopegru : public TForm {
    Q_OBJECT
public:
    explicit TfrmAgetopegru(QWidget* parent = nullptr);
    ~TfrmAgetopegru() override;

    QComboBox* cGrupo = nullptr;       // "code DESCRIPTION * BANK", upper-cased; no item for all groups
    QPushButton* xbr = nullptr;        // "Receptor:": the chosen receiver
    QLineEdit* cLoteriar = nullptr;    // hidden: the receiver as "code name", or "Todos "
    QString XSQL;                      // the receiver picker's statement
    // Columns by name: rec "Receptor", codigo "Cod_Agencia", nombre "Nombre", marca (untitled tick).
    gvb::ui::Grid* Lista = nullptr;
    QCheckBox* Ipt = nullptr;          // "Todos": ticks or clears every row
    QLabel* totalFilas = nullptr;      // the number of rows listed
    QAction* BorrarItem = nullptr;     // the list's pop-up: "Borrar Item", "Borrar Todos" (no action)
    QAction* BorrarTodos = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();
    void xbrClick();
    void IptClick();
    void cmdAgregarClick();
    void cmdEliminarClick();

    // The codes of the ticked rows, each followed by "$", as listed.
    QString tickedCodes() const;

protected:
    void FormShow() override;
};

extern TfrmAgetopegru* frmAgetopegru;

namespace gvb::limits {
// What a sub-bank picker of these forms offers as its extra first row: "Todos" at the head office,
// the console's own code at a sub-bank console.
QString receiverExtraRow(const TfrmData& d);
// Runs b_tope_grupo_age for the group and the "$"-joined codes and shows its answer: '0' as "No se
// ejecuto ninguna Operacion", a longer text as it stands, a failure as failures are shown. True when
// the call ran.
bool changeMembers(TfrmData& d, const QString& group, const QString& codes, const QString& operation);
}  // namespace gvb::limits
