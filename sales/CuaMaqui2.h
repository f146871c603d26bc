#pragma once
// ".:: Reporte de Vtas por Dispositivo ::.": the sales of a period per kind of selling device
// (bl_ventas_equipo), for every sub-bank the caller reaches or one sub-bank's sub-tree, and one group
// or all; a double click details the row's kind per device (TfrmCuaMaqui21).
#include "reports/ReportForm.h"
#include "reports/Selections.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gvb::ui {
class CodeCombo;
}

class TfrmcuaMaqui2 : public gvb::rep::ReportForm {
    Q_OBJECT
public:
    explicit TfrmcuaMaqui2(QWidget* parent = nullptr);
    ~TfrmcuaMaqui2() override;

    QPushButton* xbr = nullptr;          // the sub-bank
    QLineEdit* cLotia = nullptr;         // hidden: "Todos ", or "code name"
    gvb::ui::CodeCombo* cGrupo = nullptr;
    gvb::ui::Grid* Lista = nullptr;
    QLabel* xtotaltick = nullptr;
    QLabel* xtotalventa = nullptr;
    QPushButton* busco = nullptr;        // "Procesar"
    QPushButton* BitBtn1 = nullptr;      // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;

    QString fec1, fec2;                  // the last run's dates, 'yyyy-mm-dd'
    QString orden = gvb::scope::kAllItem;
    gvb::rep::ReceiverChoice receiver;

    void Rellenar(const QString& mode) override;
    void Grupos();
    void xbrClick();
    void ListaCellDblClick(int row);
    void BitBtn1Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
extern TfrmcuaMaqui2* frmcuaMaqui2;
