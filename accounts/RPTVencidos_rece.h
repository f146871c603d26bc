#pragma once
// "Tickets Finales (Receptores)": one final ticket per sub-bank (or the one chosen) whose pending
// balance of the chosen day is not 0. Opened from the head office only.
#include "accounts/DayRowReport.h"

class TfrmRPTVencidos_rece : public gvb::acc::DayRowReport {
    Q_OBJECT
public:
    explicit TfrmRPTVencidos_rece(QWidget* parent = nullptr);
    ~TfrmRPTVencidos_rece() override;

    QString statement() const override;

protected:
    void print(const gvb::report::DataSet& rows, const QString& time) override;
};
extern TfrmRPTVencidos_rece* frmRPTVencidos_rece;
