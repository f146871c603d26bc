#pragma once
// "Anular Tickets" (menu "&Procesos" > "Anular Ticket", right 12): annuls one of today's tickets given
// its number and agency. Two states in one window: the look-up (number, agency picker; height 159)
// and, once the ticket is found valid and of today, the annulment (the ticket in a memo; height 352),
// whose "Aceptar" asks, then runs the annulment (prizes/TicketAnnulment.h). The form closes after it,
// whatever came of it.
#include "platform/Form.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class TfrmAnular : public TForm {
    Q_OBJECT
public:
    explicit TfrmAnular(QWidget* parent = nullptr);
    ~TfrmAnular() override;

    static constexpr int kLookupHeight = 159;
    static constexpr int kAnnulHeight = 352;

    // Look-up state.
    QWidget* Panel1 = nullptr;          // the look-up's fields and buttons
    QLineEdit* nroTicket = nullptr;     // "Nro. Ticket:": digits; any other key types "0"
    QPushButton* xba = nullptr;         // "Agencia:": the agency picker
    QLineEdit* cCodAgencia = nullptr;   // hidden: the picked agency as "code name"
    QPushButton* cmdReporte = nullptr;  // "Aceptar": looks the ticket up
    QPushButton* cmdCerrar = nullptr;
    // Annulment state.
    QWidget* Panel2 = nullptr;
    QPlainTextEdit* ticketTexto = nullptr;   // the ticket, read-only
    QPushButton* cmdAnular = nullptr;        // "Aceptar": annuls
    QPushButton* BitBtn2 = nullptr;     // "Cerrar"
    QString XSQL;                       // the agency picker's statement (the console's scope)

    bool annulling() const;             // the window is in its annulment state

    void xbaClick();
    void cmdReporteClick();
    void cmdAnularClick();

protected:
    void FormShow() override;

private:
    void showState(bool annul);
    QString agencyCode() const;
};

extern TfrmAnular* frmAnular;
