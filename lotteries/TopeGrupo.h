#pragma once
// ".:: Topes De Grupo ::.": the limits of the limit groups (grupo_tope) for one group or all
// ("TODOS") and one lottery or all ("TODAS"). The group combo offers every group at the head office
// and the console's own groups at a sub-bank console, whose "TODOS" lists only the rows of those
// groups. "Agregar" opens TfrmAtopeGrupo for the chosen group (never for "TODOS"); "Eliminar" and the
// pop-up's "Borrar Item" delete the selected row's lottery of its group, "Borrar Todos" every lottery
// of the selected row's group, each after a question and through b_tope_grupo_mod. A command without
// a selected row does nothing; "Proceso Terminado" follows only a call that succeeded.
#include "platform/Form.h"

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmTopeGrupo : public TForm {
    Q_OBJECT
public:
    explicit TfrmTopeGrupo(QWidget* parent = nullptr);
    ~TfrmTopeGrupo() override;

    // The list's statement for the group ("TODOS" or a code) and the lottery ("TODAS" or a code).
    // ownGroups, when not empty, is the statement of the groups a sub-bank console may see (one
    // column, grupo): "TODOS" then lists only their rows. Values go through quote.
    static QString listStatement(const QString& group, const QString& lottery, const QString& ownGroups,
                                 const std::function<QString(const QString&)>& quote);

    QComboBox* cGrupo = nullptr;          // "Grupo :": "TODOS", then "GRUPO DESCRIPCION * BANCA"
    QComboBox* cLoteria = nullptr;        // "Loteria:": "TODAS" and every lottery code
    gvb::ui::Grid* Lista = nullptr;
    QLabel* totalFilas = nullptr;   // "Total de Topes:"
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QAction* MenuItem1 = nullptr;         // "Borrar Item"
    QAction* listatodo = nullptr;         // "Borrar Todos"

    // The group code of the chosen item ("TODOS" for the first).
    QString groupCode() const;
    void Rellenar();
    void cmdAgregarClick();
    void cmdEliminarClick();
    void listatodoClick();

protected:
    void FormShow() override;

private:
    // Asks "Esta seguro de eliminar: " with the question and the group, then runs b_tope_grupo_mod to
    // delete (lottery, or "TT" for the whole group); true when it happened.
    bool erase(const QString& question, const QString& group, const QString& lottery);
};

extern TfrmTopeGrupo* frmTopeGrupo;
