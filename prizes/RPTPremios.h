#pragma once
// ".:: Premios por Fecha ::.": every winning ticket line between two dates, filtered by product,
// lottery, sub-bank, agency and group, as bl_premios_fecha answers it (the server decides the rows
// and checks the sub-bank and agency against the caller's own sub-tree). It counts the lines, sums
// the prizes, filters the shown rows by sub-bank or agency code, exports the grid and opens any
// line's ticket in the ticket detail.
//
// A new filter (product, lottery, group, either date) empties the grid and the counters at once; a
// new sub-bank or agency chosen in a picker does not (a new sub-bank puts the agency back to
// "TODAS " and narrows the agency picker). Only "Procesar" fills. The grid keeps its last result
// when the form is shown again.
#include "reports/ReportForm.h"
#include "reports/Selections.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class CodeCombo;
}

class TfrmRPTPremios : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRPTPremios(QWidget* parent = nullptr);
    ~TfrmRPTPremios() override;

    QComboBox* produ = nullptr;             // "Todos" and the products
    QComboBox* cLoteria = nullptr;          // editable: "TODAS" and the lottery codes
    QPushButton* xbr = nullptr;             // the sub-bank
    QPushButton* xba = nullptr;             // the agency
    gvb::ui::CodeCombo* cGrupo = nullptr;   // "Todos" and the groups
    QPushButton* cmdProcesar = nullptr;     // "Procesar"
    QLineEdit* cLotia = nullptr;            // hidden: the sub-bank as the picker answered it
    QLineEdit* cCodAgencia = nullptr;       // hidden: the agency as the picker answered it
    QLineEdit* pp1 = nullptr;               // search on "Receptor", on a click
    QLineEdit* pp = nullptr;                // search on "Codigo_Agencia", on a click
    QLabel* totalTickets = nullptr;         // "Total Tickets:" lines returned
    QLabel* ticketsProcesados = nullptr;    // "Tickets Procesados:" lines in the grid so far
    QLabel* xn = nullptr;                   // "Totales :" sum of the prizes
    QPushButton* cmdExcel = nullptr;        // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    gvb::rep::ReceiverChoice receiver;      // its XSQL is the sub-bank picker's statement
    gvb::rep::AgencyChoice agency;          // its XSQL1 is the agency picker's statement

    // Runs after every row put in the grid (tests watch the counter grow).
    std::function<void(int row)> afterRow;

    void Rellenar(const QString& mode) override;
    void Limpiar() override;
    void cmdProcesarClick();
    void xbrClick();
    void xbaClick();
    void cLoteriaChange();
    void fechaChange();
    void fecha2Change();
    void TablaCellDblClick(int row);
    void cmdExcelClick();

protected:
    void FormShow() override;

private:
    bool loading_ = false;   // FormShow sets the choices: no change handler runs meanwhile
};
extern TfrmRPTPremios* frmRPTPremios;
