#pragma once
// ".:: Ventas x Usuario ::.": per seller of one agency over a range, the tickets sold and their
// amount and the tickets annulled and theirs; prints "Ventas x Usuario" (an empty list as well).
#include "reports/PrintHeader.h"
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

    // Hidden inputs: Label1 the agency's code, Label2 and Label3 the range in the compact date form
    // (yyyymmdd), Label4 the receiver text, Label5 and Label6 the range as dd/mm/yyyy, Label7 the
    // agency's name.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    gvb::ui::Grid* Lista = nullptr;
    QLabel* xn = nullptr;   // tickets sold
    QLabel* xp = nullptr;   // amount sold
    QLabel* xu = nullptr;   // tickets annulled
    QLabel* xg = nullptr;   // amount annulled
    QPushButton* cmdReporte = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void setInput(const gvb::sales::UserSalesInput& in);
    void Rellenar(const QString& mode) override;
    // The print: `h` is the page header with its title, range and filters.
    static void buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask);

protected:
    void FormShow() override;
};
extern TfrmVentasGene11U* frmVentasGene11U;
