#pragma once
// A report form written on the kit the way the prize and sales forms are, used by the kit's tests:
// the sales of one day by agency (ticket lines of the day), with the sub-bank, agency and group
// selections, "Procesar", a grid with a running total and a check column, two search boxes, a print
// of the ticked rows, and a drill into a level made anew at every opening.
#include "reports/PrintHeader.h"
#include "reports/ReportForm.h"
#include "reports/DrillInputs.h"
#include "reports/Selections.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class CodeCombo;
}

class TfrmMuestraVentas : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmMuestraVentas(QWidget* parent = nullptr);
    ~TfrmMuestraVentas() override;

    QPushButton* xbr = nullptr;
    QLineEdit* cLoteriar = nullptr;
    QPushButton* xba = nullptr;
    QLineEdit* cCodAgencia = nullptr;
    gvb::ui::CodeCombo* cGrupo = nullptr;
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Imprimir"
    QCheckBox* Ipt = nullptr;               // "Imprimir Todos"
    QLineEdit* pp = nullptr;                // search on the name, as typed
    QLineEdit* pp1 = nullptr;               // search on the code, on a click
    QLabel* xm = nullptr;                   // total of the amounts
    QLabel* xl = nullptr;                   // total of the lines

    gvb::rep::ReceiverChoice receiver;
    gvb::rep::AgencyChoice agency;

    // Runs after every row added (tests read the totals as the fill goes).
    std::function<void(int row)> afterRow;
    // The statement the last "Procesar" ran (empty when none ran).
    QString lastStatement;

    void Rellenar(const QString& mode) override;
    void Limpiar() override;
    void xbrClick();
    void xbaClick();
    void TablaCellDblClick(int row);
    // The print: `h` is the page header with its title, range and filters.
    static void buildReport(gvb::report::Report& r, const gvb::rep::PrintHeader& h, const QString& mask);

protected:
    void FormShow() override;

private:
    QString statement(const QString& selection) const;
};
extern TfrmMuestraVentas* frmMuestraVentas;

// The drill's target: a window made anew at every opening.
class TfrmMuestraNivel : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmMuestraNivel(QWidget* parent = nullptr);
    ~TfrmMuestraNivel() override;
    QLabel* merata2 = nullptr;
    QLabel* fechaTexto = nullptr;
    void setInput(const gvb::rep::AgencyRangeInput& in);
    void Rellenar(const QString&) override {}
    static int alive;   // instances not yet deleted
};
extern TfrmMuestraNivel* frmMuestraNivel;

void registerSampleReportForms();
