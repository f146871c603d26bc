#pragma once
// "Proceso de Cierre": asks whether a closing process goes on although the lotteries listed in
// ListBox1 (filled by whoever shows the form) have no result. The answer is Si, read afterwards.
#include "platform/Form.h"

class QLabel;
class QListWidget;
class QPushButton;

class TfrmConfProc : public TForm {
    Q_OBJECT
public:
    explicit TfrmConfProc(QWidget* parent = nullptr);
    ~TfrmConfProc() override;

    QLabel* Panel1 = nullptr;   // the title over the list
    QListWidget* ListBox1 = nullptr;
    QLabel* Label1 = nullptr;   // the question
    QPushButton* cmdContinuar = nullptr;    // "Continuar Proceso"
    QPushButton* cmdCerrar = nullptr;       // "Cancelar Proceso"
    bool Si = false;

protected:
    void FormShow() override;
};

extern TfrmConfProc* frmConfProc;
