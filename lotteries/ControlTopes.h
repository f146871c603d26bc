#pragma once
// ".:: Control Topes de Premiacion -- Agencias ::.": the combinations of prize values (triple,
// terminal, up/down, point, four digits) the agencies below a receiver use, per product and kind of
// lottery (bl_val_pre_moni). A double click on a combination lists its agencies (Tfrmct0), and from
// there one agency's value rows (TfrmControlTopes1). The values are shown with two decimals and
// handed on exactly as stored, so the agencies found are those of the line chosen.
#include "platform/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmControlTopes : public TForm {
    Q_OBJECT
public:
    explicit TfrmControlTopes(QWidget* parent = nullptr);
    ~TfrmControlTopes() override;

    QPushButton* xbr = nullptr;        // "Receptor :"
    QLineEdit* cLoteriar = nullptr;    // hidden: "code name", or "Todos "
    QString XSQL;
    QComboBox* cGrupo = nullptr;       // "Todos", then the group codes
    QComboBox* cAgencia = nullptr;     // "Tipo de Loteria": Todas, Sin_Signo, Con_Signo, Cuatro_Cifras, Figuras
    // Columns by name: pro "Producto", sig "Signo", tri "Triple", ter "Terminales", arab "Arriba/Aba",
    // pun "Punta", cf4 "4 Cifras" (the five values exact, shown "###,###,##0.00").
    gvb::ui::Grid* Tabla = nullptr;
    QString SQL;                       // the last statement run
    QPushButton* cmdProcesar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    void xbrClick();
    void cmdProcesarClick();
    void TablaDblClick();

    static inline const QString kValueFormat = QStringLiteral("###,###,##0.00");

protected:
    void FormShow() override;
};

extern TfrmControlTopes* frmControlTopes;
