#pragma once
// ".:: Cargar Pagos de las Agencias ::.": one payment received from an agency (a positive amount) or
// one send made to it (a negative one) for the settlement sheet's day, then, when asked, its receipt,
// the agency's final ticket of the day, or both. Lists the agency's payments and sends of that day.
// The settlement sheet opens it from its "Pago/Envio" column.
#include "accounts/EntryKit.h"
#include "platform/Form.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::ui {
class Grid;
}
namespace gvb::report {
class Report;
}

class TfrmCargopago3 : public gvb::acc::PaymentEntryDialog {
    Q_OBJECT
public:
    explicit TfrmCargopago3(QWidget* parent = nullptr);
    ~TfrmCargopago3() override;

    // Set by the opener before it shows the dialog.
    QLineEdit* cLoteriar = nullptr;     // the receiver; replaced on show by the agency's own
    QLineEdit* cCodagencia = nullptr;   // "code name" of the agency

    QLabel* el_ch = nullptr;            // hidden: the print choice "1", "2", "3"

    void combo_banChange(int index);
    void cmdBuscarClick() override;
    void cmdCerrarClick() override;
    void Rellenao();
    // The receipt of the payment `id`; the final ticket of the agency's day (nothing without its day row).
    void printReceipt(const QString& id, const QString& time);
    void printTicket(const QString& time);

    struct ReceiptTexts {
        QString id, date, time, agency, day, description;
        QString amount;   // as the server recorded it ("1500.00")
        QString bankName;
        QString mask;   // the money's
    };
    static void buildReceipt(gvb::report::Report& r, const ReceiptTexts& t);
    struct TicketTexts {
        QString agency, date, time, user;
        QString mask;   // the money's
    };
    static void buildTicket(gvb::report::Report& r, const TicketTexts& t);

protected:
    void FormShow() override;

private:
    QString agencyCode() const;
};
extern TfrmCargopago3* frmCargopago3;
