#pragma once
// The parameters of the other systems per agency (porcentaje_sistemas_age) and per sub-bank
// (porcentaje_sistemas_rec): five forms written once with the kind that tells them apart, and their
// twins in othersys/Porsisage.h and othersys/Porsisrece.h, which only name the kind and the forms of
// the same kind they open.
//
//   the list     one system's rows for the chosen sub-bank's tree; "Procesar" reads it, the filters
//                hide rows by one column, "Agregar", "Copiar De..", "Modificar" and "Eliminar". In a
//                system of a bank above the console's, the rows are shown as that bank's: the writing
//                buttons are off and a note names the bank (the server refuses such writes too)
//   the add      one set of formulas and percentages for every checked candidate: one alternate-code
//                dialog per checked entry, in list order
//   the dialog   the alternate code of one code (its stored one shown), then the add or the copy
//   the modify   one row's values as the list handed them over
//   the copy     one origin's values to every checked destination, each through the dialog
//
// Every write is one call of the kind's writer (por_sistemas_age / _rec, or the _copia twin), read as
// "baca": "1" done, "0" nothing done, a longer text the server's message for the user. Each checked
// entry is its own call: a refusal or a failure for one undoes none of the others.
#include "core/ListEditor.h"
#include "othersys/SystemChoice.h"
#include "platform/Form.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::ui {
class CheckList;
}
namespace gvb::rep {
class ReceiverChoice;
}

namespace gvb::othersys {

// Who holds the parameters: an agency, or a sub-bank.
enum class Holder { Agency, SubBank };

struct ParamKind {
    Holder holder;
    QString table;          // porcentaje_sistemas_age / _rec
    QString writer;         // por_sistemas_age / _rec: modes 'A', 'M', 'E'
    QString copier;         // por_sistemas_age_copia / _rec_copia: mode 'C'
    QString listCaption, addCaption, dialogCaption, modifyCaption, copyCaption;
    QString deletionOf;     // the question's second line: " De la Agencia : " / " De El Receptor : "
    QString dialogLabel;    // "Codigo Agencia: " / "Codigo Receptor: "
    QString modifyLabel;    // "Agencia :" / "Receptor:"
    QString originLabel;    // "Agencia Origen : " / "Receptor Origen : "
    QString destinations;   // "* AGENCIAS DESTINO *" / "* RECEPTOR DESTINO *"
};
const ParamKind& agencyParams();
const ParamKind& subBankParams();

// The day of the retained amount, entry n standing for dia_queda n.
const QStringList& retentionDays();

// The values of a row apart from its system, code and alternate code, as typed.
struct ParamValues {
    QString cventas, por, ccomision, cpremios, dia, que, gan, cqueda, cutilidad;
};

// The edits of the values (fv, p, fc, fp, pq, pg, fq, fu and the day list dq), laid out once for the
// add and the modify forms. `numericKeys`: p, pq and pg take only the data module's number keys.
struct ValueEdits {
    QLineEdit *fv, *p, *fc, *fp, *pq, *pg, *fq, *fu;
    QComboBox* dq;
    ValueEdits(TForm* form, bool numericKeys);
    void addRows(QFormLayout* layout) const;
    ParamValues values() const;
    bool formulaMissing() const;   // fv, fc, fp, fq or fu empty
    void clear();                  // the edits, not the day
};

// ---- the alternate-code dialog ------------------------------------------------------------------
class ParamDialog : public TForm {
    Q_OBJECT
public:
    QLabel* xcodage = nullptr;        // the candidate's list text
    QLineEdit* codigoAlterno = nullptr;   // "Codigo Alterno:"
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // What the add or the copy form hands over before ShowModal.
    struct Input {
        QString system;       // the system's id
        QString code;         // the candidate's code, as listed
        QString listText;     // code, two blanks and name
        bool copy = false;    // false: add `values`; true: copy from `origin`
        ParamValues values;
        QString origin;
    } input;

    void cmdAceptarClick();

protected:
    ParamDialog(QWidget* parent, const ParamKind& kind);
    void FormShow() override;

private:
    const ParamKind& kind_;
};

// ---- the modify form ----------------------------------------------------------------------------
class ParamModify : public TForm {
    Q_OBJECT
public:
    QLabel* sistema = nullptr;   // the system: id, one blank, name
    QLabel* codigo = nullptr;    // the code, one blank, name
    QLineEdit* ca = nullptr;     // the alternate code
    ValueEdits edits;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // The row being modified, set by the list with the labels.
    QString system, code;

    void cmdAceptarClick();

protected:
    ParamModify(QWidget* parent, const ParamKind& kind);

private:
    const ParamKind& kind_;
};

// ---- the add and copy forms ---------------------------------------------------------------------
class CandidatesForm : public TForm {
    Q_OBJECT
public:
    ~CandidatesForm() override;

    QPushButton* xbr = nullptr;            // agencies: the picker's button
    QLineEdit* cLoteriar = nullptr;        // agencies: the chosen sub-bank (hidden)
    QComboBox* cLoteriarList = nullptr;    // sub-banks: the drop-down named "cLoteriar"
    SystemChoice systems{this};
    gvb::ui::CheckList* listado = nullptr;
    QStringList Combo;                     // the bare codes of listado, upper case
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void xbrClick();
    void cmdAceptarClick();

protected:
    CandidatesForm(QWidget* parent, const ParamKind& kind, const QString& caption, bool copy);
    void FormShow() override;

    // The sub-bank whose tree is offered: its code.
    QString chosenCode() const;
    // Refills the systems and the candidates for the chosen sub-bank.
    virtual void refill();
    // What every dialog of this form gets (the system, and the values or the origin); false when the
    // form refused what was typed (its message shown) and nothing is sent.
    virtual bool prepare(ParamDialog::Input& input) = 0;
    virtual ParamDialog& dialog() = 0;   // the alternate-code dialog of the same kind
    virtual void afterShow() {}          // empties the form's own edits on show

    const ParamKind& kind_;
    QFormLayout* form_ = nullptr;

private:
    void fillReceivers();
    void fillCandidates();
    bool copy_;
};

class ParamAdd : public CandidatesForm {
    Q_OBJECT
public:
    ValueEdits edits;
    QLabel* xrece = nullptr;   // sub-banks: the chosen sub-bank
    QLabel* xsis = nullptr;    // sub-banks: the chosen system

protected:
    ParamAdd(QWidget* parent, const ParamKind& kind);
    void refill() override;
    void afterShow() override;
    bool prepare(ParamDialog::Input& input) override;
};

class ParamCopy : public CandidatesForm {
    Q_OBJECT
public:
    QLineEdit* codigoOrigen = nullptr;   // the origin's code, as typed
    QLineEdit* buscar = nullptr;         // sub-banks: the search that highlights entries

    void buscarChange();

protected:
    ParamCopy(QWidget* parent, const ParamKind& kind);
    void afterShow() override;
    bool prepare(ParamDialog::Input& input) override;
};

// ---- the list -----------------------------------------------------------------------------------
class ParamList : public gvb::kit::ListForm {
    Q_OBJECT
public:
    ~ParamList() override;

    QPushButton* xbr = nullptr;
    QLineEdit* cLoteriar = nullptr;   // the chosen sub-bank, or "Todos " (hidden)
    SystemChoice systems{this};
    QPushButton* cmdProcesar = nullptr;
    QPushButton* cmdCopiar = nullptr;
    QLineEdit *pp = nullptr, *pp1 = nullptr, *pp2 = nullptr, *pp3 = nullptr;   // pp2, pp3: agencies only
    QLabel* ajeno = nullptr;   // shown for a system of a bank above the console's: its rows are not ours

    void xbrClick();
    void cmdCopiarClick();
    // Whether the console's bank writes the chosen system's parameters: the head office always; a
    // sub-bank only in a system of its own (in one of a bank above it, that bank prices every code).
    bool writesChosenSystem() const;

protected:
    ParamList(QWidget* parent, const ParamKind& kind);
    void FormShow() override;
    Outcome read(TfrmData& d) override;
    void openNew() override;
    void openRow(int row) override;
    std::optional<Deletion> deletion(int row) override;

    virtual CandidatesForm& addForm() = 0;
    virtual CandidatesForm& copyForm() = 0;
    virtual ParamModify& modifyForm() = 0;

private:
    std::unique_ptr<rep::ReceiverChoice> receiver_;
    const ParamKind& kind_;
    QString systemsCode() const;
    // The buttons that write, and the note, as the chosen system allows.
    void showWhetherOurs();
    // False, with the note shown, when the chosen system's rows are not the console's to change.
    bool mayWrite();
};

}  // namespace gvb::othersys
