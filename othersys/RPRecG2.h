#pragma once
// ".:: Reporte De Ventas Global Sistemas Consolidados ::.": the sales of every system (the home
// system's and the other systems') per first-level sub-bank over a range of dates, as the server
// consolidates them (bl_venta_global_consolidada, "codigo" level 1). The head bank asks for "Todos"
// or a picked sub-bank; a sub-bank console starts with its own code.
//
// A double click opens the level below the row (TfrmRPRecG21, a new window per opening owned by this
// form); the pop-up "Ventas por Fecha" the row by system (TfrmRPRecG22); F4 the row's year by month
// (TfrmApormesesG). "Imprimir" fills and prints; the grid keeps the hidden tipo of each row, exported
// too.
#include "reports/ReportForm.h"
#include "reports/Selections.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmRPRecG2 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRPRecG2(QWidget* parent = nullptr);
    ~TfrmRPRecG2() override;

    QPushButton* xbr = nullptr;          // "Receptor :"
    QLineEdit* cLoteriar = nullptr;      // hidden: "Todos ", the picked "code name", or the own code
    QLineEdit* pp = nullptr;             // two boxes over the grid that filter nothing, emptied by
    QLineEdit* pp1 = nullptr;            // every showing, date change and fill
    QLabel* xb = nullptr;
    QLabel* xn = nullptr;
    QLabel* xp = nullptr;
    QLabel* xu = nullptr;
    QLabel* xg = nullptr;
    QLabel* xgr = nullptr;
    QPushButton* bsSkinButton1 = nullptr;   // "Procesar"
    QPushButton* cmdReporte = nullptr;      // "Imprimir"
    QPushButton* BitBtn1 = nullptr;         // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QAction* repo = nullptr;                // "Ventas por Fecha"
    gvb::rep::ReceiverChoice receiver;

    void Rellenar(const QString& mode = gvb::rep::kList) override;
    void bsSkinButton1Click() { Rellenar(gvb::rep::kList); }
    void cmdReporteClick() { Rellenar(gvb::rep::kPrint); }
    void xbrClick();
    void repoClick();
    void TablaCellDblClick(int row);
    void TablaKeyDown(int key);
    void BitBtn1Click();

protected:
    void FormShow() override;
    void Limpiar() override;
};
extern TfrmRPRecG2* frmRPRecG2;
