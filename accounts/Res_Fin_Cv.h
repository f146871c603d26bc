#pragma once
// The movements of one code on one day, newest first, with their total: the various charges
// (TfrmRes_Fin_Cv) and, on the same base, the payments and sends (TfrmRes_Fin_Pe, Res_Fin_Pe.h). The
// final summary by day opens them on its Ajustes and Pagos figures.
#include "platform/Form.h"

#include <QDate>

class QLabel;
class QPushButton;

namespace gvb::ui {
class Grid;
}

namespace gvb::acc {

class DayMovements : public TForm {
    Q_OBJECT
public:
    // `agencyTable` and `subBankTable` are the only tables it reads.
    DayMovements(QWidget* parent, const QString& caption, const QString& title, const QString& tableLabel,
                 const QString& agencyTable, const QString& subBankTable);

    QLabel* table = nullptr;    // the movement table (hidden)
    QLabel* merata = nullptr;   // the code (hidden)
    QLabel* dia = nullptr;      // the day, as a short date (hidden)
    QLabel* xb = nullptr;       // "TOTAL:"
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // The sub-bank's table or the agency's; the day.
    void setInput(bool subBank, const QString& code, const QDate& day);

protected:
    void FormShow() override;

private:
    QString agencyTable_, subBankTable_;
    QDate day_;
};

}  // namespace gvb::acc

class TfrmRes_Fin_Cv : public gvb::acc::DayMovements {
    Q_OBJECT
public:
    explicit TfrmRes_Fin_Cv(QWidget* parent = nullptr);
    ~TfrmRes_Fin_Cv() override;
};

extern TfrmRes_Fin_Cv* frmRes_Fin_Cv;
