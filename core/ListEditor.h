#pragma once
// A list with its editor, declared. The list form (gvb::kit::ListForm) is a grid of named columns
// and the row of buttons "Agregar", "Modificar", "Eliminar", "Cerrar" (cmdAgregar ... cmdCerrar); a
// double click on a row is "Modificar". What it does is written once here:
//   - Rellenar(): the list's statement, its rows into the grid by column name (gvb::fillGrid); a
//     failed statement empties the list and is shown.
//   - cmdAgregarClick() / cmdModificarClick(): the form prepares its editor for a new row or for the
//     selected one and shows it; the list is read again afterwards.
//   - cmdEliminarClick(): the form says what deleting the selected row means (a question, the call,
//     the audit text); the kit asks, calls, shows a refusal or a lost connection and stops there,
//     audits only after the server did it, and reads the list again.
// Without a selected row "Modificar" and "Eliminar" do nothing, or show the form's noRow message.
//
//   class TfrmBancos : public gvb::kit::ListForm {
//       TfrmBancos(QWidget* parent) : ListForm(parent, {"frmBancos", ".:: Cuentas Bancarias ::.", "Lista",
//                                                       {{"nombre_ban", "Banco", ColumnKind::Text, 150}, ...}}) {}
//       gvb::Outcome read(TfrmData& d) override { return d.select(gvb::Retry::Read, d.Query1, kList); }
//       void openNew() override { ...prepare TfrmBanco_agre...; e.ShowModal(); }
//       void openRow(int row) override { ...; e.ShowModal(); }
//       std::optional<Deletion> deletion(int row) override { return Deletion{question, call, audit}; }
//   };
//
// The editor (gvb::kit::EditorForm) is a dialog built from a table of fields: one labelled control
// per field, named as the field (a line edit for text, code and amount cut to the field's length, a
// date box, a combo box of the field's choices, a label for a shown value), and "Aceptar" / "Cancelar". "Aceptar" checks the
// required fields first (the first empty one is named in a message and nothing is sent), then runs
// the form's save(): a refusal or a lost connection is shown and the editor stays open; after a save
// the audit text, when the form gives one, is recorded and the editor closes with mrOk.
#include "core/Data.h"
#include "platform/Form.h"
#include "platform/Grid.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace gvb::kit {

// ---- the list ----------------------------------------------------------------------------------
struct ListSpec {
    QString name;                               // the form's objectName: "frmBancos"
    QString caption;
    QString grid = QStringLiteral("Lista");     // the grid's objectName
    std::vector<ui::GridColumn> columns;
    bool modify = true;                         // a "Modificar" button (and the double click)
    QString noRow;                              // shown when "Modificar"/"Eliminar" find no row; empty: silent
    QSize size = QSize(760, 440);
    bool noRowOnModify = true;                  // false: "Modificar" without a row is silent all the same
};

class ListForm : public TForm {
    Q_OBJECT
public:
    ui::Grid* Lista = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdModificar = nullptr;   // nullptr when the list has no "Modificar"
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void Rellenar();
    void cmdAgregarClick();
    void cmdModificarClick();   // also a double click on a row
    void cmdEliminarClick();

    // What deleting a row means. An empty question asks nothing; an empty audit records nothing.
    struct Deletion {
        QString question;                             // asked under "Información", "Sí" by default
        std::function<Outcome(TfrmData&)> call;       // the server's deletion
        QString audit;                                // recorded once the call succeeded
    };

protected:
    ListForm(QWidget* parent, const ListSpec& spec);
    virtual Outcome read(TfrmData& d) = 0;        // the list's statement
    virtual void fillRow(Query& q, int row);      // what is not a plain field of the row
    virtual void afterFill() {}                   // a sort, a selection
    virtual void openNew() = 0;                   // prepares the editor for a new row and shows it
    virtual void openRow(int row);                // the same for the selected row
    // The deletion of the selected row; std::nullopt when the user gave it up (in a dialog of the form's own).
    virtual std::optional<Deletion> deletion(int row) = 0;

    void FormShow() override;
    QVBoxLayout* outer() const { return outer_; }

private:
    int selected(bool tell);   // the selected row, or -1 (after the noRow message when told)
    QString noRow_;
    bool noRowOnModify_ = true;
    QVBoxLayout* outer_ = nullptr;
};

// ---- the editor --------------------------------------------------------------------------------
enum class FieldKind {
    Text,     // any text
    Code,     // a key the user types (a group's, a zone's code)
    Amount,   // an amount typed as text, aligned right
    Date,
    Choice,   // one of the field's choices
    Shown,    // a label showing what the form sets (the bank it works for); never typed
};

struct Field {
    QString name;                  // the control's objectName
    QString caption;               // its label; for a required field the message names it
    FieldKind kind = FieldKind::Text;
    int length = 0;                // text, code, amount: at most this many characters (0: any)
    bool required = false;
    QStringList choices = {};      // Choice: the items in order
};

struct EditorSpec {
    QString name;
    QString caption;
    std::vector<Field> fields;
    QSize size = QSize(420, 180);
};

class EditorForm : public TForm {
    Q_OBJECT
public:
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdAceptarClick();

protected:
    EditorForm(QWidget* parent, const EditorSpec& spec);

    // The declared controls by name (std::logic_error for a name the table does not hold or a kind
    // that is no such control).
    QLineEdit* line(const QString& name) const;
    QComboBox* choice(const QString& name) const;
    QDateEdit* date(const QString& name) const;
    QLabel* shown(const QString& name) const;
    // The grid of labels and controls, for a row the table does not declare (a label that shows).
    QGridLayout* fieldGrid() const { return grid_; }

    // Sends what was typed. Its failure is shown by the kit and keeps the editor open.
    virtual Outcome save(TfrmData& d) = 0;
    // The audit text of a save that happened; empty: nothing is recorded.
    virtual QString auditText() const { return {}; }

private:
    std::vector<Field> fields_;
    std::vector<QWidget*> controls_;
    QGridLayout* grid_ = nullptr;
    QWidget* control(const QString& name) const;
};

// A refusal the program makes itself, for a routine that answers its refusal as a value (an AddX
// function that returns "1" or the reason): showFailure shows it as the server's own refusals.
Outcome refusal(const QString& text);

}  // namespace gvb::kit
