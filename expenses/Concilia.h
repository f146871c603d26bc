#pragma once
// ".:: Conciliacion ::.": the expenses of a period in one currency, of every state or of one, and the
// change of a listed expense's conciliation state through TfrmCambiaEstado; the printed list and the
// workbook.
#include "expenses/PeriodList.h"

class QAction;
class QPushButton;

class TfrmConcilia : public gvb::expenses::PeriodList {
    Q_OBJECT
public:
    explicit TfrmConcilia(QWidget* parent = nullptr);
    ~TfrmConcilia() override;
    // The list's titles and columns (its print is registered with them).
    static Spec listSpec();

    QComboBox* xestado = nullptr;   // "Todos", "Pendiente", "Conciliado", "Verificar"
    QPushButton* cmdProcesar = nullptr;
    QPushButton* cmdReportes = nullptr;
    QPushButton* BitBtn2 = nullptr;   // "Exportar a Excel"
    QPushButton* cmdCerrar = nullptr;
    QAction* CambiarEstado = nullptr;   // the grid's "Cambiar Estado"

    void CambiarEstadoClick();

protected:
    void FormShow() override;
    QString state() override;
};

extern TfrmConcilia* frmConcilia;
