/*
 * Answers, for one lottery, one number and an optional sign, how much may still be sold at each
 * level of the chain above the chosen agency. FormShow resets the inputs, builds the sub-bank
 * picker's statement and loads the lottery combo. Changing the lottery enables the sign combo only
 * for a lottery with sign. Picking a different sub-bank clears the agency and rebuilds the agency
 * picker's statement. Procesar checks the number, runs the single union statement from statement
 * and writes one grid row per returned level. The first row's availability is computed locally
 * with the exact decimal product below.
 */
#include "lotteries/DispoNro.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/base/NumberMask.h"

#include <QRegularExpression>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

// Single global handle, cleared by the destructor only while it points at that instance.
TfrmDispoNro* frmDispoNro = nullptr;

namespace {

const QString kDispoNroMask = QStringLiteral("#,##0.00");
const QString kDispoNroWait = QStringLiteral("..Espere un Momento...");
const QString kDispoNroNoData = QStringLiteral("No existen Datos!!!");

// The product of plain decimal texts ("1000.00", "0.5000"), exact: the digits are multiplied as one
// integer and the point placed by the sum of the decimals, then kept to six places. Amounts here are
// at most 14 digits with 4 decimals and the factors a few digits with 4 decimals, far inside 128 bits.
std::optional<gvb::Decimal> dispoNroProduct(const QStringList& texts) {
    // Starts at 1, the identity of the product, so an empty list yields "1".
    __int128 digits = 1;
    int places = 0;
    // Each leading minus flips the sign, so two negative factors give a positive product.
    bool negative = false;
    for (QString t : texts) {
        t = t.trimmed();
        if (t.startsWith(u'-')) {
            negative = !negative;
            t.remove(0, 1);
        }
        // The point is dropped and its decimals counted: "1000.00" becomes the integer 100000 with
        // 2 places, and "0.5000" becomes 5000 with 4 places.
        const qsizetype point = t.indexOf(u'.');
        const QString whole = point < 0 ? t : t.left(point);
        const QString part = point < 0 ? QString() : t.mid(point + 1);
        const QString all = whole + part;
        // A bare "." or an empty text is not a number.
        if (all.isEmpty()) return std::nullopt;
        __int128 n = 0;
        for (QChar c : all) {
            // Any other character, such as a thousands comma, a second point or a plus sign,
            // rejects the whole product.
            if (!c.isDigit()) return std::nullopt;
            n = n * 10 + c.digitValue();
        }
        digits *= n;
        places += static_cast<int>(part.size());
    }
    // A do/while loop is used so that a zero product still prints "0".
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(digits % 10)));
        digits /= 10;
    } while (digits > 0);
    while (static_cast<int>(s.size()) <= places) s.insert(s.begin(), '0');
    if (places > 0) s.insert(s.end() - places, '.');
    if (negative) s.insert(s.begin(), '-');
    return gvb::Decimal::parse(s, 6);
}

}  // namespace

// Each input is quoted once through quote, and the quoted text is reused wherever the statement
// needs it.
QString TfrmDispoNro::statement(const Request& r, const std::function<QString(const QString&)>& quote) {
    const QString L = quote(r.lottery);
    const QString N = quote(r.number);
    const QString A = quote(r.agency);
    const QString B = quote(r.bank);
    // The sign counts only on a lottery with sign; the server decides.
    const QString sign = QStringLiteral("if(sig_lot(") + L + QStringLiteral(")='S',") + quote(r.sign) +
                         QStringLiteral(",'')");
    // The limit source follows the number's length. For the bank and the sub-banks, 2 digits use
    // terminal, 3 use triple, and any other length uses the 4cf limit. The agency's Tope uses
    // tope_4cf only for exactly 4 digits and the literal 0 otherwise, so "7" reads lote_tope_4cf
    // for the bank but 0 for the agency.
    const qsizetype length = r.number.size();
    const QString bankLimit = length == 2   ? QStringLiteral("lote_tope_ter(") + L + u')'
                              : length == 3 ? QStringLiteral("lote_tope_tri(") + L + u')'
                                            : QStringLiteral("lote_tope_4cf(") + L + u')';
    const QString subBankLimit = length == 2   ? QStringLiteral("tope_ter")
                                 : length == 3 ? QStringLiteral("tope_tri")
                                               : QStringLiteral("tope_4cf");
    const QString agencyLimit = length == 3   ? QStringLiteral("tope_tri")
                                : length == 2 ? QStringLiteral("tope_ter")
                                : length == 4 ? QStringLiteral("tope_4cf")
                                              : QStringLiteral("0");
    // True when the console's bank is the head bank '0001' or when esmiag reports 'SI' for the
    // agency and that bank. It gates the sub-bank rows and the agency row.
    const QString inScope = QStringLiteral("(") + B + QStringLiteral("='0001' or esmiag(") + A + u',' + B +
                            QStringLiteral(")='SI')");

    const QString bankDina = QStringLiteral("age_tope_dina('0001',") + L + QStringLiteral(",'R')");
    const QString bankTapa = QStringLiteral("age_tap_num('0001',") + L + u',' + N + QStringLiteral(",'R')");
    const QString bankSold = QStringLiteral("suma_t_global(") + sign + u',' + N + u',' + L + u')';
    // Head-bank row: returned only when B is '0001', with an empty Codigo, level N 0 and T 'L'.
    // Dispo is Tope × Tdina × Tapa − global sales, and VendidoX comes back as text from
    // format(...,2).
    const QString bankRow = QStringLiteral("SELECT estado_lot as E,'' as Codigo,") + L + QStringLiteral(" as Nombre,") +
                            bankLimit + QStringLiteral(" as Tope,") + bankDina + QStringLiteral(" as Tdina,") + bankTapa +
                            QStringLiteral(" as Tapa,format(") + bankSold + QStringLiteral(",2) as VendidoX,") +
                            bankLimit + u'*' + bankDina + u'*' + bankTapa + u'-' + bankSold +
                            QStringLiteral(" as Dispo,'L' as T,0 as N FROM loterias_banca2 where codigo_lot=") + L +
                            QStringLiteral(" and ") + B + QStringLiteral("='0001'");

    const QString subDina = QStringLiteral("age_tope_dina(codigo_age,codigo_lot,'R')");
    const QString subTapa = QStringLiteral("age_tap_num(codigo_age,codigo_lot,") + N + QStringLiteral(",'R')");
    const QString subSold = QStringLiteral("suma_t_receptor(") + N + u',' + sign + QStringLiteral(",codigo_lot,codigo_age)");
    // Sub-bank rows: each porcentaje_receptor row for this lottery whose code esmiag relates to
    // the agency, other than '0001', with a b_niv_rec level not below that of '0001'. Each uses
    // the same Tope × Tdina × Tapa − sold formula for its own code, with T 'R' and N that code's
    // level.
    const QString subBankRows =
        QStringLiteral("SELECT estado_lot as E,codigo_age as Codigo,cualnombre_rec(codigo_age) as Nombre,") +
        subBankLimit + QStringLiteral(" as Tope,") + subDina + QStringLiteral(" as 'Tdina',") + subTapa +
        QStringLiteral(" as Tapa,") + subSold + QStringLiteral(" as VendidoX,") + subBankLimit + u'*' + subDina + u'*' +
        subTapa + u'-' + subSold +
        QStringLiteral(" as Dispo,'R' as T,b_niv_rec(codigo_age) as N FROM porcentaje_receptor where esmiag(") + A +
        QStringLiteral(",codigo_age)='SI' and codigo_lot=") + L +
        QStringLiteral(" and codigo_age<>'0001' and b_niv_rec(codigo_age)>=b_niv_rec('0001') and ") + inScope;

    // Agency row: the agency's own porcentaje_agencia row for the lottery, with T 'A'. Its Dispo
    // is taken whole from age_disp_num, and its level is b_niv_rec of its cualbanca plus 1.
    const QString agencyRow =
        QStringLiteral("SELECT estado_lot as E,codigo_age as Codigo,cualnombre(codigo_age) as Nombre,") + agencyLimit +
        QStringLiteral(" as Tope,age_tope_dina(codigo_age,codigo_lot,'a') as Tdina,age_tap_num(codigo_age,codigo_lot,") +
        N + QStringLiteral(",'a') as Tapa,suma_t_agencia(") + sign + u',' + N +
        QStringLiteral(",codigo_lot,codigo_age) as VendidoX,age_disp_num(") + A + u',' + L + u',' + N + u',' + sign +
        QStringLiteral(") as Dispo,'A' as T,b_niv_rec(cualbanca(codigo_age))+1 as N FROM porcentaje_agencia "
                       "where codigo_age=") +
        A + QStringLiteral(" and codigo_lot=") + L + QStringLiteral(" and ") + inScope;

    // A plain union drops identical rows. Ordering by N puts the rows in level order, with the
    // head bank's 0 first when that row is present.
    return QStringLiteral("SELECT * FROM (") + bankRow + QStringLiteral(" union ") + subBankRows +
           QStringLiteral(" union ") + agencyRow + QStringLiteral(") as aaa order by N");
}

TfrmDispoNro::TfrmDispoNro(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmDispoNro"));
    setCaption(QStringLiteral(".:: Disponibilidad del Nro. ::."));
    resize(980, 420);

    cLoteriaa = named(new QComboBox(this), QStringLiteral("cLoteriaa"));
    signo = named(new QComboBox(this), QStringLiteral("signo"));
    // The empty first item stands for no sign; the chosen three-letter text goes to the server
    // unchanged.
    signo->addItems({QString(), QStringLiteral("ARI"), QStringLiteral("TAU"), QStringLiteral("GEM"), QStringLiteral("CAN"),
                     QStringLiteral("LEO"), QStringLiteral("VIR"), QStringLiteral("LIB"), QStringLiteral("ESC"),
                     QStringLiteral("SAG"), QStringLiteral("CAP"), QStringLiteral("ACU"), QStringLiteral("PIC")});
    nro = named(new QLineEdit(this), QStringLiteral("nro"));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    xbr = named(new QPushButton(QStringLiteral("Seleccione Receptor..."), this), QStringLiteral("xbr"));
    // Not auto-default, so the picker buttons are not taken as the form's default button.
    xbr->setAutoDefault(false);
    cLoteria = named(new QLineEdit(this), QStringLiteral("cLoteria"));
    cLoteria->hide();
    xba = named(new QPushButton(QStringLiteral("Seleccione Agencia..."), this), QStringLiteral("xba"));
    xba->setAutoDefault(false);

    auto* inputs = new QGridLayout;
    inputs->addWidget(new QLabel(QStringLiteral("Loteria:"), this), 0, 0);
    inputs->addWidget(cLoteriaa, 0, 1);
    inputs->addWidget(new QLabel(QStringLiteral("Signo:"), this), 0, 2);
    inputs->addWidget(signo, 0, 3);
    inputs->addWidget(new QLabel(QStringLiteral("Numero:"), this), 0, 4);
    inputs->addWidget(nro, 0, 5);
    inputs->addWidget(new QLabel(QStringLiteral("Receptor:"), this), 1, 0);
    inputs->addWidget(xbr, 1, 1, 1, 2);
    inputs->addWidget(new QLabel(QStringLiteral("Agencia:"), this), 1, 3);
    inputs->addWidget(xba, 1, 4, 1, 2);

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    Tabla->setRowSelect(true);
    // Column names differ from their headers (brutas is "Tope ", gyp is "Disponi. x"). Rellenar
    // writes cells by these names, so a rename must be made in both places.
    Tabla->SetColumns({
        gvb::ui::GridColumn(QStringLiteral("NxTextColumn2"), QStringLiteral("Estado"), ColumnKind::Text, 50)
            .withAlignment(Qt::AlignCenter),
        {QStringLiteral("codigo"), QStringLiteral("Codigo"), ColumnKind::Text, 70},
        {QStringLiteral("banca"), QStringLiteral("Nombre"), ColumnKind::Text, 200},
        {QStringLiteral("brutas"), QStringLiteral("Tope "), ColumnKind::Money, 90, kDispoNroMask},
        {QStringLiteral("netas"), QStringLiteral("Dinamico"), ColumnKind::Money, 80, kDispoNroMask},
        {QStringLiteral("premios"), QStringLiteral("Tapado"), ColumnKind::Money, 80, kDispoNroMask},
        {QStringLiteral("utilidad"), QStringLiteral("Vendido x"), ColumnKind::Money, 90, kDispoNroMask},
        {QStringLiteral("gyp"), QStringLiteral("Disponi. x"), ColumnKind::Money, 100, kDispoNroMask},
        gvb::ui::GridColumn(QStringLiteral("gr"), QStringLiteral("Tipo"), ColumnKind::Text, 40)
            .withAlignment(Qt::AlignCenter),
        gvb::ui::GridColumn(QStringLiteral("NxTextColumn1"), QStringLiteral("Nivel"), ColumnKind::Text, 40)
            .withAlignment(Qt::AlignCenter),
    });

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { cmdProcesarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(inputs);
    outer->addWidget(Tabla, 1);
    outer->addLayout(buttons.layout());

    // filling_ suppresses this reaction while FormShow clears and refills the combo, on top of the
    // signal blocker used there.
    on(cLoteriaa, &QComboBox::currentIndexChanged, [this] {
        if (!filling_) cLoteriaaChange();
    });
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(xba, &QPushButton::clicked, [this] { xbaClick(); });
}

TfrmDispoNro::~TfrmDispoNro() {
    if (frmDispoNro == this) frmDispoNro = nullptr;
}

void TfrmDispoNro::FormShow() {
    TfrmData& d = data();
    Tabla->ClearRows();
    // The sign stays disabled until the user changes the lottery and cLoteriaaChange finds that it
    // has a sign.
    signo->setEnabled(false);
    nro->clear();
    // The sub-bank picker's statement, rebuilt on each show with the ExtraRow option.
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
    if (gvb::scope::isSubBankConsole(d)) {
        // At a sub-bank console the choice starts at the console's own code followed by a space.
        // Elsewhere it starts empty, under the prompt caption.
        cLoteriar->setText(d.BDBANCA + u' ');
        xbr->setText(cLoteriar->text());
    } else {
        cLoteriar->clear();
        xbr->setText(QStringLiteral("Seleccione Receptor..."));
    }
    cLoteria->setText(QStringLiteral("Seleccione Agencia..."));
    xba->setText(cLoteria->text());
    // Called with an empty receiver, even at a sub-bank console whose code is already in
    // cLoteriar.
    CambioAge(QString());

    filling_ = true;
    // The blocker lives until FormShow returns, so both the clearing and the later setCurrentIndex
    // emit nothing. filling_ is also raised around each of them.
    const QSignalBlocker quiet(cLoteriaa);
    cLoteriaa->clear();
    filling_ = false;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9,
                                    QStringLiteral("SELECT codigo_lot,signo_lot FROM loterias_banca2 order by posicion"));
    // On failure the combo stays empty and the form stays open.
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    filling_ = true;
    gvb::fillCombo(*cLoteriaa, *r.query(), {{QStringLiteral("codigo_lot")}, {}, true});
    // Choosing the first lottery here runs no change: the sign stays off until the user picks one.
    cLoteriaa->setCurrentIndex(cLoteriaa->count() > 0 ? 0 : -1);
    filling_ = false;
}

void TfrmDispoNro::cLoteriaaChange() {
    TfrmData& d = data();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9,
                                    QStringLiteral("SELECT sig_lot(") + d.Q(cLoteriaa->currentText()) +
                                        QStringLiteral(") as sigo"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    // An empty answer counts as no sign.
    const bool withSign = !q.IsEmpty() && q.FieldByName(QStringLiteral("sigo")).AsString() == u"S";
    q.Close();
    signo->setEnabled(withSign);   // the sign's text stays as it was
}

void TfrmDispoNro::xbrClick() {
    TfrmData& d = data();
    const QString before = cLoteriar->text();
    // At a sub-bank console the picker receives the console's code as its last argument; elsewhere
    // it receives an empty string.
    const QString todo = gvb::scope::isSubBankConsole(d) ? d.BDBANCA : QString();
    gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 200, 120, todo});
    // Only a real change of sub-bank discards the chosen agency and rebuilds the agency picker for
    // the new sub-bank. Closing the picker without a change keeps both.
    if (cLoteriar->text() != before) {
        xba->setText(QString());
        cLoteria->clear();
        CambioAge(cLoteriar->text());
    }
}

void TfrmDispoNro::CambioAge(const QString& receiver) {
    // Rebuilt whenever the sub-bank changes; xbaClick hands it to the agency picker.
    XSQL1 = gvb::scope::agenciesOfReceiver(data(), receiver, gvb::scope::kAllReceivers);
}

void TfrmDispoNro::xbaClick() { gvb::pickAgency(xba, cLoteria, {XSQL1, this, 200, 170, QString()}); }

void TfrmDispoNro::cmdProcesarClick() { Rellenar(); }

void TfrmDispoNro::Rellenar() {
    TfrmData& d = data();
    Tabla->ClearRows();
    // No number, no answer: an empty or malformed number is named before anything is asked.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Checked on the trimmed text. The grid was already cleared, so a rejected number leaves it
    // empty.
    if (!digits.match(nro->text().trimmed()).hasMatch()) {
        ShowMessage(QStringLiteral("Debe indicar el Numero (solo digitos)"));
        nro->setFocus();
        return;
    }
    // The agency is TfrmData::mino applied to the hidden agency text, and the bank is always the
    // console's own d.BDBANCA.
    const Request request{cLoteriaa->currentText(), nro->text(), signo->currentText(), TfrmData::mino(cLoteria->text()),
                          d.BDBANCA};
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query, statement(request, [&d](const QString& v) { return d.Q(v); }));
    if (!r) {
        gvb::showFailure(r);   // a failure is not "no data"
        return;
    }
    gvb::Query& q = *r.query();
    // An empty answer is reported as no data, unlike a failed statement above.
    if (q.IsEmpty()) {
        q.Close();
        ShowMessage(kDispoNroNoData);
        return;
    }
    // Trims the text and parses it as a Decimal; a failed parse yields an empty optional.
    const auto number = [](const QString& text) { return gvb::Decimal::parse(text.trimmed().toStdString()); };
    for (q.First(); !q.Eof(); q.Next()) {
        const QString tope = q.FieldByName(QStringLiteral("Tope")).AsString();
        const QString dina = q.FieldByName(QStringLiteral("Tdina")).AsString();
        const QString tapa = q.FieldByName(QStringLiteral("Tapa")).AsString();
        // Only VendidoX passes through TfrmData::cambiocoma before it is parsed; the head-bank
        // row's value arrives from format(...,2).
        const QString sold = TfrmData::cambiocoma(q.FieldByName(QStringLiteral("VendidoX")).AsString());
        const auto v = number(sold);
        // An unreadable sold value stops the fill. Rows already added stay in the grid, and the
        // query is still closed below.
        if (!v) {
            ShowError(QStringLiteral("'") + sold + QStringLiteral("' no es un numero valido"));
            break;
        }
        const int row = Tabla->AddRow();
        Tabla->Cells(QStringLiteral("NxTextColumn2"), row) = q.FieldByName(QStringLiteral("E")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("codigo"), row) = q.FieldByName(QStringLiteral("Codigo")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("banca"), row) = q.FieldByName(QStringLiteral("Nombre")).AsString().toUpper();
        // Unreadable limit, factor and tapa values show as zero instead of stopping the fill.
        Tabla->Cells(QStringLiteral("brutas"), row) = number(tope).value_or(gvb::Decimal());
        Tabla->Cells(QStringLiteral("netas"), row) = number(dina).value_or(gvb::Decimal());
        Tabla->Cells(QStringLiteral("premios"), row) = number(tapa).value_or(gvb::Decimal());
        Tabla->Cells(QStringLiteral("utilidad"), row) = *v;
        // The first row is whichever sorts lowest by N. Example: Tope "1000.00", Tdina "0.5000",
        // Tapa "1.0000" and VendidoX 120 give 500 − 120 = 380. If any factor is not plain decimal
        // text, the product falls back to zero and the cell shows −VendidoX.
        if (row == 0) {
            // The first row's availability is the console's own: the limit times both factors, less
            // what was sold, as the row shows them.
            Tabla->Cells(QStringLiteral("gyp"), row) = dispoNroProduct({tope, dina, tapa}).value_or(gvb::Decimal()) - *v;
        } else {
            // Every later row shows the server's Dispo as returned; unreadable text shows as zero.
            Tabla->Cells(QStringLiteral("gyp"), row) = number(q.FieldByName(QStringLiteral("Dispo")).AsString()).value_or(gvb::Decimal());
        }
        Tabla->Cells(QStringLiteral("gr"), row) = q.FieldByName(QStringLiteral("T")).AsString().toUpper();
        Tabla->Cells(QStringLiteral("NxTextColumn1"), row) = q.FieldByName(QStringLiteral("N")).AsString();
    }
    // Reached both after the last row and after a break on an unreadable sold value.
    q.Close();
}

void TfrmDispoNro::cmdCerrarClick() { Close(); }
