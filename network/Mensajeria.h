#pragma once
// What the two message lists and the two posting dialogs share: the messages to the agencies'
// terminals (TfrmMensa, TfrmCargamensa on mensajes) and the notices to the sub-banks' consoles
// (TfrmMensajes_re, TfrmCargamensa_re on b_mensajes) are built on the same shape.
//
// MessageList: the "Receptor:" filter (xbr with its hidden box cLoteriar and the picker statement
// XSQL), the grid Tabla with its dates and "Total de Mensajes :", the pop-up menu of deletions on
// the selected row (each confirmed in a Yes/No box titled "Advertencia"), "Agregar" and "Cerrar".
// A list gives its statement, its columns and its deletions.
//
// PostDialog: "Mensaje:", "Inicio:", "Final:", "Tipo de Mensaje:", "Filtrado:", the check list
// listado with the hidden combo Combo holding the codes at the same positions, "Aceptar" and
// "Cancelar". "Aceptar" posts to all (one call) or to every ticked line (one call per code, a
// one-character code with a "0" in front), audits each call once it succeeded, stops at the first
// failure, and ends with "Proceso Terminado". A dialog gives its calls and its audit texts.
// Posting and deleting run once (gvb::Retry::Write): nothing that may have reached the server runs
// again.
#include "core/base/Statement.h"
#include "platform/Form.h"

#include <QDate>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TfrmData;
namespace gvb::ui {
class CheckList;
class DatePicker;
class Grid;
struct GridColumn;
}  // namespace gvb::ui

namespace gvb::msgs {

inline const QString kWarningTitle = QStringLiteral("Advertencia");
inline const QString kAllCode = QStringLiteral("TT");

class MessageList : public TForm {
    Q_OBJECT
public:
    explicit MessageList(QWidget* parent = nullptr);

    QPushButton* xbr = nullptr;      // "Receptor:": its caption is the chosen sub-bank
    QLineEdit* cLoteriar = nullptr;  // hidden: the chosen sub-bank as "code name", or "TODOS "
    QString XSQL;                    // the sub-bank picker's statement
    gvb::ui::Grid* Tabla = nullptr;
    QLabel* Total = nullptr;         // the number of messages listed
    QMenu* PopupMenu1 = nullptr;     // the grid's pop-up menu
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // Runs the list's statement and fills the grid; a failure empties it and is shown.
    void Actualizar();
    // "Agregar": the list's posting dialog.
    virtual void cmdAgregarClick() = 0;

protected:
    // The columns of the grid (named after the fields; fecha1 and fecha2 are dates).
    void setColumns(const std::vector<gvb::ui::GridColumn>& columns);
    // A pop-up entry, named, calling the handler.
    QAction* addPopup(const QString& text, const QString& name, std::function<void()> handler);
    // The row layout above the grid, for a list's own filters.
    QHBoxLayout* filters() const { return filters_; }

    virtual QString statement(TfrmData& d) const = 0;
    // The sub-bank filter reset as shown: XSQL, cLoteriar and xbr's caption.
    void resetReceiver(TfrmData& d);

    // A deletion of the pop-up menu: the question, then the call once, then the audit text, then
    // the list again. A deletion of what was posted for every sub-bank ("TT") is the head office's:
    // at a sub-bank console it does nothing, without a question.
    enum class Reach { Own, EverySubBank };
    void remove(Reach reach, const QString& question, const QString& procedure, const gvb::SqlArgs& args,
                const QString& auditText);
    int selectedRow() const;

private:
    QHBoxLayout* filters_ = nullptr;
};

// What a dialog posts: the type ("R" or "1"), the two days and the text (at most 150 characters).
struct Posting {
    QString type;
    QDate from;
    QDate to;
    QString text;
    // "type from to text", days as yyyy-mm-dd: the tail of every audit text.
    QString auditTail() const;
};

class PostDialog : public TForm {
    Q_OBJECT
public:
    explicit PostDialog(QWidget* parent = nullptr);

    QLineEdit* textoMensaje = nullptr;       // "Mensaje:"
    gvb::ui::DatePicker* fecha = nullptr;    // "Inicio:"
    gvb::ui::DatePicker* fechaFinal = nullptr;   // "Final:"
    QComboBox* cTipo = nullptr;              // "Tipo de Mensaje:": "Recurrente", "Una Vez"
    QLabel* lblFiltro = nullptr;             // "Filtrado:"
    QComboBox* filtro = nullptr;             // the "all" text, "SELECCION MULTIPLE"
    gvb::ui::CheckList* listado = nullptr;
    QComboBox* Combo = nullptr;              // hidden: the codes of listado's lines
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void cmdAceptarClick();
    void filtroChange();

    static constexpr int kTextLength = 150;
    static inline const QString kMultiple = QStringLiteral("SELECCION MULTIPLE");

protected:
    // The "all" choice of "Filtrado:" ("TODAS LAS AGENCIAS", "TODOS LOS RECEPTORES").
    virtual QString allText() const = 0;
    // Fills listado and Combo for "SELECCION MULTIPLE".
    virtual void fillMultiple() = 0;
    // One call for all, or for one code; the audit text of a call that succeeded.
    virtual gvb::Outcome postAll(TfrmData& d, const Posting& p) = 0;
    virtual QString auditAll(const Posting& p) const = 0;
    virtual gvb::Outcome postOne(TfrmData& d, const QString& code, const Posting& p) = 0;
    virtual QString auditOne(const QString& code, const Posting& p) const = 0;
    // After "Proceso Terminado", before the dialog closes.
    virtual void posted() {}

    // The start of every showing: empty text, both days the business date, the list emptied and
    // disabled.
    void resetFields(TfrmData& d);
    // "Filtrado:" offers the "all" text and "SELECCION MULTIPLE", the first chosen, without filling
    // the list.
    void offerFilter();
    // Empties listado and Combo.
    void clearList();
    // listado and Combo from a statement's rows: "code  name" in capitals, the codes in capitals.
    // False (the failure shown) when the statement failed.
    bool addRows(TfrmData& d, const QString& sql, const QString& codeField, const QString& nameField);
    void addLine(const QString& line, const QString& code);
};

}  // namespace gvb::msgs
