#pragma once
// "Ejecutando Premiación": the wait notice of a running premiation, with its progress bar B.
#include "platform/Form.h"

class QLabel;
class QProgressBar;

class TfrmEjePre : public TForm {
    Q_OBJECT
public:
    explicit TfrmEjePre(QWidget* parent = nullptr);
    ~TfrmEjePre() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* B = nullptr;
};

extern TfrmEjePre* frmEjePre;
