#pragma once
// ".:: Anular Ticket ::.": the confirmation the ticket detail's "Anular" opens. The caller sets the
// hidden labels `agencia` (agency code) and `nroti` (ticket number) before ShowModal. "Procesar" with
// the answer "SI" runs the annulment (prizes/TicketAnnulment.h); the dialog closes in every case.
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmMensa4 : public TForm {
    Q_OBJECT
public:
    explicit TfrmMensa4(QWidget* parent = nullptr);
    ~TfrmMensa4() override;

    QLabel* agencia = nullptr;        // hidden: the agency code
    QLabel* nroti = nullptr;          // hidden: the ticket number
    QLineEdit* respuesta = nullptr;   // "SI / NO :", "NO" by default
    QPushButton* cmdProcesar = nullptr;   // "Procesar"
    QPushButton* cmdCerrar = nullptr;

    // Leaving the answer with anything but SI / si / NO / no puts "NO" back and says so.
    void respuestaExit();
    void cmdProcesarClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmMensa4* frmMensa4;
