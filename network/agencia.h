#pragma once
// ".:: Agencias ::.": creates (MISION 1) or changes (MISION 2) one agency through the stored
// procedures b_agre_age and b_age_mod, nineteen texts each. The agency list sets MISION and, for a
// change, codiage, bancage, mizona and xcobra before every showing; FormShow reads them and
// nothing else is remembered from the last showing: a creation starts from the first-showing values
// of every control (options, Polla, averages included).
//
// The owner is one of the receivers that may own agencies (the hidden `bancas`, scoped to the
// console's sub-tree by gvb::scope::agencyOwners, plus the console's own code at a sub-bank
// console); "* R *", "GRUPO" and "Cobrador" open the pickers. The option string `config` (four
// characters) and the document `age_data` (gvb::json::agencyData) are built from and shown in the
// controls of "Configuracion Adicional :" and the address and date controls. The address is a cascade
// of four lists whose items are "id-name": state, then its municipalities and cities, then the
// municipality's parishes.
//
// "Aceptar" checks ten fields in order, then calls the writer; a refusal or failure is shown and the
// editor stays open with nothing audited. A creation that the server accepted opens the users form
// for the new agency's first user (mode 3) and then its commissions, and closes.
#include "platform/Form.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
namespace gvb::ui {
class AmountBox;
class CodeCombo;
class DatePicker;
class Memo;
}

class TfrmAgencia : public TForm {
    Q_OBJECT
    Q_PROPERTY(int MISION MEMBER MISION)
public:
    explicit TfrmAgencia(QWidget* parent = nullptr);
    ~TfrmAgencia() override;

    // Set by the caller before every showing.
    int MISION = 0;          // 1 create, 2 modify
    QString codiage;         // the agency's code (modify)
    QString bancage;         // its owner's code (modify)
    QString mizona;          // its zone's code (modify)
    QString xcobra;          // its collector's code (carried)

    // Working fields: the ids of the chosen address levels.
    QString id_edo, id_muni, id_parro, id_City;
    int yedo = -1, ymuni = -1, yparro = -1, ycity = -1;

    QLabel* elrece = nullptr;            // the owner as "code name"
    QPushButton* cmdReceptor = nullptr;   // "* R *"
    gvb::ui::CodeCombo* bancas = nullptr;// hidden: the receivers that may own agencies
    QLineEdit* cCodigo = nullptr;        // "Codigo :"
    QLineEdit* cNombre = nullptr;
    gvb::ui::Memo* cDireccion = nullptr;
    QLineEdit* cTelefono = nullptr;
    QComboBox* ccEstado = nullptr;       // "Activado", "Desactivado", "Suspendidas"
    gvb::ui::CodeCombo* combozona = nullptr;   // "code name" per zone
    QLabel* cgrupo = nullptr;            // hidden: the groups text sent
    QLabel* elgrupo = nullptr;           // the groups text shown
    QPushButton* cmdGrupo = nullptr;     // "GRUPO"
    QLabel* cCobrador = nullptr;         // hidden: the stored collector code
    QLabel* tCobrador = nullptr;         // the collector as "code name"
    QPushButton* cmdCobrador = nullptr;   // "Cobrador"
    QComboBox* xeli = nullptr;           // annul permission "SI"/"NO"
    QLineEdit* cPermuta = nullptr;
    gvb::ui::AmountBox* maxdeuda = nullptr;
    gvb::ui::AmountBox* mvd = nullptr;   // maximum daily sale
    QLineEdit* xdiacon = nullptr;        // days of consultation
    gvb::ui::Memo* mensaje = nullptr;    // ticket footer ("Otros Datos")
    // "Configuracion Adicional :"
    QComboBox* xtopepa = nullptr;        // "Topes Padre :" "NO"/"SI"
    QCheckBox* xwasap = nullptr;         // "Envia x WhatsApp "
    QCheckBox* xprimelogo = nullptr;     // "Imprime Logo"
    QComboBox* xtiempo = nullptr;        // "Tiempo Ticket: " "0".."9"
    QLineEdit* xanulados = nullptr;      // "Maximo  Tickets anulados"
    QCheckBox* xotros = nullptr;         // "Polla :" "Activa"
    QLineEdit* xpor_polla = nullptr;     // "% Polla :"
    QWidget* panelCliente = nullptr;     // hidden "Pide Cliente" panel
    QCheckBox* xcliente = nullptr;       // "Pide Cliente"
    // Location.
    QComboBox* xesta = nullptr;          // states "id-name"
    QComboBox* xmuni = nullptr;          // municipalities of the state
    QComboBox* xparro = nullptr;         // parishes of the municipality
    QComboBox* xciudad = nullptr;        // cities of the state
    QLineEdit* xcedula = nullptr;        // identity number of the holder
    gvb::ui::DatePicker* fecha_crea = nullptr;
    gvb::ui::DatePicker* fecha_retira = nullptr;
    // Averages (modify).
    QLabel* lxter = nullptr;
    QLabel* lxtri = nullptr;
    QLabel* lxgan = nullptr;
    QLabel* lxsin = nullptr;
    QLabel* lxcon = nullptr;
    QTabWidget* paginas = nullptr;
    QPushButton* btnpremios = nullptr;   // "Porcentajes - Premios"
    QPushButton* cmdAgregar = nullptr;   // "Aceptar"
    QPushButton* cmdCerrar = nullptr;    // "Cancelar"

    // The option string of the controls, and the controls set from a stored one.
    QString configText() const;
    void showConfig(const QString& config);
    // The id part of an address item ("12-Name" -> "12").
    static QString GetItemID(const QString& item);

    void cmdReceptorClick();
    void cmdGrupoClick();
    void cmdCobradorClick();
    void btnpremiosClick();
    void xestaSelect();
    void xmuniSelect();
    void xparroSelect();
    void xciudadSelect();
    void cCodigoExit();
    void cmdAgregarClick();
    void cmdCerrarClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void limpiom();
    void elestado();
    void elmunicipio();
    void loadOwners();
    void loadZones();
    void setCreateDefaults();
    void loadAgency();
    void loadAverages();
    bool fillAddress(QComboBox* combo, const QString& procedure, const QString& id, const char* idColumn,
                     const char* nameColumn);
    static void positionById(QComboBox* combo, const QString& id);
    bool loading_ = false;
};

extern TfrmAgencia* frmAgencia;
