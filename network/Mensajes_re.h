#pragma once
// "Mensajeria Receptores": the notices the sub-banks' consoles show (table b_mensajes, which the
// keep-alive poll b_vivo reads), filtered by sub-bank, deleted from the grid's pop-up menu
// (b_Borramen), and posted through TfrmCargamensa_re ("Agregar"), which reloads this list itself.
// The shape it shares with the messages to agencies is gvb::msgs::MessageList
// (network/Mensajeria.h).
#include "network/Mensajeria.h"

class TfrmMensajes_re : public gvb::msgs::MessageList {
    Q_OBJECT
public:
    explicit TfrmMensajes_re(QWidget* parent = nullptr);
    ~TfrmMensajes_re() override;

    QAction* BorrarReceptor1 = nullptr;
    QAction* BorrarTodo1 = nullptr;

    void xbrClick();
    void cmdAgregarClick() override;
    void BorrarReceptorClick();
    void BorrarTodoClick();

protected:
    void FormShow() override;
    QString statement(TfrmData& d) const override;
};

extern TfrmMensajes_re* frmMensajes_re;
