#pragma once
// "Mensajeria Taquillas": the messages the agencies' terminals show (table mensajes), filtered by
// sub-bank and agency, deleted from the grid's pop-up menu (Borramen), and posted through
// TfrmCargamensa ("Agregar"). The shape it shares with the notices to sub-banks is
// gvb::msgs::MessageList (network/Mensajeria.h).
#include "network/Mensajeria.h"

class TfrmMensa : public gvb::msgs::MessageList {
    Q_OBJECT
public:
    explicit TfrmMensa(QWidget* parent = nullptr);
    ~TfrmMensa() override;

    QPushButton* xba = nullptr;      // "Agencia:": its caption is the chosen agency
    QLineEdit* cLoteria = nullptr;   // hidden: the chosen agency as "code name", or "TODAS "
    QString XSQL1;                   // the agency picker's statement, rebuilt by CambioAge
    QAction* BorrarAgencia1 = nullptr;
    QAction* BorrarReceptor1 = nullptr;
    QAction* BorrarTodo1 = nullptr;

    void xbrClick();
    void xbaClick();
    void CambioAge();
    void cmdAgregarClick() override;
    void BorrarAgenciaClick();
    void BorrarReceptorClick();
    void BorrarTodoClick();

protected:
    void FormShow() override;
    QString statement(TfrmData& d) const override;
};

extern TfrmMensa* frmMensa;
