#pragma once
// ".:: Resumen de Ventas x Tickets ::.": per agency, the tickets sold and annulled between two dates
// with their amounts, for every agency or those under one sub-bank, every group or one; drills into
// the agency's tickets, its annulled tickets and its sales per seller, and prints
// "Resumen Gral de Ventas".
#include "reports/DrillInputs.h"
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"
#include "reports/Selections.h"

#include <QDate>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::report {
class DataSet;
}
namespace gvb::ui {
class CodeCombo;
}

class TfrmVentasGene : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmVentasGene(QWidget* parent = nullptr);
    ~TfrmVentasGene() override;

    QPushButton* xbr = nullptr;          // "Receptor :"
    QLineEdit* cLoteriar = nullptr;      // hidden: the sub-bank as the picker answered it
    gvb::ui::CodeCombo* cGrupo = nullptr;
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Imprimir"
    QLineEdit* pp = nullptr;             // filters "Banca"
    QLineEdit* pp1 = nullptr;            // filters "Cod_Agencia"
    QLineEdit* pp2 = nullptr;            // filters "Nombre Agencia"
    QLabel* xn = nullptr;                // tickets sold
    QLabel* xp = nullptr;                // amount sold
    QLabel* xu = nullptr;                // tickets annulled
    QLabel* xg = nullptr;                // amount annulled
    QAction* listatodo = nullptr;        // "Anulados"
    QAction* VentasxUsuario1 = nullptr;  // "Ventas x Usuario"
    QPushButton* cmdCerrar = nullptr;

    gvb::rep::ReceiverChoice receiver;

    // The summary's statement; `receiver` and `group` are a code or "Todos".
    static QString statement(const TfrmData& d, const QString& receiver, const QString& group, const QDate& from,
                             const QDate& to);

    void Rellenar(const QString& mode) override;
    void xbrClick();
    void TablaCellDblClick(int row);
    void listatodoClick();
    void VentasxUsuario1Click();
    // The print: `h` is the page header with its title, range and filters.
    static void buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask);

protected:
    void FormShow() override;

private:
    // The drill's header from a row: the agency, its name, the range and the row's sub-bank.
    gvb::rep::AgencyRangeInput rowInput(int row) const;
    void print(const gvb::report::DataSet& rows);
};
extern TfrmVentasGene* frmVentasGene;
