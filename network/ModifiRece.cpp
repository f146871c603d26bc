/*
 * Creates or edits one sub-bank's row in datos_banca. When MISION is 1 it starts from defaults and
 * stores the row as new ("A"); any other value loads the row named in cCodigo and stores changes
 * ("M"). The twelve option combos travel as one string, packed by optionsText and unpacked by
 * showOptions, and loading_ mutes the combo handlers while the form fills them. "Aceptar" checks
 * the fields, calls b_rec_cre once and audits. The side buttons open the parent picker, the
 * premium mode picker and the percentage and maximum editors, all fed the mode held in s.
 */
#include "network/ModifiRece.h"

#include "core/Data.h"
#include "core/FormFields.h"
#include "core/Identity.h"
#include "core/Usurec.h"
#include "core/Usuredit.h"
#include "network/Listadorece.h"
#include "network/Receptor.h"
#include "network/SelePremia.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmModifiRece* frmModifiRece = nullptr;

namespace {

// What datos_banca holds (longer values would fail the call).
constexpr int kModifiReceCode = 10;
constexpr int kModifiReceName = 100;
constexpr int kModifiReceAddress = 500;
constexpr int kModifiRecePhone = 50;

// Item 0 and item 1 of every yes/no combo, in that order; optionsText writes "0" only for "NO",
// and showOptions relies on this order.
const QString kModifiReceNo = QStringLiteral("NO");
const QString kModifiReceSi = QStringLiteral("SI");

// Reads a 1-based position of the options string; a position past its end gives a null QChar,
// which every caller turns into its first item.
QChar modifiReceAt(const QString& options, int position) {
    return position <= options.size() ? options.at(position - 1) : QChar();
}

}  // namespace

TfrmModifiRece::TfrmModifiRece(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmModifiRece"));
    setCaption(QStringLiteral(".:: Modificar Receptores ::."));

    // A maxLength of 0 leaves Qt's default limit, as for the read-only xpadre and xnivel.
    auto edit = [this](const char* name, int maxLength) {
        auto* e = named(new QLineEdit(this), QString::fromLatin1(name));
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };
    auto combo = [this](const char* name, const QStringList& items) {
        auto* c = named(new QComboBox(this), QString::fromLatin1(name));
        c->addItems(items);
        return c;
    };
    cCodigo = edit("cCodigo", kModifiReceCode);
    cNombre = edit("cNombre", kModifiReceName);
    cDireccion = named(new gvb::ui::Memo(this), QStringLiteral("cDireccion"));
    cDireccion->setMaxLength(kModifiReceAddress);
    cDireccion->setMaximumHeight(60);
    cTelefono = edit("cTelefono", kModifiRecePhone);
    // Read-only: the parent is shown from the row and passed to TfrmListadorece by "Receptor
    // Padre".
    xpadre = edit("xpadre", 0);
    xpadre->setReadOnly(true);
    Pmodificar = named(new QPushButton(QStringLiteral("Receptor Padre"), this), QStringLiteral("Pmodificar"));
    ccEstado = combo("ccEstado", {QStringLiteral("Activado"), QStringLiteral("Desactivado")});
    // The three amounts, read by the amount rule; the routine gets their plain text.
    const auto amount = [this](const char* name, const QString& field) {
        auto* e = named(new gvb::ui::AmountBox(this, field, {.integers = 12, .places = 2, .sign = true}),
                        QString::fromLatin1(name));
        // Sixteen characters leave room for 12 integer digits, the point, 2 places and a sign.
        e->setMaxLength(16);
        return e;
    };
    maxdeuda = amount("maxdeuda", QStringLiteral("Maximo Deuda"));
    xminnro = amount("xminnro", QStringLiteral("Minimo x Nro"));
    xminticket = amount("xminticket", QStringLiteral("Minimo x Ticket"));
    // Read-only: "1" or "X" for a new sub-bank, porcentaje_1_ban for an existing one; "Aceptar"
    // refuses "X".
    xnivel = edit("xnivel", 0);
    xnivel->setReadOnly(true);
    premiaTexto = named(new QLabel(this), QStringLiteral("premiaTexto"));
    cmdPremia = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdPremia"));

    const QStringList yesNo{kModifiReceNo, kModifiReceSi};
    xhijo = combo("xhijo", yesNo);
    xcuenta = combo("xcuenta", yesNo);
    xteleR = combo("xteleR", yesNo);
    xteleA = combo("xteleA", yesNo);
    xalar = combo("xalar", yesNo);
    // xaviso has no "1": showOptions maps the digit d to item d-1, so '2' picks "2" at index 1,
    // and '0' or '1' picks "0".
    xaviso = combo("xaviso", {"0", "2", "3", "4", "5", "6", "7", "8", "9"});
    // xnros is matched by text, so its order matters only for the default, item 0 "2".
    xnros = combo("xnros", {"2", "3", "4", "5", "6", "7", "8", "9", "0"});
    xadmi = combo("xadmi", yesNo);
    // xmulti and xmodire are stored as their index (0-4 and 0-2), not their text.
    xmulti = combo("xmulti", {"0", "0.5", "1", "10", "100"});
    xtopepa = combo("xtopepa", yesNo);
    xmodire = combo("xmodire", {QStringLiteral("Ninguno"), QStringLiteral("Hijos y Nietos"), QStringLiteral("Solo Nietos")});
    xmocoage = combo("xmocoage", yesNo);
    // Label35 is kept so FormShow can hide it along with xmocoage.
    Label35 = named(new QLabel(QStringLiteral("Modifica Configuracion Agencias :"), this), QStringLiteral("Label35"));

    lxter = named(new QLabel(this), QStringLiteral("lxter"));
    lxtri = named(new QLabel(this), QStringLiteral("lxtri"));
    lxgan = named(new QLabel(this), QStringLiteral("lxgan"));
    lxsin = named(new QLabel(this), QStringLiteral("lxsin"));
    lxcon = named(new QLabel(this), QStringLiteral("lxcon"));
    // Hidden holder of porcentaje_2_ban, the premium mode loaded with the row.
    lapremia = named(new QLabel(this), QStringLiteral("lapremia"));
    lapremia->hide();

    for (QPushButton* b : {Pmodificar, cmdPremia}) b->setAutoDefault(false);
    auto* padre = new QHBoxLayout;
    padre->addWidget(xpadre, 1);
    padre->addWidget(Pmodificar);
    auto* premia = new QHBoxLayout;
    premia->addWidget(premiaTexto, 1);
    premia->addWidget(cmdPremia);

    auto* datos = new QFormLayout;
    datos->addRow(QStringLiteral("Código:"), cCodigo);
    datos->addRow(QStringLiteral("Nombre:"), cNombre);
    datos->addRow(QStringLiteral("Dirección:"), cDireccion);
    datos->addRow(QStringLiteral("Teléfono:"), cTelefono);
    datos->addRow(QStringLiteral("Padre:"), padre);
    datos->addRow(QStringLiteral("Estado :"), ccEstado);
    datos->addRow(QStringLiteral("Maximo Deuda"), maxdeuda);
    datos->addRow(QStringLiteral("Minimo x Nro :"), xminnro);
    datos->addRow(QStringLiteral("Minimo x Ticket :"), xminticket);
    datos->addRow(QStringLiteral("Nivel :"), xnivel);
    datos->addRow(QStringLiteral("Porcentajes y : Premios"), premia);

    auto* opciones = new QFormLayout;
    opciones->addRow(QStringLiteral("Tiene Ag. Directas"), xhijo);
    opciones->addRow(QStringLiteral("Pasar Cuentas Agencia a Receptor:"), xcuenta);
    opciones->addRow(QStringLiteral("Envio de Saldos x Telefono :  - Receptores ->"), xteleR);
    opciones->addRow(QStringLiteral("- Agencias ---->"), xteleA);
    opciones->addRow(QStringLiteral("Envio de Alertas x Telefono :"), xalar);
    opciones->addRow(QStringLiteral("Bloqueo de Jugadas Repetidas :  - Veces-->"), xaviso);
    opciones->addRow(QStringLiteral("- Nros-->"), xnros);
    opciones->addRow(QStringLiteral("Maneja Administracion: "), xadmi);
    opciones->addRow(QStringLiteral("Multiplos de :"), xmulti);
    opciones->addRow(QStringLiteral("Topes del Padre :"), xtopepa);
    opciones->addRow(QStringLiteral("Crea/Modifica Receptores :"), xmodire);
    opciones->addRow(Label35, xmocoage);

    auto* promedios = new QFormLayout;
    promedios->addRow(QStringLiteral("% Promedio Terminales: "), lxter);
    promedios->addRow(QStringLiteral("% Promedio Triples: "), lxtri);
    promedios->addRow(QStringLiteral("% Promedio Gan Y Per: "), lxgan);
    promedios->addRow(QStringLiteral("Promedio Premios sin Signo: "), lxsin);
    promedios->addRow(QStringLiteral("Promedio Premios con Signo: "), lxcon);

    auto* cuerpo = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(datos);
    izquierda->addLayout(promedios);
    cuerpo->addLayout(izquierda, 1);
    cuerpo->addLayout(opciones, 1);

    gvb::ui::ButtonRow buttons(this);
    cmdPorcentajes = buttons.add(QStringLiteral("Asignar Porcentajes"), QStringLiteral("cmdPorcentajes"),
                                 [this] { cmdPorcentajesClick(); });
    cmdMaximos = buttons.add(QStringLiteral("  Asignar Maximos"), QStringLiteral("cmdMaximos"),
                             [this] { cmdMaximosClick(); });
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(cuerpo);
    outer->addLayout(buttons.layout());

    // The code takes letters and digits (and Bell, Backspace, Enter).
    gvb::ui::KeyFilter::install(cCodigo, gvb::ui::KeyFilter::codeChars(), gvb::ui::KeyFilter::DropBeep);

    on(Pmodificar, &QPushButton::clicked, [this] { PmodificarClick(); });
    on(cmdPremia, &QPushButton::clicked, [this] { cmdPremiaClick(); });
    // Both handlers return early while loading_ is set, so filling the combos runs no checks.
    on(xaviso, &QComboBox::currentIndexChanged, [this] { xavisoChange(); });
    on(xhijo, &QComboBox::currentIndexChanged, [this] { xhijoChange(); });
}

TfrmModifiRece::~TfrmModifiRece() {
    if (frmModifiRece == this) frmModifiRece = nullptr;
}

// Maps the premium mode "0"-"3" to its description; any other mode gives an empty text, which
// loadReceiver takes as leaving premiaTexto unchanged.
QString TfrmModifiRece::premiaText(const QString& mode) {
    if (mode == u"0") return QStringLiteral("% Age + Premios Age + % Gan Age.");
    if (mode == u"1") return QStringLiteral("% Receptor + Premios Age. + % Gan Rece.");
    if (mode == u"2") return QStringLiteral("% Receptor + Premios Rece. +  % Gan Rece.");
    if (mode == u"3") return QStringLiteral("% Age + Premios Age + % Gan Rece.");
    return {};
}

// Builds the 12-character options string, one character per combo, in the order showOptions reads.
// Positions 1-5 are the flags, 6 xaviso, 7 xnros, 8 xadmi, 9 the xmulti index, 10 xtopepa, 11 the
// xmodire index and 12 xmocoage. After showOptions("") it reads "000000200000".
QString TfrmModifiRece::optionsText() const {
    auto flag = [](const QComboBox* c) { return c->currentText() != kModifiReceNo ? QStringLiteral("1") : QStringLiteral("0"); };
    // currentIndex is -1 when nothing is chosen; qMax turns that into "0".
    auto index = [](const QComboBox* c) { return QString::number(qMax(0, c->currentIndex())); };
    return flag(xhijo) + flag(xcuenta) + flag(xteleR) + flag(xteleA) + flag(xalar) + xaviso->currentText() +
           xnros->currentText() + flag(xadmi) + index(xmulti) + flag(xtopepa) + index(xmodire) + flag(xmocoage);
}

void TfrmModifiRece::showOptions(const QString& options) {
    // Saves and restores loading_ because FormShow calls this while already loading; the index
    // changes below would otherwise run xavisoChange and xhijoChange.
    const bool wasLoading = loading_;
    loading_ = true;
    auto one = [&](QComboBox* c, int position) {   // '1' gives "SI", anything else "NO"
        c->setCurrentIndex(modifiReceAt(options, position) == u'1' ? 1 : 0);
    };
    auto notZero = [&](QComboBox* c, int position) {   // empty or '0' gives "NO", anything else "SI"
        const QChar ch = modifiReceAt(options, position);
        c->setCurrentIndex(ch.isNull() || ch == u'0' ? 0 : 1);
    };
    auto index = [&](QComboBox* c, int position) {   // a digit d gives the item d, anything else the first
        const int d = modifiReceAt(options, position).digitValue();
        c->setCurrentIndex(d >= 0 && d < c->count() ? d : 0);
    };
    one(xhijo, 1);
    one(xcuenta, 2);
    one(xteleR, 3);
    one(xteleA, 4);
    one(xalar, 5);
    const int veces = modifiReceAt(options, 6).digitValue();   // the digit d is the item "d"; '0', '1' the first
    xaviso->setCurrentIndex(veces >= 1 ? veces - 1 : 0);
    const QChar nros = modifiReceAt(options, 7);
    const int at = nros.isNull() ? -1 : xnros->findText(QString(nros));
    // xnros keeps a stored digit only when xaviso isn't "0" and the digit is one of its items;
    // otherwise it falls back to "2", and with xaviso "0" it is also disabled.
    xnros->setCurrentIndex(xaviso->currentText() != u"0" && at >= 0 ? at : 0);
    xnros->setEnabled(xaviso->currentText() != u"0");
    notZero(xadmi, 8);
    index(xmulti, 9);
    notZero(xtopepa, 10);
    index(xmodire, 11);
    notZero(xmocoage, 12);
    loading_ = wasLoading;
}

void TfrmModifiRece::FormShow() {
    const TfrmData& d = data();
    loading_ = true;
    // Option 12 is the head office's: a sub-bank console neither sees nor changes it.
    const bool subBank = d.Tipo == u"R";
    Label35->setVisible(!subBank);
    xmocoage->setVisible(!subBank);
    // The averages are cleared here and are filled only by loadAverages, when an existing row is
    // loaded.
    for (QLabel* l : {lxter, lxtri, lxgan, lxsin, lxcon}) l->clear();
    // Creation: the code is typed and the options reset. The level is "X" at a sub-bank console,
    // so a parent must be chosen, and the premium mode is "2". The percentage and maximum buttons
    // are disabled while creating.
    if (MISION == 1) {
        cmdPorcentajes->setEnabled(false);
        cmdMaximos->setEnabled(false);
        cCodigo->setEnabled(true);
        cCodigo->clear();
        cCodigo->setFocus();
        for (QLineEdit* e : {cNombre, cTelefono}) e->clear();
        cDireccion->setText(QString());
        ccEstado->setCurrentIndex(0);
        showOptions(QString());
        maxdeuda->setText(QStringLiteral("99999999"));
        xminnro->setText(QStringLiteral("0"));
        xminticket->setText(QStringLiteral("0"));
        xpadre->clear();
        xnivel->setText(subBank ? QStringLiteral("X") : QStringLiteral("1"));
        s = QStringLiteral("2");
        lapremia->clear();
        premiaTexto->setText(premiaText(s));
    } else {
        cmdPorcentajes->setEnabled(true);
        cmdMaximos->setEnabled(true);
        // Editing keeps the code fixed: cCodigo must already hold it when the form shows, since
        // loadReceiver reads it.
        cCodigo->setEnabled(false);
        loadReceiver();
    }
    loading_ = false;
}

// Fills the fields from the row whose codigo_ban is cCodigo. No row leaves them as they were, and
// a failed read is shown and skips the averages.
void TfrmModifiRece::loadReceiver() {
    TfrmData& d = data();
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT * FROM datos_banca WHERE codigo_ban=") + d.Q(cCodigo->text()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    if (!q.IsEmpty()) {
        auto field = [&](const char* name) { return q.FieldByName(QString::fromLatin1(name)); };
        cNombre->setText(field("nombre_ban").AsString());
        cDireccion->setText(field("direccion_ban").AsString());
        cTelefono->setText(field("telefono_ban").AsString());
        // max_deuda is shown rounded to a whole number, jugada_min through the display mask
        // d.formato.
        maxdeuda->setText(QString::fromStdString(field("max_deuda").AsDecimal().rounded(0).toString(0)));
        xminnro->setText(QString::fromStdString(gvb::formatFloat(d.formato.toStdString(), field("jugada_min").AsDecimal())));
        xminticket->setText(field("ticket_min").AsString());
        // Estado "A" selects "Activado"; any other value selects "Desactivado". "Aceptar" sends
        // back the first letter of the choice.
        ccEstado->setCurrentIndex(field("estado_ban").AsString() == u"A" ? 0 : 1);
        // porcentaje_2_ban is the premium mode: it becomes s, and premiaTexto only changes for a
        // mode premiaText knows.
        lapremia->setText(field("porcentaje_2_ban").AsString());
        s = lapremia->text();
        if (!premiaText(s).isEmpty()) premiaTexto->setText(premiaText(s));
        xnivel->setText(field("porcentaje_1_ban").AsString());
        xpadre->setText(field("codigo_pad").AsString());
        showOptions(field("encargado_ban").AsString());
    }
    q.Close();
    // Runs after the query is closed, since loadAverages reuses d.Query.
    loadAverages();
}

void TfrmModifiRece::loadAverages() {
    // The sub-bank's own values, read from its own row.
    TfrmData& d = data();
    // b_rec_avg_pre is called with "N" for the average without sign and "s" for the one with sign,
    // as the labels name them.
    const gvb::Outcome r = d.select(
        gvb::Retry::Read, d.Query,
        QStringLiteral("SELECT b_rec_avg_ter(codigo_ban) as xter,b_rec_avg_por(codigo_ban) as xtri,"
                       "b_rec_avg_gan(codigo_ban) as xgan,b_rec_avg_pre(codigo_ban,") +
            d.Q("N") + QStringLiteral(") as xsin, b_rec_avg_pre(codigo_ban,") + d.Q("s") +
            QStringLiteral(") as xcon FROM datos_banca WHERE codigo_ban=") + d.Q(cCodigo->text()));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    const std::string mask = d.formato.toStdString();
    auto money = [&](const gvb::Decimal& v) { return QString::fromStdString(gvb::formatFloat(mask, v)); };
    // No row gives zero in the three formatted averages; the two premium averages keep the text
    // FormShow cleared.
    if (q.IsEmpty()) {
        for (QLabel* l : {lxter, lxtri, lxgan}) l->setText(money(gvb::Decimal()));
    } else {
        lxter->setText(money(q.FieldByName(QStringLiteral("xter")).AsDecimal()));
        lxtri->setText(money(q.FieldByName(QStringLiteral("xtri")).AsDecimal()));
        lxgan->setText(money(q.FieldByName(QStringLiteral("xgan")).AsDecimal()));
        // The premium averages are shown as the server's text, without the mask.
        lxsin->setText(q.FieldByName(QStringLiteral("xsin")).AsString());
        lxcon->setText(q.FieldByName(QStringLiteral("xcon")).AsString());
    }
    q.Close();
}

void TfrmModifiRece::xavisoChange() {
    if (loading_) return;
    xnros->setEnabled(xaviso->currentText() != u"0");
}

void TfrmModifiRece::xhijoChange() {
    // Acts only when editing (MISION 2) and only when switched to "NO": a sub-bank with rows in
    // agencias_banca must keep "SI".
    if (loading_ || MISION != 2 || xhijo->currentText() != kModifiReceNo) return;
    TfrmData& d = data();
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query1,
                 QStringLiteral("SELECT count(*) as cuantos from agencias_banca where codigo_ban=") + d.Q(cCodigo->text()));
    // A failed count is shown and leaves "NO" chosen.
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const int cuantos = r.query()->FieldByName(QStringLiteral("cuantos")).AsInteger();
    d.Query1->Close();
    if (cuantos > 0) {
        ShowMessage(QStringLiteral("No puede Cambiarle Status al Receptor porque Tiene hijos. Elimine los hijos y proceda"));
        // loading_ keeps this change back to "SI" from running the check again.
        loading_ = true;
        xhijo->setCurrentIndex(1);
        loading_ = false;
    }
}

// Opens TfrmListadorece with the current parent (elpapa) and this sub-bank's own code (traigo).
void TfrmModifiRece::PmodificarClick() {
    auto& p = gvb::ui::single<TfrmListadorece>();
    p.elpapa->setText(xpadre->text());
    p.traigo->setText(cCodigo->text());
    p.ShowModal();
}

// The premium picker starts from the shown description and the mode in s; premiaTexto then takes
// whatever gru2 holds when the picker closes.
void TfrmModifiRece::cmdPremiaClick() {
    auto& p = gvb::ui::single<TfrmSelePremia>();
    p.gru->setText(premiaTexto->text());
    p.trai->setText(s);
    p.ShowModal();
    premiaTexto->setText(p.gru2->text());
}

void TfrmModifiRece::cmdPorcentajesClick() {
    // An empty code does nothing; the button is also disabled while creating.
    if (cCodigo->text().isEmpty()) return;
    // The value editor found under the name "TfrmPorcentajes2" gets the premium mode as lapre, the
    // code, the name and the xtopepa choice.
    gvb::forms::ValueEditor& v = gvb::forms::valueEditor(QStringLiteral("TfrmPorcentajes2"));
    gvb::forms::setField(v.form(), "lapre", s);
    v.setCodigo(cCodigo->text());
    v.setNombre(cNombre->text());
    gvb::forms::setField(v.form(), "xtopepa", xtopepa->currentText());
    v.form().ShowModal();
}

void TfrmModifiRece::cmdMaximosClick() {
    if (cCodigo->text().isEmpty()) return;
    // Same as the percentages, without xtopepa.
    gvb::forms::ValueEditor& v = gvb::forms::valueEditor(QStringLiteral("TfrmMaximos"));
    gvb::forms::setField(v.form(), "lapre", s);
    v.setCodigo(cCodigo->text());
    v.setNombre(cNombre->text());
    v.form().ShowModal();
}

void TfrmModifiRece::cmdAceptarClick() {
    TfrmData& d = data();
    // "X" is the level of a new sub-bank created at a sub-bank console, so a parent must be chosen
    // first.
    if (xnivel->text() == u"X") {
        ShowMessage(QStringLiteral("Debe Selecionar un Receptor Padre....."));
        return;
    }
    // An empty level at the console whose BDBANCA is "0001" becomes "1".
    if (xnivel->text().isEmpty() && d.BDBANCA == u"0001") xnivel->setText(QStringLiteral("1"));
    // Estado is sent as "A" or "D", the first letter of "Activado" or "Desactivado".
    const QString estado = ccEstado->currentText().left(1);
    const QString opciones = optionsText();
    // Spaces are removed from the code and written back before any check, so the duplicate check,
    // the call and the audit see the same code.
    QString code = cCodigo->text();
    code.remove(QLatin1Char(' '));
    cCodigo->setText(code);
    // A code equal to the parent, ignoring case, is refused; an empty code passes here and is
    // refused below.
    if (!code.isEmpty() && code.compare(xpadre->text(), Qt::CaseInsensitive) == 0) {
        ShowMessage(QStringLiteral("El Código de Receptor no debe ser igual al Codigo Padre"));
        return;
    }
    const bool create = MISION == 1;
    // When creating, an existing row with this code refuses it and clears the code for a new one.
    if (create) {
        const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query,
                                        QStringLiteral("SELECT * FROM datos_banca WHERE codigo_ban=") + d.Q(code));
        if (!r) {
            gvb::showFailure(r);
            return;
        }
        const bool repeated = !r.query()->IsEmpty();
        d.Query->Close();
        if (repeated) {
            ShowMessage(QStringLiteral("Código de Receptor Repetido"));
            cCodigo->clear();
            cCodigo->setFocus();
            return;
        }
    }
    if (code.isEmpty()) {
        ShowMessage(QStringLiteral("Para realizar la siguiente acción se recomienda: \r- Ingresar Un Código del Receptor"));
        return;
    }
    // Each amount box is read before the call; the first that take() rejects stops "Aceptar".
    for (gvb::ui::AmountBox* b : {maxdeuda, xminnro, xminticket})
        if (!b->take()) return;
    // These 17 values follow the order of b_rec_cre's parameters: "B" is a fixed value, s the
    // premium mode, opciones the packed options, and "A" or "M" tells creation from a change.
    const gvb::SqlArgs args{code,
                            cNombre->text(),
                            cDireccion->Text(),
                            cTelefono->text(),
                            estado,
                            QStringLiteral("B"),
                            s,
                            opciones,
                            xpadre->text(),
                            xnivel->text(),
                            maxdeuda->amountText(),
                            xminnro->amountText(),
                            xminticket->amountText(),
                            create ? QStringLiteral("A") : QStringLiteral("M"),
                            gvb::identity::cheuser2(d),
                            gvb::identity::bank(d),
                            gvb::identity::token(d)};
    // Run once: a write is never sent again after it may have reached the server.
    const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query, QStringLiteral("b_rec_cre"), args, QStringLiteral("Yeap"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const QString yeap = r.value(QStringLiteral("Yeap"));
    d.Query->Close();
    if (yeap != u"1") {
        ShowMessage(yeap);   // the server's reason: nothing was stored, the editor stays open
        return;
    }
    ShowMessage(QStringLiteral("Operacion Exitosa...."));
    // The audit is written only after "1", and it names the cleaned code.
    d.audit(QStringLiteral("Crear / Modificar Receptores: ") + code + QStringLiteral("   Nombre: ") + cNombre->text() +
            QStringLiteral("   Direccion: ") + cDireccion->Text() + QStringLiteral("  ") + cTelefono->text() +
            QStringLiteral("  Estado: ") + estado + QStringLiteral("  Porcentaje de: ") + s +
            QStringLiteral("  Premia y Nivel: ") + xnivel->text() + QStringLiteral("  Padre: ") + xpadre->text());
    // The form closes with mrOk before the creation steps run.
    setModalResult(gvb::ui::mrOk);
    if (create) {
        // The administrator rebuilds its tree and selects the new code (left in cCodigo); the new
        // sub-bank gets its first console user.
        if (frmReceptor) frmReceptor->receptorCreado->setText(QStringLiteral("S"));
        // TfrmUsuredit's vi field is set to the new code before TfrmUsurec's cmdAgregarClick runs.
        gvb::ui::single<TfrmUsuredit>().vi->setText(code);
        gvb::ui::single<TfrmUsurec>().cmdAgregarClick();
    }
}

// Closes without storing anything.
void TfrmModifiRece::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
