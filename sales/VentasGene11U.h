#pragma once
// ".:: Ventas x Usuario ::.": per seller of one agency over a range, the tickets sold and their
// amount and the tickets annulled and theirs; prints "Ventas x Usuario" (an empty list as well).
#include "reports/ReportForm.h"

#include <QDate>

class QLabel;
class QPushButton;

namespace gvb::sales {

// What the ticket sales summary hands this form.
struct UserSalesInput {
    QString agency;     // the agency's code
    QString name;       // its name
    QDate from, to;
    QString receiver;   // the summary's receiver text, printed as it stands ("Todos " or "code name")
};

}  // namespace gvb::sales

class TfrmVentasGene11U : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmVentasGene11U(QWidget* parent = nullptr);
    ~TfrmVentasGene11U() override;

    // Hidden inputs: agencia the agency's code, desdeCompacto and hastaCompacto the range in the compact date form
    // (yyyymmdd), receptor the receiver text, desde and hasta the range as dd/mm/yyyy, agenciaNombre the
    // agency's name.
    QLabel* agencia = nullptr;
    QLabel* desdeCompacto = nullptr;
    QLabel* hastaCompacto = nullptr;
    QLabel* receptor = nullptr;
    QLabel* desde = nullptr;
    QLabel* hasta = nullptr;
    QLabel* agenciaNombre = nullptr;
    gvb::ui::Grid* Lista = nullptr;
    QLabel* xn = nullptr;   // tickets sold
    QLabel* xp = nullptr;   // amount sold
    QLabel* xu = nullptr;   // tickets annulled
    QLabel* xg = nullptr;   // amount annulled
    QPushButton* cmdReporte = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void setInput(const gvb::sales::UserSalesInput& in);
    void Rellenar(const QString& mode) override;

protected:
    void FormShow() override;
};
extern TfrmVentasGene11U* frmVentasGene11U;
