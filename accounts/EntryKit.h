#pragma once
// The pieces the payment and charge entry dialogs share (agencies here, the sub-banks' twins too):
//
//   if (!gvb::acc::amountTaken(*xmoto)) return;         // "Monto Incorrecto para Procesar (Monto)"
//   gvb::acc::enterMovesTo({xmoto}, description);        // the Enter focus chain
//   gvb::acc::fillDayList(d, *Tabla, xb, statement);     // the day's rows and their total
//   gvb::acc::leaveOpenerAsItWas(sheetLabel);            // "Cerrar": the opener does not refill
//
// The amount is an AmountBox read by the one amount rule; the routine gets its plain text
// (amountText()) and reads it by the same rule.
#include <QString>
#include <QStringList>

#include "platform/AmountBox.h"
#include "platform/Form.h"

#include <functional>
#include <initializer_list>
#include <vector>

class QComboBox;
class QPushButton;
class TForm;
class QLabel;
class QLineEdit;
class QWidget;
class TfrmData;

namespace gvb::ui {
class Grid;
}

namespace gvb::acc {

// The mask of the entry dialogs' amounts and totals.
inline const QString kEntryMask = QStringLiteral("###,###,##0.00");
inline const QString kAmountRefused = QStringLiteral("Monto Incorrecto para Procesar ");
inline const QString kCash = QStringLiteral("Efectivo");
// Said where a list of agencies to choose from would be empty.
inline const QString kNoAgencies = QStringLiteral("No existen agencias para seleccionar");

// The entry's amount, checked before anything is sent: empty or zero is "Monto Incorrecto para
// Procesar" with the field's caption, a text the amount rule refuses its message (shown; false).
bool amountTaken(gvb::ui::AmountBox& amount);

// The code at the head of a "code name" text: the text before its first blank, or all of it.
QString codeOf(const QString& text);

// The user's payment rights: payments are off for 0 and 2, charges for 0 and 1.
bool paymentsAllowed(int modipago);
bool chargesAllowed(int modipago);

// Enter in any of `from` gives `to` the focus.
void enterMovesTo(std::initializer_list<QLineEdit*> from, QWidget* to);

// The day list: the grid's rows replaced by the statement's, `xb` the sum of "monto" under the
// entry mask (empty without rows). False after showing a failure (grid and total emptied).
bool fillDayList(TfrmData& d, gvb::ui::Grid& grid, QLabel* xb, const QString& statement);

// "Cerrar" of an entry dialog: the opener's handshake label reads "X", so it does not refill. A
// null label (no such opener open) is left alone.
void leaveOpenerAsItWas(QLabel* handshake);

// The payment modes as the combo lists them; the index is what the server gets.
QStringList paymentModes();

// The bank accounts of the console's bank in `accounts` (upper-cased bank name, " **** ", account
// number) with their ids in `ids`; the first one chosen. Empty (ids too) without accounts or
// after showing a failure.
void fillBankAccounts(TfrmData& d, QComboBox* accounts, QStringList& ids);

enum class DayListKind { Payments, Charges };

// A charge's concept choice `ajustes` with the chosen id `elid` beside it (`row` to lay out); a
// choice sets elid from `ids`.
struct ConceptChoice {
    QComboBox* concepts = nullptr;
    QLabel* id = nullptr;
    QWidget* row = nullptr;
};
ConceptChoice makeConceptChoice(TForm* form, const QStringList* ids);

// The payment mode's controls of a payment entry.
struct PaymentMode {
    QComboBox* modes = nullptr;       // combo_ban: paymentModes()
    QLabel* bankCaption = nullptr;    // "Banco.............:"
    QComboBox* accounts = nullptr;    // ajustes
    QLabel* docCaption = nullptr;     // "Nro Documento."
    QLineEdit* document = nullptr;    // nro_docu
    QLabel* elid = nullptr;           // the chosen account's id ("0" for cash)
    QLabel* sema = nullptr;           // the mode index as text
    QStringList* ids = nullptr;       // the accounts' ids, parallel to `accounts`
};
// Makes and names the mode's controls (combo_ban with paymentModes(), bancoTitulo, ajustes, documentoTitulo,
// nro_docu; sema and elid hidden) and wires the mode and account choices; each show starts again with
// resetPaymentMode.
PaymentMode makePaymentMode(TForm* form, QStringList* ids);
// Back to cash: the account list and the document emptied and off.
void resetPaymentMode(TfrmData& d, const PaymentMode& m);
// A change of mode: cash gives the single account "Efectivo"; another mode lists the console's bank
// accounts (elid the first, empty without accounts: the server refuses it). sema is the index.
void applyPaymentMode(TfrmData& d, const PaymentMode& m, int index);
// "Aceptar"'s checks before anything is sent: a document for any mode but cash ("El Nro de Documento
// es Obligatorio..."), then the amount; cash goes with account "0". False after a message.
bool paymentReady(const PaymentMode& m, gvb::ui::AmountBox& amount);

// The charge concepts a code's owner may use (`owner` a sub-bank code): the head office's available to
// all, those of a bank above the owner available to all, the owner's own; niveles 1 and other systems'
// excluded. Names upper-cased into `list`, ids into `ids`, the first chosen and its id in `elid`.
void fillConcepts(TfrmData& d, QComboBox* list, QStringList& ids, QLabel* elid, const QString& owner);

// The day row's pendiente, pagos and saldo of a code from `table` (historico_pendiente or its
// sub-bank twin) as the server gives them; empty without a row. False after showing a failure.
bool fillBalances(TfrmData& d, const QString& table, const QString& code, const QString& day, QLabel* pendiente,
                  QLabel* pagos, QLabel* saldo);

// The day list of charges: the rows of `statement` (cod_agencia, nombre_age, monto, ...), code and
// name upper-cased, a negative "Monto" red, `xb` their sum. False after showing a failure.
bool fillChargeDay(TfrmData& d, gvb::ui::Grid& grid, QLabel* xb, const QString& statement);

// "Borra este cargo": after the user confirms it, the selected row's charge deleted by its id through
// `routine`, then the audit text `auditPrefix` followed by the row's 'ID', 'Codigo', 'Nombre' and
// 'Banca', quoted, three blanks apart. Nothing without a selected row or when the user says no; a
// refusal or failure is shown and nothing audited. True when the server deleted it.
bool deleteCharge(TfrmData& d, gvb::ui::Grid& grid, const QString& routine, const QString& auditPrefix);

// One row of an entry dialog's fields or figures: a caption (its text, or a label of the dialog's own
// that is enabled with the field) and the control.
struct EntryRow {
    QString text;
    QWidget* field = nullptr;
    QWidget* caption = nullptr;
};
struct EntryButtons {
    QPushButton* accept = nullptr;   // "Aceptar" (cmdBuscar)
    QPushButton* close = nullptr;    // "Cerrar" (cmdCerrar)
};
// The entry dialogs' one layout: the banner; the fields at the left and the day's figures at the
// right; the day list with "TOTAL:" and its total; "Aceptar" and "Cerrar" at the foot.
EntryButtons layOutEntry(TForm* form, const QString& banner, const std::vector<EntryRow>& fields,
                         const std::vector<EntryRow>& figures, gvb::ui::Grid* list, QLabel* total,
                         std::function<void()> accept, std::function<void()> close);

// The base of the entry dialogs: the controls every one has, made and named (the day dia, large
// and red; the balance lines pendiente, segundoMonto, saldo; the amount box xmoto ("Monto", signed); the
// description (the control "cCobrador"); the day list Tabla with its columns and its total xb; "Aceptar" cmdBuscar and
// "Cerrar" cmdCerrar), the one layout and the Enter chain. A dialog makes its own controls, then calls
// layOut with its fields in their order.
class EntryDialog : public TForm {
    Q_OBJECT
public:
    EntryDialog(QWidget* parent, DayListKind kind);

    QLabel* dia = nullptr;                 // the day, dd/mm/yyyy
    QLabel* pendiente = nullptr;           // pendiente
    QLabel* segundoMonto = nullptr;        // the second figure (the payments' "Ajustes", the charges' "Pago/Envio")
    QLabel* saldo = nullptr;               // saldo
    gvb::ui::AmountBox* xmoto = nullptr;   // the amount
    QLineEdit* description = nullptr;   // the movement's description (the control "cCobrador")
    gvb::ui::Grid* Tabla = nullptr;     // the day list
    QLabel* xb = nullptr;               // its total
    QPushButton* cmdBuscar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;

    virtual void cmdBuscarClick() = 0;
    virtual void cmdCerrarClick() = 0;

protected:
    // The captions of dia, pendiente, segundoMonto and saldo.
    struct FigureCaptions {
        QString day, pendiente, second, saldo;
    };
    // Banner, fields at the left, figures at the right, the list with "TOTAL:", the buttons; Enter
    // moves from xmoto and `toDescription` to description and from there to "Aceptar".
    void layOut(const QString& banner, const std::vector<EntryRow>& fields, const FigureCaptions& figures,
                std::initializer_list<QLineEdit*> toDescription = {});
    // The day in the compact form the writers take.
    QString compactDate() const;
};

// The base of the payment entries: the entry's controls and the payment mode's (combo_ban, bancoTitulo,
// ajustes, documentoTitulo, nro_docu; sema and elid hidden), wired (makePaymentMode).
class PaymentEntryDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit PaymentEntryDialog(QWidget* parent);

    QComboBox* combo_ban = nullptr;     // payment mode
    QLabel* bancoTitulo = nullptr;      // "Banco.............:"
    QComboBox* ajustes = nullptr;       // bank account
    QLabel* documentoTitulo = nullptr;   // "Nro Documento."
    QLineEdit* nro_docu = nullptr;
    QLabel* sema = nullptr;             // hidden: the payment mode index "0".."3"
    QLabel* elid = nullptr;             // hidden: account id ("0" for cash)

protected:
    PaymentMode paymentMode();

private:
    QStringList accountIds_;
};

}  // namespace gvb::acc
