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
    // The print: `h` is the page header with its title, range and filters.
    static void buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask);
    // Per seller of the agency over the range (compact dates, yyyymmdd): his standing tickets and
    // their amount, his annulled tickets of some amount and the amount annulled. A seller is listed
    // when he sold a ticket that stands.
    static QString statement(const TfrmData& d, const QString& agency, const QString& from, const QString& to);

protected:
    void FormShow() override;
};
extern TfrmVentasGene11U* frmVentasGene11U;
