#pragma once
// ".:: Activar/Desactivar Agencias ::.": the state or the maximum debt of many agencies of one
// receiver at once. The check list shows two heading lines (never tickable) and one fixed-width line
// per agency of the chosen receiver's sub-tree; "Aceptar" checks the amount once, calls b_age_cam_est
// once per ticked agency, audits the agencies whose call succeeded and shows one message naming the
// agencies changed and those refused, with each refusal's text.
#include "platform/Form.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace gvb::ui {
class CheckList;
}

class TfrmActiAge : public TForm {
    Q_OBJECT
public:
    explicit TfrmActiAge(QWidget* parent = nullptr);
    ~TfrmActiAge() override;

    QString XSQL;                       // the receiver picker's statement
    QLineEdit* cLotia = nullptr;        // hidden: the receiver as "code name"
    QPushButton* xbr = nullptr;
    gvb::ui::CheckList* listado = nullptr;
    QRadioButton* activar = nullptr;       // "ACTIVAR"
    QRadioButton* desactivar = nullptr;    // "DESACTIVAR"
    QRadioButton* maximoDeuda = nullptr;   // "MAXIMO DEUDA"
    QLineEdit* maximo = nullptr;           // the amount
    QPushButton* cmdAgregar = nullptr;  // "Aceptar"
    QPushButton* cmdCerrar = nullptr;   // "Cancelar"

    // One agency's line: code to 12, name cut to 30, bank to 12, debt to 14, "Activa"/"Desactiva".
    static QString agencyLine(const QString& code, const QString& name, const QString& bank,
                              const QString& debt, const QString& state);

    void Rellenar();
    void xbrClick();
    void cmdAgregarClick();

protected:
    void FormShow() override;
};

extern TfrmActiAge* frmActiAge;
