#pragma once
// ".:: Crear Cargo Administrativo ::.": creates or modifies one row of cargos_concepto through
// car_concepto. The list sets traigo ("" create, "X" modify), idcargo and, for a modify, every field
// before showing it. A create clears the name, the first line, the key and gross columns, the filter
// words and the tick, and proposes the console's own code as owner; the kinds, the path, the field
// kinds and positions keep what they last showed. A modify locks the name and the owner: the server
// takes the call as a modify only while both are the stored ones.
// "Aceptar" sends the row once; a refusal is shown and the form stays open; after a save the audit
// text is recorded and the form closes.
#include "core/ListEditor.h"
#include "reports/Selections.h"

#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gvb::othersys {
// The filter words as typed: items end at a comma, or at a blank or line break outside double
// quotes; an item in double quotes keeps its blanks and commas ("" inside stands for one quote); a
// comma at the very end adds an empty item; each item trimmed.
QStringList splitFilterWords(const QString& typed);
// The words back as the form shows them, joined by ", "; a word the split would not give back as it
// is (a blank, a comma or a quote inside, or empty) is written between double quotes.
QString joinFilterWords(const QStringList& words);
}  // namespace gvb::othersys

class TfrmCargos_ad_crea : public gvb::kit::EditorForm {
    Q_OBJECT
public:
    explicit TfrmCargos_ad_crea(QWidget* parent = nullptr);
    ~TfrmCargos_ad_crea() override;

    // Set by the list.
    QLabel* traigo = nullptr;     // "" create, "X" modify (hidden)
    QLabel* idcargo = nullptr;    // the row's id, shown
    QLabel* tipo = nullptr;       // "Creo" or "Modifico" (hidden)
    QLineEdit* recepto = nullptr; // the owner: code, one blank, name (hidden)

    QLineEdit* xdesc = nullptr;        // "Cargo :"
    QPushButton* xbr = nullptr;        // "Receptor :"
    QComboBox* xest_sis = nullptr;     // "Captura en :"
    QComboBox* xdispo = nullptr;       // "Disponible :"
    QComboBox* xnivel = nullptr;       // "Aplicar a :"
    QLineEdit* xlinea = nullptr;       // "Linea inicio:"
    QLineEdit* xruta = nullptr;        // "Ruta de Archivo :"
    QPushButton* Explorar = nullptr;   // "Explorar..."
    QLineEdit* pos_cod_2 = nullptr;    // "Posi. Cod_2"
    std::array<QComboBox*, 11> xC{};   // xC[2] .. xC[10]: "C 2 :" .. "C 10 :"
    std::array<QLineEdit*, 11> xL{};   // xL[1] .. xL[10]: "L 1 :" .. "L10 :"
    QPlainTextEdit* xjson = nullptr;   // the filter words
    QLineEdit* xcol = nullptr;         // "Columna inicio:"
    QLineEdit* ColBrutas = nullptr;    // "Columna Vta Brutas:"
    QCheckBox* MostrarBrutas0 = nullptr;   // "Mostra Brutas en Cero"

    gvb::rep::ReceiverChoice receiver;
    QString& XSQL = receiver.XSQL;

    void xbrClick();
    void ExplorarClick();
    // The options as cargo_data holds them.
    QString cargoData() const;

protected:
    void FormShow() override;
    gvb::Outcome save(TfrmData& d) override;
    QString auditText() const override;
};

extern TfrmCargos_ad_crea* frmCargos_ad_crea;
