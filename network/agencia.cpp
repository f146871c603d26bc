/*
 * Creates (MISION 1) or edits an agency, filling one form from three sources. Those are the
 * agencias_banca row, its age_data JSON document for location, identity, dates and Polla settings,
 * and its four-character config string for the options. FormShow runs with loading_ set. It
 * reloads the state list, the owners and the zones, then either applies creation defaults or calls
 * loadAgency for the agency the caller named in codiage. The location combos form a cascade. A
 * state loads its municipalities and cities, and a municipality loads its parishes. Each item is
 * "id-name", and id_edo, id_muni, id_parro and id_City keep the chosen ids. cmdAgregarClick checks
 * the fields, rebuilds the config and the document and calls b_agre_age or b_age_mod. After a
 * creation it opens the new agency's first user and its percentages.
 */
#include "network/agencia.h"

#include "core/Data.h"
#include "core/FormFields.h"
#include "core/GridFill.h"
#include "core/base/JsonText.h"
#include "core/base/Scope.h"
#include "network/SeleCobra.h"
#include "network/SeleGrupo.h"
#include "network/SeleRece2.h"
#include "network/UserAge.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Style.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"
#include "platform/base/NumberMask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

// The destructor resets this global only when it points at the instance being destroyed.
TfrmAgencia* frmAgencia = nullptr;

namespace {

// What agencias_banca holds (longer values would fail the call).
constexpr int kAgenciaCode = 10;
// These limits go to setMaxLength on the matching boxes.
constexpr int kAgenciaName = 100;
constexpr int kAgenciaAddress = 500;
constexpr int kAgenciaPhone = 50;
constexpr int kAgenciaFooter = 99;

// xeli lists "SI" first while xtopepa lists "NO" first, so index 0 means different things in the
// two combos.
const QString kAgenciaNo = QStringLiteral("NO");
const QString kAgenciaSi = QStringLiteral("SI");

// The position counts from 1: agenciaAt("10", 2) is '0', and agenciaAt("10", 3) is a null QChar
// because it is past the end.
QChar agenciaAt(const QString& s, int position) { return position <= s.size() ? s.at(position - 1) : QChar(); }

// The ticket footer a new agency starts with.
const QStringList& agenciaFooter() {
    // The four lines setCreateDefaults puts into the ticket message of a new agency.
    static const QStringList lines{QStringLiteral(" NO HAY RECLAMOS DESPUES"), QStringLiteral("       DEL SORTEO"),
                                   QStringLiteral("   CADUCA A LOS 5 DIAS"), QStringLiteral("       S U E R T E")};
    return lines;
}

}  // namespace

TfrmAgencia::TfrmAgencia(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAgencia"));
    setCaption(QStringLiteral(".:: Agencias ::."));

    auto edit = [this](const char* name, int maxLength) {
        auto* e = named(new QLineEdit(this), QString::fromLatin1(name));
        // A length of 0 or less keeps QLineEdit's own limit.
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };
    auto combo = [this](const char* name, const QStringList& items) {
        auto* c = named(new QComboBox(this), QString::fromLatin1(name));
        c->addItems(items);
        return c;
    };
    auto check = [this](const char* name, const QString& caption) {
        return named(new QCheckBox(caption, this), QString::fromLatin1(name));
    };
    auto label = [this](const char* name) { return named(new QLabel(this), QString::fromLatin1(name)); };

    elrece = label("elrece");
    cmdReceptor = named(new QPushButton(QStringLiteral("* R *"), this), QStringLiteral("cmdReceptor"));
    bancas = named(new gvb::ui::CodeCombo(this), QStringLiteral("bancas"));
    // The hidden combo holds the owners with their codes; loadAgency uses it to turn the owner
    // code into the text elrece shows.
    bancas->hide();
    cCodigo = edit("cCodigo", kAgenciaCode);
    cNombre = edit("cNombre", kAgenciaName);
    cDireccion = named(new gvb::ui::Memo(this), QStringLiteral("cDireccion"));
    cDireccion->setMaxLength(kAgenciaAddress);
    cDireccion->setMaximumHeight(60);
    cTelefono = edit("cTelefono", kAgenciaPhone);
    ccEstado = combo("ccEstado", {QStringLiteral("Activado"), QStringLiteral("Desactivado"), QStringLiteral("Suspendidas")});
    combozona = named(new gvb::ui::CodeCombo(this), QStringLiteral("combozona"));
    cgrupo = label("cgrupo");
    // cgrupo holds the group as stored, while elgrupo shows the current choice. Aceptar copies
    // elgrupo back into cgrupo before sending.
    cgrupo->hide();
    elgrupo = label("elgrupo");
    cmdGrupo = named(new QPushButton(QStringLiteral("GRUPO"), this), QStringLiteral("cmdGrupo"));
    cCobrador = label("cCobrador");
    cCobrador->hide();
    tCobrador = label("tCobrador");
    cmdCobrador = named(new QPushButton(QStringLiteral("Cobrador"), this), QStringLiteral("cmdCobrador"));
    xeli = combo("xeli", {kAgenciaSi, kAgenciaNo});
    // Three characters are allowed, but Aceptar takes only whole numbers from 3 to 6.
    cPermuta = edit("cPermuta", 3);
    // The two amounts, read by the amount rule; the routine gets their plain text.
    maxdeuda = named(new gvb::ui::AmountBox(this, QStringLiteral("Maximo Deuda")), QStringLiteral("maxdeuda"));
    maxdeuda->setMaxLength(20);   // a grouped amount ("999,999,999,999.99")
    mvd = named(new gvb::ui::AmountBox(this, QStringLiteral("Maximo Venta x Dia")), QStringLiteral("mvd"));
    mvd->setMaxLength(20);
    xdiacon = edit("xdiacon", 3);
    mensaje = named(new gvb::ui::Memo(this), QStringLiteral("mensaje"));
    mensaje->setMaxLength(kAgenciaFooter);

    xtopepa = combo("xtopepa", {kAgenciaNo, kAgenciaSi});
    xwasap = check("xwasap", QStringLiteral("Envia x WhatsApp "));
    xprimelogo = check("xprimelogo", QStringLiteral("Imprime Logo"));
    // The item's index equals its digit, which configText sends as the fourth config character.
    xtiempo = combo("xtiempo", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    xanulados = edit("xanulados", 3);
    xotros = check("xotros", QStringLiteral("Activa"));
    xpor_polla = edit("xpor_polla", 2);
    panelCliente = named(new QWidget(this), QStringLiteral("panelCliente"));
    xcliente = named(new QCheckBox(QStringLiteral("Pide Cliente"), panelCliente), QStringLiteral("xcliente"));
    (new QHBoxLayout(panelCliente))->addWidget(xcliente);
    // The panel is hidden, but xcliente is still loaded from and saved to the document.
    panelCliente->hide();

    xesta = combo("xesta", {});
    xmuni = combo("xmuni", {});
    xparro = combo("xparro", {});
    xciudad = combo("xciudad", {});
    xcedula = edit("xcedula", 30);
    fecha_crea = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha_crea"));
    fecha_retira = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha_retira"));

    lxter = label("lxter");
    lxtri = label("lxtri");
    lxgan = label("lxgan");
    lxsin = label("lxsin");
    lxcon = label("lxcon");

    // Without auto-default, Enter in a field does not press one of these picker buttons.
    for (QPushButton* b : {cmdReceptor, cmdGrupo, cmdCobrador}) b->setAutoDefault(false);
    // Puts a stretching display widget next to its button.
    auto row = [](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a, 1);
        h->addWidget(b);
        return h;
    };

    auto* datos = new QFormLayout;
    datos->addRow(QStringLiteral("Receptor :"), row(elrece, cmdReceptor));
    datos->addRow(QStringLiteral("Codigo :"), cCodigo);
    datos->addRow(QStringLiteral("Nombre :"), cNombre);
    datos->addRow(QStringLiteral("Direccion :"), cDireccion);
    datos->addRow(QStringLiteral("Telefono :"), cTelefono);
    datos->addRow(QStringLiteral("Estado :"), ccEstado);
    datos->addRow(QStringLiteral("Zona :"), combozona);
    datos->addRow(QStringLiteral("Grupo :"), row(elgrupo, cmdGrupo));
    datos->addRow(QStringLiteral("Cobrador :"), row(tCobrador, cmdCobrador));
    datos->addRow(QStringLiteral("Elimina Tickets :"), xeli);
    datos->addRow(QStringLiteral("Nro. Maximo Permuta :"), cPermuta);
    datos->addRow(QStringLiteral("Maximo Deuda :"), maxdeuda);
    datos->addRow(QStringLiteral("Maximo Venta x Dia :"), mvd);
    datos->addRow(QStringLiteral("Dias de Consulta :"), xdiacon);

    auto* ubicacion = new QFormLayout;
    ubicacion->addRow(QStringLiteral("Estado :"), xesta);
    ubicacion->addRow(QStringLiteral("Municipio :"), xmuni);
    ubicacion->addRow(QStringLiteral("Parroquia :"), xparro);
    ubicacion->addRow(QStringLiteral("Ciudad :"), xciudad);
    ubicacion->addRow(QStringLiteral("Cedula :"), xcedula);
    ubicacion->addRow(QStringLiteral("Fecha Creacion :"), fecha_crea);
    ubicacion->addRow(QStringLiteral("Fecha Retiro :"), fecha_retira);

    auto* config = new QGroupBox(QStringLiteral("Configuracion Adicional :"), this);
    auto* opciones = new QFormLayout(config);
    opciones->addRow(QStringLiteral("Topes Padre :"), xtopepa);
    auto* celular = new QGroupBox(QStringLiteral("Taquilla Celular"), config);
    auto* cel = new QVBoxLayout(celular);
    cel->addWidget(xwasap);
    cel->addWidget(xprimelogo);
    opciones->addRow(celular);
    opciones->addRow(QStringLiteral("Tiempo Ticket: "), xtiempo);
    opciones->addRow(QStringLiteral("Maximo  Tickets anulados"), xanulados);
    opciones->addRow(QStringLiteral("Polla :"), xotros);
    opciones->addRow(QStringLiteral("% Polla :"), xpor_polla);
    opciones->addRow(panelCliente);

    auto* promedios = new QFormLayout;
    promedios->addRow(QStringLiteral("% Ter: "), lxter);
    promedios->addRow(QStringLiteral("% Triple: "), lxtri);
    promedios->addRow(QStringLiteral("% G Y P: "), lxgan);
    promedios->addRow(QStringLiteral("Pro. Premios sin Signo: "), lxsin);
    promedios->addRow(QStringLiteral("Pro. Premios con Signo: "), lxcon);

    auto* principal = new QWidget(this);
    auto* cuerpo = new QHBoxLayout(principal);
    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(datos);
    izquierda->addLayout(promedios);
    auto* derecha = new QVBoxLayout;
    derecha->addLayout(ubicacion);
    derecha->addWidget(config);
    cuerpo->addLayout(izquierda, 1);
    cuerpo->addLayout(derecha, 1);
    auto* otros = new QWidget(this);
    auto* otrosLayout = new QFormLayout(otros);
    otrosLayout->addRow(QStringLiteral("Mensaje del Ticket :"), mensaje);
    paginas = named(new QTabWidget(this), QStringLiteral("paginas"));
    paginas->addTab(principal, QStringLiteral("Datos"));
    paginas->addTab(otros, QStringLiteral("Otros Datos"));

    gvb::ui::ButtonRow buttons(this);
    // The percentages button sits left of the stretch, apart from Aceptar and Cancelar.
    btnpremios = buttons.add(QStringLiteral("Porcentajes - Premios"), QStringLiteral("btnpremios"), [this] { btnpremiosClick(); });
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(paginas);
    outer->addLayout(buttons.layout());

    // The code takes ASCII letters and digits (and Bell, Backspace, Enter); anything else is dropped
    // with a beep. The annulled tickets take digits only.
    gvb::ui::KeyFilter::install(cCodigo, gvb::ui::KeyFilter::codeChars(), gvb::ui::KeyFilter::DropBeep);
    gvb::ui::KeyFilter::install(xanulados, gvb::ui::KeyFilter::withControl(gvb::ui::KeyFilter::digits()),
                                gvb::ui::KeyFilter::Drop);
    // This filter is what turns leaving the code field into cCodigoExit.
    cCodigo->installEventFilter(this);

    on(cmdReceptor, &QPushButton::clicked, [this] { cmdReceptorClick(); });
    on(cmdGrupo, &QPushButton::clicked, [this] { cmdGrupoClick(); });
    on(cmdCobrador, &QPushButton::clicked, [this] { cmdCobradorClick(); });
    // activated fires only on a user's choice, so the setCurrentIndex calls made while loading do
    // not restart the cascade.
    on(xesta, &QComboBox::activated, [this] { xestaSelect(); });
    on(xmuni, &QComboBox::activated, [this] { xmuniSelect(); });
    on(xparro, &QComboBox::activated, [this] { xparroSelect(); });
    on(xciudad, &QComboBox::activated, [this] { xciudadSelect(); });
    // Choosing a date shows it again after a blank display.
    on(fecha_crea, &QDateEdit::dateChanged, [this] {
        // loading_ keeps FormShow's own date settings from changing the display format.
        if (!loading_ && fecha_crea->isBlank()) fecha_crea->setFormat(QString());
    });
    on(fecha_retira, &QDateEdit::dateChanged, [this] {
        if (!loading_ && fecha_retira->isBlank()) fecha_retira->setFormat(QString());
    });
}

TfrmAgencia::~TfrmAgencia() {
    if (frmAgencia == this) frmAgencia = nullptr;
}

bool TfrmAgencia::eventFilter(QObject* watched, QEvent* event) {
    // isVisible keeps a focus loss while the form is hidden or closing from running the check.
    if (watched == cCodigo && event->type() == QEvent::FocusOut && isVisible()) {
        // Only a move to another control of this form counts as leaving the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // An ActiveWindowFocusReason or PopupFocusReason focus loss, as when another window or a
        // popup takes focus, does not run the code check.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
            reason == Qt::OtherFocusReason)
            cCodigoExit();
    }
    // Every event, this one included, is still passed on to TForm.
    return TForm::eventFilter(watched, event);
}

// Cuts at the first dash: "12-Caracas" gives "12", and an item with no dash is returned whole.
QString TfrmAgencia::GetItemID(const QString& item) {
    const qsizetype p = item.indexOf(QLatin1Char('-'));
    return p < 0 ? item : item.left(p);
}

// One character each for the parent limits, WhatsApp, the logo and the ticket time. "SI", WhatsApp
// checked, logo unchecked and time "5" give "1105"; a blank time combo gives "0".
QString TfrmAgencia::configText() const {
    auto box = [](const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    const QString tiempo = xtiempo->currentIndex() >= 0 ? xtiempo->currentText() : QStringLiteral("0");
    return (xtopepa->currentText() == kAgenciaNo ? QStringLiteral("0") : QStringLiteral("1")) + box(xwasap) +
           box(xprimelogo) + tiempo;
}

// The reverse of configText: "1105" selects "SI", checks WhatsApp, unchecks the logo and picks
// time 5. A shorter string such as "1" turns the missing options off and leaves the time combo as
// it was.
void TfrmAgencia::showConfig(const QString& config) {
    auto on = [&](int position) {   // '0' or a missing character is off, anything else on
        const QChar c = agenciaAt(config, position);
        return !c.isNull() && c != u'0';
    };
    xtopepa->setCurrentIndex(on(1) ? 1 : 0);
    xwasap->setChecked(on(2));
    xprimelogo->setChecked(on(3));
    if (config.size() > 3) {
        const int d = agenciaAt(config, 4).digitValue();
        // A fourth character that is not a digit inside the combo's range leaves the time as it
        // was.
        if (d >= 0 && d < xtiempo->count()) xtiempo->setCurrentIndex(d);
    }
}

// ---- showing -------------------------------------------------------------------------------------

void TfrmAgencia::FormShow() {
    TfrmData& d = data();
    // The date handlers look at this flag, so the dates set below keep the format chosen here.
    loading_ = true;
    fecha_crea->setDate(d.SDate());
    fecha_crea->setFormat(QString());
    fecha_retira->setFormat(QString());
    // The combos and ids are cleared before elestado refills the state list, so no id from the
    // agency shown last survives.
    limpiom();
    elestado();
    loadOwners();
    loadZones();
    maxdeuda->clear();
    mensaje->setText(QString());
    // The numeric state is reset; loadAgency sets yedo again from the document.
    yedo = ymuni = yparro = ycity = -1;
    // A deep blue: the look paints a button lighter than its fill, and white must read on both.
    gvb::ui::buttonReadable(cmdGrupo, QColor(0, 0, 128), Qt::white);
    ccEstado->setVisible(true);
    for (QLabel* l : {lxter, lxtri, lxgan, lxsin, lxcon}) l->clear();
    cmdAgregar->setText(QStringLiteral("Aceptar"));
    cmdCerrar->setText(QStringLiteral("Cancelar"));
    // MISION 1 creates an agency; any other value loads the agency named by codiage.
    if (MISION == 1) {
        setCreateDefaults();
    } else {
        loadAgency();
    }
    loading_ = false;
}

// This restores the button that setCreateDefaults hides, so the next showing starts with it
// visible.
void TfrmAgencia::FormClose() { btnpremios->setVisible(true); }

void TfrmAgencia::limpiom() {
    for (QComboBox* c : {xesta, xmuni, xparro, xciudad}) c->clear();
    id_edo.clear();
    id_muni.clear();
    id_parro.clear();
    id_City.clear();
}

// A null id calls the routine with no argument, as the state list does. Any other id, even an
// empty one, is sent as the single argument.
bool TfrmAgencia::fillAddress(QComboBox* combo, const QString& procedure, const QString& id, const char* idColumn,
                              const char* nameColumn) {
    TfrmData& d = data();
    gvb::SqlArgs args;
    if (!id.isNull()) args.push_back(id);
    const gvb::Outcome r = d.call(gvb::Retry::Read, d.Query2, procedure, args);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    // Signals stay blocked while the combo is refilled, and the earlier blocking state is restored
    // afterwards.
    const bool was = combo->blockSignals(true);
    combo->clear();
    gvb::fillCombo(*combo, *r.query(),
                   {{QString::fromLatin1(idColumn), QString::fromLatin1(nameColumn)}, QStringLiteral("-")});
    // A freshly filled list starts with nothing selected; positionById or the user picks the item.
    combo->setCurrentIndex(-1);
    combo->blockSignals(was);
    return true;
}

void TfrmAgencia::positionById(QComboBox* combo, const QString& id) {
    // An empty id, or one that matches no item, leaves the current selection alone.
    if (id.isEmpty()) return;
    for (int i = 0; i < combo->count(); ++i)
        if (GetItemID(combo->itemText(i)) == id) {
            combo->setCurrentIndex(i);
            return;
        }
}

void TfrmAgencia::elestado() {
    fillAddress(xesta, QStringLiteral("b_direccion_e"), QString(), "id_estado", "estado");
}

// Rebuilds the cascade below a state from the stored ids when an agency is loaded. Each failed
// call stops the rest. The parishes are asked for with id_muni even when no municipality matched
// it.
void TfrmAgencia::elmunicipio() {
    for (QComboBox* c : {xmuni, xparro, xciudad}) c->clear();
    if (!fillAddress(xmuni, QStringLiteral("b_direccion_m"), id_edo, "id_municipio", "municipio")) return;
    positionById(xmuni, id_muni);
    if (!fillAddress(xparro, QStringLiteral("b_direccion_p"), id_muni, "id_parroquia", "parroquia")) return;
    if (!fillAddress(xciudad, QStringLiteral("b_direccion_c"), id_edo, "id_ciudad", "ciudad")) return;
    positionById(xparro, id_parro);
    positionById(xciudad, id_City);
}

void TfrmAgencia::xestaSelect() {
    // A new state invalidates every choice below it, so the lists and their ids are emptied first.
    for (QComboBox* c : {xmuni, xparro, xciudad}) c->clear();
    id_muni.clear();
    id_parro.clear();
    id_City.clear();
    id_edo = xesta->currentIndex() >= 0 ? GetItemID(xesta->currentText()) : QString();
    if (id_edo.isEmpty()) return;
    if (!fillAddress(xmuni, QStringLiteral("b_direccion_m"), id_edo, "id_municipio", "municipio")) return;
    // Cities hang on the state, not the municipality, so they load here; parishes wait for a
    // municipality.
    fillAddress(xciudad, QStringLiteral("b_direccion_c"), id_edo, "id_ciudad", "ciudad");
}

void TfrmAgencia::xmuniSelect() {
    // A new municipality clears only the parish list and its id; the city choice stays.
    xparro->clear();
    id_parro.clear();
    id_muni = xmuni->currentIndex() >= 0 ? GetItemID(xmuni->currentText()) : QString();
    if (id_muni.isEmpty()) return;
    fillAddress(xparro, QStringLiteral("b_direccion_p"), id_muni, "id_parroquia", "parroquia");
}

void TfrmAgencia::xparroSelect() { id_parro = xparro->currentIndex() >= 0 ? GetItemID(xparro->currentText()) : QString(); }

void TfrmAgencia::xciudadSelect() {
    id_City = xciudad->currentIndex() >= 0 ? GetItemID(xciudad->currentText()) : QString();
}

// Fills the hidden owner combo from the statement gvb::scope::agencyOwners builds, with each
// item's code as its data. A failed read leaves the combo empty.
void TfrmAgencia::loadOwners() {
    TfrmData& d = data();
    bancas->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, gvb::scope::agencyOwners(d));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillCombo(*bancas, *r.query(),
                   {{QStringLiteral("codigo_ban"), QStringLiteral("nombre_ban")}, QStringLiteral(" "), false,
                    QStringLiteral("codigo_ban")});
    // A sub-bank console may own agencies itself: its code, then one blank.
    if (d.Tipo == u"R" && bancas->findData(d.BDBANCA) < 0) bancas->addItem(d.BDBANCA + QLatin1Char(' '), d.BDBANCA);
}

void TfrmAgencia::loadZones() {
    TfrmData& d = data();
    combozona->clear();
    // Zones come with their codes as item data, which loadAgency matches against mizona.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT * from b_zonas"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillCombo(*combozona, *r.query(),
                   {{QStringLiteral("cod_zona"), QStringLiteral("nom_zona")}, QStringLiteral(" "), false,
                    QStringLiteral("cod_zona")});
}

void TfrmAgencia::setCreateDefaults() {
    // The retirement date starts blank for a new agency.
    fecha_retira->setFormat(QStringLiteral(" "));
    cmdReceptor->setEnabled(true);
    for (QLabel* l : {elrece, elgrupo, cgrupo, tCobrador, cCobrador}) l->clear();
    cCodigo->setEnabled(true);
    cCodigo->setReadOnly(false);
    cCodigo->clear();
    cCodigo->setFocus();
    // There are no percentages to edit before the agency is saved.
    btnpremios->setVisible(false);
    ccEstado->setCurrentIndex(0);
    // The starting limits for a new agency are 999999 debt and 99999999 daily sales, with 999
    // consultation days and 6 for permuta.
    maxdeuda->setAmount(gvb::Decimal::fromInt(999999));
    mvd->setAmount(gvb::Decimal::fromInt(99999999));
    xdiacon->setText(QStringLiteral("999"));
    cPermuta->setText(QStringLiteral("6"));
    xeli->setCurrentIndex(0);   // "SI"
    // The first zone is chosen when there is one.
    combozona->setCurrentIndex(combozona->count() > 0 ? 0 : -1);
    xwasap->setChecked(true);
    xprimelogo->setChecked(true);
    for (QLineEdit* e : {cNombre, cTelefono, xcedula}) e->clear();
    cDireccion->setText(QString());
    mensaje->setLines(agenciaFooter());
    // Every option a new agency starts with: nothing is taken over from the agency shown last.
    xanulados->setText(QStringLiteral("30"));
    xtiempo->setCurrentIndex(0);
    xtopepa->setCurrentIndex(0);
    xotros->setChecked(false);
    xpor_polla->clear();
    xcliente->setChecked(false);
}

void TfrmAgencia::loadAgency() {
    TfrmData& d = data();
    // Only a console whose Superusu is "1" may change the owner of an existing agency.
    cmdReceptor->setEnabled(d.Superusu == u"1");
    // An owner that may not own agencies, or one outside the console's sub-tree, is not in the list:
    // the owner shows empty until one is chosen.
    int owner = -1;
    for (int i = 0; i < bancas->count(); ++i)
        if (bancas->codeAt(i).compare(bancage.trimmed(), Qt::CaseInsensitive) == 0) owner = i;
    bancas->setCurrentIndex(owner);
    elrece->setText(owner >= 0 ? bancas->itemText(owner) : QString());
    int zona = -1;
    for (int i = 0; i < combozona->count(); ++i)
        if (combozona->codeAt(i).compare(mizona.trimmed(), Qt::CaseInsensitive) == 0) zona = i;
    combozona->setCurrentIndex(zona);
    cCodigo->setText(codiage);
    for (QLabel* l : {elgrupo, cgrupo, tCobrador, cCobrador}) l->clear();

    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("SELECT * FROM agencias_banca WHERE codigo_age=") + d.Q(codiage));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    QString document;
    QString config;
    QString cobrador;
    if (!q.IsEmpty()) {
        auto field = [&](const char* name) { return q.FieldByName(QString::fromLatin1(name)); };
        cPermuta->setText(field("num_permuta").AsString());
        cgrupo->setText(field("grupo").AsString());
        elgrupo->setText(cgrupo->text());
        cNombre->setText(field("nombre_age").AsString());
        cDireccion->setText(field("direccion_age").AsString());
        cTelefono->setText(field("telefono_age").AsString());
        mensaje->setText(field("mensaje").AsString());
        cobrador = field("cobrador_age").AsString();
        cCobrador->setText(cobrador);
        maxdeuda->setAmount(field("max_deuda").AsDecimal());
        xdiacon->setText(field("dia_con").AsString());
        // The daily sales limit is rounded to a whole number and shown as plain text, while the
        // debt keeps its decimals.
        mvd->setText(QString::fromStdString(field("max_ven_dia").AsDecimal().rounded(0).toString(0)));
        document = field("age_data").AsString();
        config = field("config").AsString();
        // A stored "S" selects "SI"; any other value selects "NO".
        xeli->setCurrentIndex(field("eliminar_age").AsString() == u"S" ? 0 : 1);
        const QString estado = field("estado_age").AsString();
        // "A", "D" and "S" select the three states. Anything else leaves the combo blank, which
        // Aceptar then refuses.
        ccEstado->setCurrentIndex(estado == u"A" ? 0 : estado == u"D" ? 1 : estado == u"S" ? 2 : -1);
    }
    q.Close();

    // The document: location, identity, dates and the Polla settings.
    const auto a = document.size() > 5 ? gvb::json::readAgencyData(document) : std::nullopt;
    if (a) {
        id_edo = a->estado;
        bool number = false;
        // yedo holds the state id as a number, or -1 when it is not one.
        yedo = a->estado.toInt(&number);
        if (!number) yedo = -1;
        id_muni = a->municipio >= 0 ? QString::number(a->municipio) : QString();
        id_parro = a->parroquia >= 0 ? QString::number(a->parroquia) : QString();
        id_City = a->ciudad;
        xcedula->setText(a->cedula);
        // A missing date is shown blank through the single-space format instead of a date.
        fecha_crea->setFormat(a->fecha_entrada.isValid() ? QString() : QStringLiteral(" "));
        if (a->fecha_entrada.isValid()) fecha_crea->setDate(a->fecha_entrada);
        fecha_retira->setFormat(a->fecha_salida.isValid() ? QString() : QStringLiteral(" "));
        if (a->fecha_salida.isValid()) fecha_retira->setDate(a->fecha_salida);
        xanulados->setText(a->anulados);
        xotros->setChecked(a->otros);
        xpor_polla->setText(a->por_polla);
        xcliente->setChecked(a->pidecliente);
    } else {
        xcedula->clear();
        fecha_crea->setFormat(QStringLiteral(" "));
        fecha_retira->setFormat(QStringLiteral(" "));
    }
    // The stored lists load whenever the document names a state.
    xesta->setCurrentIndex(-1);
    positionById(xesta, id_edo);
    // The lower lists load only when the document named a state; otherwise they stay empty.
    if (!id_edo.isEmpty()) elmunicipio();

    // With no row, config is empty, and every option is switched off.
    showConfig(config);

    // A failed collector lookup is shown, but loading goes on; tCobrador then stays empty.
    if (!cobrador.isEmpty()) {
        const gvb::Outcome c = d.select(
            gvb::Retry::Read, d.Query,
            QStringLiteral("SELECT codigo_cob,nombres_cob from cobrador_banca where codigo_cob=") + d.Q(cobrador));
        if (!c) {
            gvb::showFailure(c);
        } else {
            gvb::Query& cq = *c.query();
            if (!cq.IsEmpty())
                tCobrador->setText(cq.FieldByName(QStringLiteral("codigo_cob")).AsString() + QLatin1Char(' ') +
                                   cq.FieldByName(QStringLiteral("nombres_cob")).AsString());
            cq.Close();
        }
    }
    // The averages read the same codiage, whether or not the row was found.
    loadAverages();
    cCodigo->setReadOnly(true);
    cCodigo->setEnabled(false);
    btnpremios->setVisible(true);
}

void TfrmAgencia::loadAverages() {
    TfrmData& d = data();
    // The last two averages differ only in the flag passed, "N" or "s".
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query,
        QStringLiteral("SELECT b_age_avg_ter(codigo_age) as xter,b_age_avg_por(codigo_age) as xtri,"
                       "b_age_avg_gan(codigo_age) as xgan,b_age_avg_pre(codigo_age,") +
            d.Q("N") + QStringLiteral(") as xsin, b_age_avg_pre(codigo_age,") + d.Q("s") +
            QStringLiteral(") as xcon FROM agencias_banca WHERE codigo_age=") + d.Q(codiage));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    if (!q.IsEmpty()) {
        // The three percentages use the console's number mask, while the two prize averages are
        // shown as the server returns them.
        const std::string mask = d.formato.toStdString();
        auto money = [&](const char* name) {
            return QString::fromStdString(gvb::formatFloat(mask, q.FieldByName(QString::fromLatin1(name)).AsDecimal()));
        };
        lxter->setText(money("xter"));
        lxtri->setText(money("xtri"));
        lxgan->setText(money("xgan"));
        lxsin->setText(q.FieldByName(QStringLiteral("xsin")).AsString());
        lxcon->setText(q.FieldByName(QStringLiteral("xcon")).AsString());
    }
    q.Close();
}

// ---- pickers -------------------------------------------------------------------------------------

void TfrmAgencia::cmdReceptorClick() {
    // The picker is a single reused instance. Whatever its gru2 holds after the modal showing
    // becomes the receptor, even when nothing new was chosen.
    auto& p = gvb::ui::single<TfrmSeleRece2>();
    p.rojo->setText(QStringLiteral("S"));
    p.elrece2->setText(elrece->text());
    p.ShowModal();
    elrece->setText(p.gru2->text());
}

void TfrmAgencia::cmdGrupoClick() {
    // The group display is cleared before the picker opens and then takes the picker's gru field.
    elgrupo->clear();
    auto& p = gvb::ui::single<TfrmSeleGrupo>();
    p.trai->setText(cgrupo->text());
    p.ShowModal();
    elgrupo->setText(p.gru->text());
}

void TfrmAgencia::cmdCobradorClick() {
    auto& p = gvb::ui::single<TfrmSeleCobra>();
    // The picker gets the current collector both as shown and as its code.
    p.gru->setText(tCobrador->text());
    p.trai->setText(TfrmData::mino(tCobrador->text()));
    p.ShowModal();
    tCobrador->setText(p.gru2->text());
}

void TfrmAgencia::btnpremiosClick() {
    const QString code = cCodigo->text();
    // Nothing opens before the agency has a code.
    if (code.isEmpty()) return;
    gvb::forms::ValueEditor& v = gvb::forms::valueEditor(QStringLiteral("TfrmPorcentajes"));
    // The percentages editor gets the current parent-limit choice before Rellenar loads that code.
    gvb::forms::setField(v.form(), "xtopepa", xtopepa->currentText());
    v.Rellenar(code);
    v.setCodigo(code);
    v.setNombre(cNombre->text());
    v.form().ShowModal();
}

// ---- the code field ------------------------------------------------------------------------------

void TfrmAgencia::cCodigoExit() {
    // Only a new agency's still-editable code is checked.
    if (MISION != 1 || !cCodigo->isEnabled()) return;
    if (cCodigo->text().isEmpty()) {
        ShowMessage(QStringLiteral("Debe introducir un Codigo para la Agencia.."));
        return;
    }
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                    QStringLiteral("SELECT * FROM agencias_banca WHERE codigo_age=") + d.Q(cCodigo->text()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    // The result is read before Query is closed.
    const bool exists = !r.query()->IsEmpty();
    d.Query->Close();
    if (exists) {
        ShowMessage(QStringLiteral("Codigo de agencia Ya Existe..."));
        // Focus goes back to the code, but nothing stops Aceptar; the server's refusal is what
        // blocks a repeated code.
        cCodigo->setFocus();
    }
}

// ---- saving --------------------------------------------------------------------------------------

void TfrmAgencia::cmdAgregarClick() {
    TfrmData& d = data();
    struct Check {
        bool missing;
        const char* message;
    };
    // The checks run in this order, and only the first failing one is shown.
    const Check checks[] = {
        {elrece->text().isEmpty(), "Por favor indique el Receptor de la Agencia"},
        {cCodigo->text().isEmpty(), "Para realizar la siguiente acción se recomienda: \r- Ingresar Un Código de Agencia"},
        {ccEstado->currentText().isEmpty(), "Por favor indique el estado de la Agencia"},
        {tCobrador->text().isEmpty(), "Por favor indique el Cobrador de la Agencia"},
        {cDireccion->Text().isEmpty(), "Por favor indique la Direccion de la Agencia"},
        {xesta->currentText().isEmpty(), "Por favor indique el Estado del Pais"},
        {xmuni->currentText().isEmpty(), "Por favor indique el Municipio del Estado"},
        {xparro->currentText().isEmpty(), "Por favor indique el Parroquia del Municipio"},
        {xciudad->currentText().isEmpty(), "Por favor indique el Ciudad del Pais"},
        {fecha_crea->isBlank(), "Por favor indique la fecha de Creacion de la Agencia"},
    };
    for (const Check& c : checks)
        if (c.missing) {
            ShowMessage(QString::fromUtf8(c.message));
            return;
        }
    bool whole = false;
    const int permuta = cPermuta->text().trimmed().toInt(&whole);
    // "7", "3.5" or an empty box is refused; "3" through "6" pass.
    if (!whole || permuta < 3 || permuta > 6) {
        ShowMessage(QStringLiteral("Nro. Maximo para la permuta debe estar entre 3 y 6"));
        cPermuta->setFocus();
        return;
    }

    QString code = cCodigo->text();
    // Blanks are removed and the field updated, so it shows exactly the code that is sent and
    // audited.
    code.remove(QLatin1Char(' '));
    cCodigo->setText(code);
    // The group chosen with the picker becomes the group that is sent.
    cgrupo->setText(elgrupo->text());
    const QString config = configText();

    gvb::json::AgencyData a;
    a.estado = GetItemID(xesta->currentText());
    bool number = false;
    // An id that is not a number is stored as -1.
    a.municipio = GetItemID(xmuni->currentText()).toLongLong(&number);
    if (!number) a.municipio = -1;
    a.parroquia = GetItemID(xparro->currentText()).toLongLong(&number);
    if (!number) a.parroquia = -1;
    a.ciudad = GetItemID(xciudad->currentText());
    a.cedula = xcedula->text();
    a.fecha_entrada = fecha_crea->Date();
    // A blank retirement date leaves fecha_salida unset in the document.
    if (!fecha_retira->isBlank()) a.fecha_salida = fecha_retira->Date();
    a.anulados = xanulados->text();
    a.otros = xotros->isChecked();
    a.por_polla = xpor_polla->text();
    a.pidecliente = xcliente->isChecked();
    const QString document = gvb::json::agencyData(a);
    // The document is parsed again before it is sent; a parse error is shown and nothing is
    // stored.
    const gvb::json::Reader parsed(document);
    if (!parsed.valid()) {
        ShowError(parsed.error());
        return;
    }

    // If either amount box returns false from take(), the save stops before anything is sent.
    for (gvb::ui::AmountBox* b : {maxdeuda, mvd})
        if (!b->take()) return;
    const bool create = MISION == 1;
    const QString owner = TfrmData::mino(elrece->text());
    // The first letter of the state: "A", "D" or "S".
    const QString estado = ccEstado->currentText().left(1).toUpper();
    const QString elimina = xeli->currentText();
    const QString footer = mensaje->Text();
    const QString groups = cgrupo->text();
    // Both routines take these eight values first, with an empty string in the sixth place.
    gvb::SqlArgs args{owner,
                      code,
                      cNombre->text(),
                      cDireccion->Text(),
                      cTelefono->text(),
                      QString(),
                      TfrmData::mino(tCobrador->text()),
                      estado};
    // A creation takes elimina before the permuta, while a modification takes it last, after an
    // empty string.
    if (create) {
        args.insert(args.end(), {elimina, cPermuta->text(), footer, groups, QString()});
    } else {
        args.insert(args.end(), {cPermuta->text(), footer, groups, QString(), elimina});
    }
    // Six values close both argument lists, giving 19 in all: zone code, the two amounts as plain
    // text, days, config and document.
    args.insert(args.end(), {TfrmData::mino(combozona->currentText()), maxdeuda->amountText(), mvd->amountText(), xdiacon->text(),
                             config, document});
    // Run once: a write is never sent again after it may have reached the server.
    const QString routine = create ? QStringLiteral("b_agre_age") : QStringLiteral("b_age_mod");
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, routine, args);
    if (!r) {
        gvb::showFailure(r);   // refused or failed: nothing stored, the editor stays open
        return;
    }
    // The audit runs only after a successful write.
    d.Query1->Close();
    d.audit((create ? QStringLiteral("Creo Agencia -> Recep: ") : QStringLiteral("Modifico Agencia -> Recep: ")) +
            elrece->text() + QStringLiteral(" , Age: ") + code + QStringLiteral(" , ") + cNombre->text() +
            QStringLiteral(" , ") + ccEstado->currentText() + QStringLiteral(" , Elimina: ") + elimina +
            QStringLiteral(" , Nro. Permuta: ") + cPermuta->text() + QStringLiteral(" , Grupo: ") + groups +
            QStringLiteral(" , Codigo 2: ") + QStringLiteral(" , Cobrador: ") + tCobrador->text() +
            QStringLiteral(" , Tope Padrte: ") + config);
    // A modification ends here with mrOk.
    if (!create) {
        setModalResult(gvb::ui::mrOk);
        return;
    }
    cCodigo->setReadOnly(false);

    // The new agency's first user, then its commissions: only once its row is there.
    const gvb::Outcome stored = d.select(gvb::Retry::Read, d.Query,
                                         QStringLiteral("SELECT codigo_age FROM agencias_banca WHERE codigo_age=") + d.Q(code));
    if (!stored) {
        gvb::showFailure(stored);
        return;
    }
    const bool there = !stored.query()->IsEmpty();
    d.Query->Close();
    // The result is mrOk even when the row is not found and the follow-ups are skipped.
    setModalResult(gvb::ui::mrOk);
    if (!there) return;
    auto& u = gvb::ui::single<TfrmUserAge>();
    // Mode 3 makes the user editor take the new agency as "code name" and lock the agency.
    u.MISION = 3;
    u.bandera->setText(QStringLiteral("X"));
    u.agenciaNombre->setText(code + QLatin1Char(' ') + cNombre->text());
    u.ShowModal();
    // Then come the new agency's percentages, opened as btnpremiosClick opens them.
    gvb::forms::ValueEditor& v = gvb::forms::valueEditor(QStringLiteral("TfrmPorcentajes"));
    gvb::forms::setField(v.form(), "xtopepa", xtopepa->currentText());
    v.Rellenar(code);
    v.setCodigo(code);
    v.setNombre(cNombre->text());
    v.form().ShowModal();
}

void TfrmAgencia::cmdCerrarClick() {
    // The agency list reads its respuestaEditor: "X" when the editor was left without saving.
    if (QObject* list = gvb::ui::FormRegistry::instance().existing(QStringLiteral("TfrmLisAge")))
        gvb::forms::setField(*list, "respuestaEditor", QStringLiteral("X"));
    setModalResult(gvb::ui::mrCancel);
}
