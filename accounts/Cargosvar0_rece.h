#pragma once
// "Cargos Varios (Receptores)": the various charges of sub-banks on one day, with their total and the
// last charge this console entered. The head office lists every sub-bank's charges, a sub-bank console
// those of its own sub-tree. New charges through the sub-bank charge entry in its day-list mode
// ("Insertar"), a charge deleted from the grid's pop-up.
#include "accounts/ChargeDayList.h"

class TfrmCargosvar0_rece : public gvb::acc::ChargeDayList {
    Q_OBJECT
public:
    explicit TfrmCargosvar0_rece(QWidget* parent = nullptr);
    ~TfrmCargosvar0_rece() override;

    void Rellenar(const QString& mode) override;
    void cmdInsertarClick() override;
    void MenuItem1Click() override;     // "Borra este cargo"

    QString statement() const;          // the day's charges the console may see

protected:
    void FormShow() override;
};
extern TfrmCargosvar0_rece* frmCargosvar0_rece;
