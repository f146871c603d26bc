#pragma once
// "Tickets Finales (Agencia)": one final ticket per agency of the chosen day whose pending or final
// balance has the chosen sign, narrowed by sub-bank, collector and group, ordered by sub-bank and
// agency, to be handed over when the balance is collected or paid.
#include "accounts/DayRowReport.h"

class TfrmRPTVencidos : public gvb::acc::DayRowReport {
    Q_OBJECT
public:
    explicit TfrmRPTVencidos(QWidget* parent = nullptr);
    ~TfrmRPTVencidos() override;

    QComboBox* Muestra = nullptr;   // "Cobrador:": "TODOS", "CODE names"

protected:
    void print(const gvb::report::DataSet& rows, const QString& time) override;
};
extern TfrmRPTVencidos* frmRPTVencidos;
