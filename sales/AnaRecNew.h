#pragma once
// Sub-bank profitability: for one sub-bank (or all) and a range of dates, the sales, commission,
// prizes and profit per operator, product or lottery with their shares (bl_ana_rent), four totals,
// the three charts of TfrmGraficoRenta and the export. Listed by operator, a double click on the
// operator opens its products (TfrmAnaRecNewO) and one on the sales the play-type analysis
// (TfrmAnaRecNew2).
#include "reports/Selections.h"
#include "sales/Rentabilidad.h"

class QRadioButton;

class TfrmAnaRecNew : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmAnaRecNew(QWidget* parent = nullptr);
    ~TfrmAnaRecNew() override;

    QRadioButton* rrb1 = nullptr;       // "Por Operadora"
    QRadioButton* rrb2 = nullptr;       // "Por Producto"
    QRadioButton* rrb3 = nullptr;       // "Por Loteria"
    QPushButton* xbr = nullptr;         // the sub-bank, opens the picker
    QLineEdit* cLoteriar = nullptr;     // hidden: the choice ("code name", "Todos " or the own code)
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* BitBtn1 = nullptr;     // "Exportar a Excel"
    QPushButton* grafi = nullptr;       // "Graficos"
    QPushButton* cmdCerrar = nullptr;
    QLabel* x1 = nullptr;
    QLabel* x2 = nullptr;
    QLabel* x3 = nullptr;
    QLabel* x4 = nullptr;
    QLineEdit* pp = nullptr;            // search on column 1
    QLineEdit* pp1 = nullptr;           // search on column 0
    gvb::rep::ReceiverChoice receiver;

    void Limpiar() override;
    void Rellenar(const QString& mode) override;
    void xbrClick();
    void rrbClick();
    void grafiClick();
    void BitBtn1Click();
    void TablaCellDblClick(int col, int row);

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* e) override;
};
extern TfrmAnaRecNew* frmAnaRecNew;
