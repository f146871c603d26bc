#pragma once
// ".:: Reporte General de Ventas (Unica y Exclusivamente Para AGENCIAS) ::.": the agencies' sales
// history over a period (gross, commission, net, prizes, profit), summed per day, per agency or per
// lottery, for one sub-bank or all, a group, an agency (by day only), a lottery and a sales kind;
// the grid with its totals, the print of the ticked rows and the workbook.
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"
#include "reports/ReportSql.h"
#include "reports/Selections.h"

#include <QDate>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gvb::report {
class Report;
}
namespace gvb::ui {
class CodeCombo;
}

namespace gvb::sales {

enum class AgencySalesGrouping { Fecha, Agencia, Loteria };

// What the statement of the agencies' sales report is built from; an empty text means "all".
struct AgencySalesFilter {
    AgencySalesGrouping grouping = AgencySalesGrouping::Agencia;
    QString receiver;   // one sub-bank's code
    QString group;      // one group's code
    QString agency;     // one agency's code (enters only by day, with one sub-bank and every group)
    QString lottery;    // one lottery's code
    rep::SalesKind kind = rep::SalesKind::All;
    QDate from, to;
    QString selection;  // the print selection of the ticked rows (reports/ReportSql.h), or empty
};

QString agencySalesStatement(const TfrmData& d, const AgencySalesFilter& f);
// Whether the agency enters the statement: by day, with one sub-bank and every group.
bool agencyApplies(const AgencySalesFilter& f);

// The print's figures of one sub-bank with all its agencies: the sub-bank's net sales (gross total
// minus its own commission), its agencies' net sales (gross total minus their commission) and the
// difference of the two.
struct SubBankFigures {
    Decimal receiverNet, agenciesNet, difference;
    static SubBankFigures of(const Decimal& gross, const Decimal& commission, const Decimal& receiverCommission);
};

}  // namespace gvb::sales

class TfrmRPTVentas2 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRPTVentas2(QWidget* parent = nullptr);
    ~TfrmRPTVentas2() override;

    QPushButton* xbr = nullptr;          // "Receptor :"
    QLineEdit* cLoteriar = nullptr;      // hidden: the sub-bank chosen
    QPushButton* xba = nullptr;          // "Agencia :"
    QLineEdit* cLoteria = nullptr;       // hidden: the agency chosen
    gvb::ui::CodeCombo* cGrupo = nullptr;
    QComboBox* cLoteriaa = nullptr;      // "Todas" and the lotteries (typed text taken too)
    QRadioButton* vm1 = nullptr;         // "Todas"
    QRadioButton* vm2 = nullptr;         // "Solo Loterias"
    QRadioButton* vm3 = nullptr;         // "Solo Figuras"
    QLabel* xvm = nullptr;               // hidden: the sales kind's condition
    QRadioButton* rb1 = nullptr;         // "Fecha"
    QRadioButton* rb2 = nullptr;         // "Agencia"
    QRadioButton* rb3 = nullptr;         // "Loteria"
    QCheckBox* Ipt = nullptr;            // "Imprimir Todos"
    QLineEdit* pp = nullptr;             // row filter on the code
    QLineEdit* pp1 = nullptr;            // row filter on the name
    QLabel* filas = nullptr;             // rows
    QLabel* xb = nullptr;
    QLabel* xn = nullptr;
    QLabel* xn2 = nullptr;
    QLabel* xp = nullptr;
    QLabel* xu = nullptr;
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Imprimir"
    QPushButton* BitBtn1 = nullptr;         // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    gvb::rep::ReceiverChoice receiver;
    gvb::rep::AgencyChoice agency;

    gvb::sales::AgencySalesGrouping grouping() const;
    gvb::rep::SalesKind salesKind() const;
    // The statement of the current choices with a print selection.
    gvb::sales::AgencySalesFilter filter(const QString& selection) const;
    QString statement(const QString& selection) const;

    void Limpiar() override;
    void Rellenar(const QString& mode) override;
    void rb1Click();
    void rb2Click();
    void rb3Click();
    void salesKindClick();
    void xbrClick();
    void xbaClick();
    void BitBtn1Click();
    // The print: `h` is the page header with its title, range and filters; `figures` the
    // sub-bank's lines under the totals, when it prints them.
    static void buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask,
                            gvb::sales::AgencySalesGrouping g, const std::optional<gvb::sales::SubBankFigures>& figures);

protected:
    void FormShow() override;

private:
    QString selection() const;
    void print(gvb::Query& q);
    void groupingHeaders(const QString& first, const QString& second);
};
extern TfrmRPTVentas2* frmRPTVentas2;
