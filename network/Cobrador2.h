#pragma once
// ".:: Cobrador ::.": creates (MISION 1) or changes (MISION 2) one collector. The caller sets MISION
// and the hidden label lavaca (the collector's code in mode 2) before every showing. In mode 2 the
// code is locked and names, address, telephone and the stored state are loaded; the password box
// starts empty at every showing, and an empty password keeps the stored one. "Aceptar" sends the
// order through bl_cobradores; a refusal is shown and the editor stays open.
//
// Every collector order, of this editor and of the list's pop-up menu, goes through send(): the
// document written by gvb::json::collectorRequest, bound to the statement's one parameter p_json,
// never spliced into its text.
#include "core/base/JsonText.h"
#include "core/base/Statement.h"
#include "platform/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class Memo;
}

class TfrmCobrador2 : public TForm {
    Q_OBJECT
    Q_PROPERTY(int MISION MEMBER MISION)
public:
    explicit TfrmCobrador2(QWidget* parent = nullptr);
    ~TfrmCobrador2() override;

    // Set by the caller.
    int MISION = 0;                      // 1 add, 2 modify
    QLabel* lavaca = nullptr;            // hidden: the collector's code (mode 2)

    QLabel* codigoDado = nullptr;   // the code as the caller gave it, and one blank
    QString labaca;
    QLineEdit* cCobrador = nullptr;      // "Codigo:"
    QLineEdit* NomCobrador = nullptr;    // "Nombre:"
    QLineEdit* Apecobrador = nullptr;    // "Apellidos:"
    gvb::ui::Memo* DirCobrador = nullptr;   // "Dirección:"
    QLineEdit* Tlfcobrador = nullptr;    // "Telefono:"
    QLineEdit* clave = nullptr;          // "Clave  : " (masked)
    QComboBox* estado = nullptr;         // "Estado :": "Activo", "Desactivo"
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // Sends one order with the twelve values of a collector; the currency sent is always the
    // console's (BMONEDA), whatever the argument says.
    gvb::Outcome bl_cobradores(const QString& usu, const QString& ban, const QString& tok, const QString& orden,
                               const QString& codigo, const QString& clave, const QString& nombres,
                               const QString& apellidos, const QString& direccion, const QString& telefono,
                               const QString& estado, const QString& moneda);
    // CALL bl_cobradores(:p_json) on the shared Query with the request's document; the reply (column
    // `m`) stays readable on the outcome's query.
    static gvb::Outcome send(TfrmData& d, const gvb::json::CollectorRequest& request);

    void cmdAceptarClick();

protected:
    void FormShow() override;
};

extern TfrmCobrador2* frmCobrador2;
