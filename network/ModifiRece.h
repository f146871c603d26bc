#pragma once
// ".:: Modificar Receptores ::.": creates (MISION 1) or changes (MISION 2, the code in cCodigo) one
// sub-bank through the stored function b_rec_cre, which answers '1' or the reason it refused. The
// receiver administrator sets MISION and cCodigo through the form kit's fields and shows it.
//
// The twelve options of encargado_ban are twelve combo boxes, packed into one character each when
// saving and read back by position (optionsText / showOptions). The parent is never typed: "Receptor
// Padre" opens the parent picker (TfrmListadorece), which writes xpadre and xnivel ('X' while a
// sub-bank console has not chosen one). The premia mode s is chosen with TfrmSelePremia ("...");
// "Asignar Porcentajes" and "  Asignar Maximos" open the sub-bank's values (changes only).
//
// Only a save the server accepted is audited and closes the editor; a refusal is shown and the editor
// stays open. After a creation the administrator's receptorCreado reads "S" (it rebuilds its tree and selects
// the new code, left in cCodigo) and the console-user list adds the first user of the new sub-bank.
#include "platform/Form.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace gvb::ui {
class AmountBox;
class Memo;
}

class TfrmModifiRece : public TForm {
    Q_OBJECT
    Q_PROPERTY(int MISION MEMBER MISION)
public:
    explicit TfrmModifiRece(QWidget* parent = nullptr);
    ~TfrmModifiRece() override;

    int MISION = 0;                     // 1 create, 2 change (cCodigo set by the caller)
    QString s;                          // premia mode '0'..'3'

    QLineEdit* cCodigo = nullptr;       // "Código:"
    QLineEdit* cNombre = nullptr;       // "Nombre:"
    gvb::ui::Memo* cDireccion = nullptr;// "Dirección:"
    QLineEdit* cTelefono = nullptr;     // "Teléfono:"
    QLineEdit* xpadre = nullptr;        // read-only: the parent code
    QPushButton* Pmodificar = nullptr;  // "Receptor Padre"
    QComboBox* ccEstado = nullptr;      // "Activado", "Desactivado"
    gvb::ui::AmountBox* maxdeuda = nullptr;     // "Maximo Deuda"
    gvb::ui::AmountBox* xminnro = nullptr;      // "Minimo x Nro :"
    gvb::ui::AmountBox* xminticket = nullptr;   // "Minimo x Ticket :"
    QLineEdit* xnivel = nullptr;        // read-only "Nivel :"; 'X' = no parent chosen yet
    QLabel* premiaTexto = nullptr;      // the premia mode's description
    QPushButton* cmdPremia = nullptr;   // "..."
    // The options of encargado_ban, by position.
    QComboBox* xhijo = nullptr;         // 1 "Tiene Ag. Directas"
    QComboBox* xcuenta = nullptr;       // 2
    QComboBox* xteleR = nullptr;        // 3
    QComboBox* xteleA = nullptr;        // 4
    QComboBox* xalar = nullptr;         // 5
    QComboBox* xaviso = nullptr;        // 6 the item text
    QComboBox* xnros = nullptr;         // 7 the item text
    QComboBox* xadmi = nullptr;         // 8
    QComboBox* xmulti = nullptr;        // 9 the item index
    QComboBox* xtopepa = nullptr;       // 10
    QComboBox* xmodire = nullptr;       // 11 the item index
    QComboBox* xmocoage = nullptr;      // 12, hidden at a sub-bank console
    QLabel* Label35 = nullptr;          // xmocoage's caption
    // The sub-bank's averages.
    QLabel* lxter = nullptr;
    QLabel* lxtri = nullptr;
    QLabel* lxgan = nullptr;
    QLabel* lxsin = nullptr;
    QLabel* lxcon = nullptr;
    QLabel* lapremia = nullptr;         // hidden: the stored premia mode
    QPushButton* cmdPorcentajes = nullptr;   // "Asignar Porcentajes"
    QPushButton* cmdMaximos = nullptr;       // "  Asignar Maximos"
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;

    // The premia mode's description ("" for a mode other than '0' to '3').
    static QString premiaText(const QString& mode);
    // The twelve-character options string of the combos, and the combos set from a stored string.
    QString optionsText() const;
    void showOptions(const QString& options);

    void PmodificarClick();
    void cmdPremiaClick();
    void cmdPorcentajesClick();
    void cmdMaximosClick();
    void xavisoChange();
    void xhijoChange();
    void cmdAceptarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;

private:
    void loadReceiver();
    void loadAverages();
    bool loading_ = false;
};

extern TfrmModifiRece* frmModifiRece;
