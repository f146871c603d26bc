#pragma once
// ".:: Cargar Pagos y Envios de Receptores ::. ": one payment received from a sub-bank (a positive
// amount) or one send made to it (a negative one) for the sub-banks' settlement sheet's day, with the
// sub-bank's payments and sends of that day. No receipt: the server's routine keeps the record.
#include "accounts/EntryKit.h"
#include "platform/Form.h"

#include <QPointer>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::ui {
class Grid;
}

class Tfrmcargopago3_rece : public gvb::acc::PaymentEntryDialog {
    Q_OBJECT
public:
    explicit Tfrmcargopago3_rece(QWidget* parent = nullptr);
    ~Tfrmcargopago3_rece() override;

    // Set by the opener before it shows the dialog.
    QLineEdit* cLoteriar = nullptr;     // "code name" of the sub-bank, shown disabled
    QPointer<QLabel> openerFlag;        // the opening sheet's handshake label; "Cerrar" sets "X"


    void cmdBuscarClick() override;
    void cmdCerrarClick() override;
    void Rellenao();

protected:
    void FormShow() override;

private:
    QString code() const;
};
extern Tfrmcargopago3_rece* frmcargopago3_rece;
