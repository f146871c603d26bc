#pragma once
// "Desautorizar Movil": lists the mobile devices of an agency chosen in the agency picker (the
// console's scope; a device that never connected shows 0 as its last connection) and withdraws the
// selected one after a confirmation through bl_app_seriales. Its reply, a JSON object, reloads the
// list when "e" is not "0" and shows "m" when it is; a reply of five characters or fewer, one that is
// not a JSON object or one without "e" changes nothing. The form stays open.
//
// On the start-up list: created before anyone signs in, it runs no statement until it is shown.
#include "platform/Form.h"

#include <QString>

class QLineEdit;
class QPushButton;
namespace gvb::ui {
class Grid;
}

class TfrmDesauto_phone : public TForm {
    Q_OBJECT
public:
    explicit TfrmDesauto_phone(QWidget* parent = nullptr);
    ~TfrmDesauto_phone() override;

    QPushButton* xba = nullptr;        // "Cod. Agencia:": opens the agency picker; shows the choice
    QLineEdit* cCodagencia = nullptr;  // hidden: the chosen agency, "code name"; empty for none
    // id "Id", imei "Imei", quien "Autorizo", fecha_aut "Fecha Autoriza", fecha_ult_con "Ultima Conexion"
    gvb::ui::Grid* Tabla = nullptr;
    QPushButton* cmdAgregar = nullptr; // "Desautorizar"
    QPushButton* cmdCerrar = nullptr;
    QString XSQL;                      // the agency picker's statement

    void xbaClick();
    void cargar();
    void cmdAgregarClick();
    void cmdCerrarClick() { Close(); }

protected:
    void FormShow() override;
};

extern TfrmDesauto_phone* frmDesauto_phone;
