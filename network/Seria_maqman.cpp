/*
 * Edits one device's agency and status. The caller fills idDispositivo, serial, the hidden
 * cCodAgencia and cEstado, and MISION before showing the form. FormShow turns the stored status
 * letter into its word in EstUsu and copies the agency onto the xba button. The status combo and
 * the agency picker then write the user's choices back into EstUsu and cCodAgencia.
 * cmdAgregarClick sends the id, the agency code and the first letter of EstUsu to b_maq_mod. It
 * audits and closes only when that call succeeds.
 */
#include "network/Seria_maqman.h"

#include "core/Data.h"
#include "core/Pickers.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The destructor resets this global only when it points at the instance being destroyed.
TfrmSeria_maqman* frmSeria_maqman = nullptr;

TfrmSeria_maqman::TfrmSeria_maqman(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmSeria_maqman"));
    setCaption(QStringLiteral("..:: Mantenimiento Maquinitas ::.."));
    resize(440, 240);

    idDispositivo = named(new QLabel(this), QStringLiteral("idDispositivo"));
    serial = named(new QLineEdit(this), QStringLiteral("serial"));
    serial->setMaxLength(40);   // seriales_maq.serial
    cCodAgencia = named(new QLineEdit(this), QStringLiteral("cCodAgencia"));
    cCodAgencia->hide();
    xba = named(new QPushButton(this), QStringLiteral("xba"));
    EstUsu = named(new QLineEdit(this), QStringLiteral("EstUsu"));
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado"), QStringLiteral("Prueba"),
                        QStringLiteral("Tamperizado")});
    // No item is selected, so the combo does not suggest a status. EstUsu keeps showing the stored
    // word until the user activates an item.
    ccEstado->setCurrentIndex(-1);
    cEstado = named(new QLineEdit(this), QStringLiteral("cEstado"));
    cEstado->hide();

    auto* status = new QHBoxLayout;
    status->addWidget(EstUsu, 1);
    status->addWidget(ccEstado, 1);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("ID :"), idDispositivo);
    fields->addRow(QStringLiteral("Serial :"), serial);
    fields->addRow(QStringLiteral("Agencia :"), xba);
    fields->addRow(QStringLiteral("Estado:"), status);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addStretch();
    outer->addLayout(buttons.layout());

    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
    on(ccEstado, &QComboBox::activated, [this] { ccEstadoChange(); });
}

TfrmSeria_maqman::~TfrmSeria_maqman() {
    // The global is cleared only when it is this instance, so a pointer to another live instance
    // is left untouched.
    if (frmSeria_maqman == this) frmSeria_maqman = nullptr;
}

// The match is exact and case-sensitive on the whole string. "a", "AX" and an empty letter all
// give the empty result.
QString TfrmSeria_maqman::statusWord(const QString& letter) {
    if (letter == QLatin1String("A")) return QStringLiteral("Activado");
    if (letter == QLatin1String("D")) return QStringLiteral("Desactivado");
    if (letter == QLatin1String("P")) return QStringLiteral("Prueba");
    if (letter == QLatin1String("T")) return QStringLiteral("Tamperizado");
    return {};
}

void TfrmSeria_maqman::FormShow() {
    // An unknown or empty letter leaves EstUsu with whatever it already held, because the empty
    // word is not written.
    const QString word = statusWord(cEstado->text());
    if (!word.isEmpty()) EstUsu->setText(word);
    // The button's caption mirrors the hidden agency text, which the agency picker updates as
    // well.
    xba->setText(cCodAgencia->text());
    XSQL = QStringLiteral("SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca");
}

// EstUsu holds the word, and Aceptar sends only its first letter: picking "Tamperizado" makes the
// letter "T".
void TfrmSeria_maqman::ccEstadoChange() { EstUsu->setText(ccEstado->currentText()); }

void TfrmSeria_maqman::xbaClick() {
    // Only agencies: an extra row would be stored as an agency code that does not exist.
    gvb::pickAgency(xba, cCodAgencia, {XSQL, this, 8, 80, QString()});
}

void TfrmSeria_maqman::cmdAgregarClick() {
    // Any MISION other than 2, including the default 0, sends nothing and leaves the form open.
    if (MISION != 2) return;
    // An empty EstUsu gives an empty letter, which is sent as it is.
    const QString letter = EstUsu->text().left(1);
    TfrmData& d = data();
    // Retry::Write, and the arguments are the device id, the agency code taken from cCodAgencia by
    // TfrmData::mino, and the status letter.
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query, QStringLiteral("b_maq_mod"),
                                  {idDispositivo->text(), TfrmData::mino(cCodAgencia->text()), letter});
    if (!r) {
        gvb::showFailure(r);   // the server stored nothing: the form stays open to correct it
        return;
    }
    // The audit runs only after a successful call, so a refused change leaves no audit line.
    d.audit(QStringLiteral("Modificar Maquinitas Serial:") + serial->text() + QStringLiteral(" Agencia:") +
            cCodAgencia->text() + QStringLiteral(" Status:") + letter);
    Close();
}
