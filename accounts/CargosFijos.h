#pragma once
// The agencies' fixed charges: an amount charged to an agency on chosen weekdays, active or not,
// kept by the server in desc_cargos_fijos and posted at each day open. "Agregar Cargo" adds one
// (AgrCarAge), "Eliminar Cargo" deletes one (EliCarAge) and "Cargos Fijos" prints the charges of one
// agency or of all. The agencies offered are those hanging directly from the console's bank.
#include "platform/Form.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gvb::report {
class Report;
}
namespace gvb::ui {
class AmountBox;
class CheckList;
}

class TfrmAgrCargo : public TForm {
    Q_OBJECT
public:
    explicit TfrmAgrCargo(QWidget* parent = nullptr);
    ~TfrmAgrCargo() override;

    QComboBox* cCodAgencia = nullptr;     // "CODE  NAME"
    QLineEdit* Concepto = nullptr;
    gvb::ui::AmountBox* Monto = nullptr;
    gvb::ui::CheckList* Listado = nullptr;
    QComboBox* ccEstado = nullptr;        // "Activado", "Desactivado"
    QLineEdit* DiaLoteria = nullptr;      // hidden: the day mask
    QPushButton* cmdAgregar = nullptr;    // "Aceptar"
    QPushButton* cmdCerrar = nullptr;

    void cmdAgregarClick();

protected:
    void FormShow() override;
};
extern TfrmAgrCargo* frmAgrCargo;

class TfrmEliCargo : public TForm {
    Q_OBJECT
public:
    explicit TfrmEliCargo(QWidget* parent = nullptr);
    ~TfrmEliCargo() override;

    QComboBox* cCodAgencia = nullptr;     // agency codes
    QComboBox* Concepto = nullptr;        // the agency's charges, "DESCRIPCION(BS. MONTO)"
    QPlainTextEdit* idsCargos = nullptr;   // hidden: the charges' ids, line n for item n of Concepto
    QPushButton* cmdAgregar = nullptr;    // "Borrar"
    QPushButton* cmdCerrar = nullptr;

    void cCodAgenciaChange();
    void cmdAgregarClick();

protected:
    void FormShow() override;
};
extern TfrmEliCargo* frmEliCargo;

class TfrmRPTCargos : public TForm {
    Q_OBJECT
public:
    explicit TfrmRPTCargos(QWidget* parent = nullptr);
    ~TfrmRPTCargos() override;

    QComboBox* cCodAgencia = nullptr;     // "TODAS" and the agency codes
    QPushButton* cmdReporte = nullptr;    // "Reportes"
    QPushButton* cmdCerrar = nullptr;

    void cmdReporteClick();
    // The statement of the chosen agency, or of every charge the console may see.
    QString statement() const;

    struct PrintTexts {
        QString bankName;
        QString time;
        QString date;
    };
    static void buildReport(gvb::report::Report& r, const PrintTexts& t);

protected:
    void FormShow() override;
};
extern TfrmRPTCargos* frmRPTCargos;
