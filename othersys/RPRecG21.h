#pragma once
// ".:: REceptores y Agencias Sistemas Consolidados ::.": one level below a sub-bank in the consolidated
// sales: the sub-banks directly below it (tipo "0", code cell green, a double click opens their own
// level) and its own agencies, over the opener's range ("codigo" level 2). "Comision General" is the
// sub-bank's commission one level up; "Diferencia" that commission minus the rounded commissions of
// this level.
//
// A new window per opening, registered with registerForm(frmRPRecG21, true) and shown with
// gvb::rep::openLevel, which releases it when it closes:
//
//   gvb::rep::openLevel<TfrmRPRecG21>(owner, [&](TfrmRPRecG21& f) { f.setInput(level); });
#include "othersys/Consolidada.h"
#include "reports/ReportForm.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmRPRecG21 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmRPRecG21(QWidget* parent = nullptr);
    ~TfrmRPRecG21() override;

    // Inputs (setInput sets them all).
    QLabel* merata2 = nullptr;       // the sub-bank of this level
    QLabel* nombre = nullptr;        // its name
    QLabel* fechaTexto = nullptr;    // objectName "fecha": dd/mm/yyyy
    QLabel* fecha2Texto = nullptr;   // objectName "fecha2"
    QLabel* comige = nullptr;        // "Comision General : "
    void setInput(const gvb::cons::LevelInput& in);

    QLabel* xb = nullptr;
    QLabel* xn = nullptr;
    QLabel* xp = nullptr;
    QLabel* xu = nullptr;
    QLabel* xg = nullptr;
    QLabel* xgr = nullptr;
    QLabel* difere = nullptr;        // "Diferencia :"
    QLineEdit* pp = nullptr;         // two boxes over the grid that filter nothing
    QLineEdit* pp1 = nullptr;
    QPushButton* cmdReporte = nullptr;   // "Imprimir"
    QPushButton* BitBtn1 = nullptr;      // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QAction* ReportexFecha1 = nullptr;   // "Ventas x Sistema"

    void Rellenar(const QString& mode = gvb::rep::kList) override;
    void cmdReporteClick() { Rellenar(gvb::rep::kPrint); }
    void TablaCellDblClick(int row);
    void TablaKeyDown(int key);
    void ReportexFecha1Click();
    void BitBtn1Click();

protected:
    void FormShow() override;

private:
    QDate desde_, hasta_;
    gvb::Decimal comige_;
};
extern TfrmRPRecG21* frmRPRecG21;
