/*
 * Loads lottery results on a chosen date for a list filtered by status, kind and product. Procesar
 * builds the SQL in listing(), left-joining the lotteries that play that day to that day's stored
 * results, and fills the grid. Changes of date, of product and of most filter buttons clear the
 * grid until the next Procesar. The user ticks rows in marca and types numbers, which
 * TablaEditAccept checks and names against the animal table. Premiar walks only the ticked rows
 * through gvb::prizes::walkResults, converting each number with numberToSend, while a busy state
 * locks the buttons, the grid and reject.
 */
#include "prizes/Premios_new.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "prizes/PrizeLoading.h"
#include "prizes/mensaje.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmPremios_new* frmPremios_new = nullptr;

namespace {

const QString kPremiosNewNoAnimal = QStringLiteral("No Existe....Animal");
const QString kPremiosNewNoPair = QStringLiteral("No Existe....Animal o no introdujo xx+xx");

// "07" is a whole number; "7a" and "" are not.
bool premiosNewWhole(const QString& t) {
    bool ok = false;
    (void)t.toInt(&ok);
    return ok;
}

// animal[sign][slot], empty outside the table.
QString premiosNewAnimal(const TfrmData& d, int sign, int slot) {
    // Indexes outside sign 1–15 or slot 0–101 give an empty name, which every caller treats as an
    // unknown animal.
    if (sign < 1 || sign > 15 || slot < 0 || slot > 101) return {};
    return d.animal[static_cast<size_t>(sign)][static_cast<size_t>(slot)];
}

// The sign's first character is read as hex: "DA" gives 13, and a non-hex character gives 0, which
// premiosNewAnimal rejects.
int premiosNewSign(const QString& signo) {
    bool ok = false;
    const int s = signo.left(1).toInt(&ok, 16);
    return ok ? s : 0;
}

}  // namespace

TfrmPremios_new::TfrmPremios_new(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmPremios_new"));
    setCaption(QStringLiteral(".:: Premiar ::."));
    // No title-bar buttons: "Cerrar" closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(900, 560);
    auto* box = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Fecha :"), this));
    fecha = named(new gvb::ui::DatePicker(this), QStringLiteral("fecha"));
    top->addWidget(fecha);
    auto* status = new QGroupBox(QStringLiteral("Status"), this);
    new QVBoxLayout(status);
    // Each radio button goes both into its group box's layout and into an exclusive QButtonGroup,
    // so only one per box is checked.
    auto radio = [this](QGroupBox* group, QButtonGroup* exclusive, const char* text, const char* name) {
        auto* b = named(new QRadioButton(QString::fromUtf8(text), group), QString::fromLatin1(name));
        group->layout()->addWidget(b);
        exclusive->addButton(b);
        return b;
    };
    auto* statusGroup = new QButtonGroup(this);
    rb1 = radio(status, statusGroup, "Todos", "rb1");
    rb7 = radio(status, statusGroup, "Sin Premios", "rb7");
    rb2 = radio(status, statusGroup, "Cerrados sin Premios", "rb2");
    top->addWidget(status);
    auto* kind = new QGroupBox(QStringLiteral("Tipo"), this);
    new QVBoxLayout(kind);
    auto* kindGroup = new QButtonGroup(this);
    rb9 = radio(kind, kindGroup, "Todos", "rb9");
    rb3 = radio(kind, kindGroup, "Sin Signo", "rb3");
    rb4 = radio(kind, kindGroup, "Con Signo", "rb4");
    rb8 = radio(kind, kindGroup, "Sin y Con Signo", "rb8");
    rb5 = radio(kind, kindGroup, "Cuatro Cifras", "rb5");
    rb6 = radio(kind, kindGroup, "Animalitos-Figuras", "rb6");
    top->addWidget(kind);
    auto* product = new QVBoxLayout;
    product->addWidget(new QLabel(QStringLiteral("Producto :"), this));
    cLoteriaa = named(new QComboBox(this), QStringLiteral("cLoteriaa"));
    cLoteriaa->setMinimumWidth(160);
    product->addWidget(cLoteriaa);
    Ipt = named(new QCheckBox(QStringLiteral("Seleccionar Todos"), this), QStringLiteral("Ipt"));
    product->addWidget(Ipt);
    product->addStretch();
    top->addLayout(product);
    top->addStretch();
    box->addLayout(top);

    // Edits in the grid pass through TablaEditAccept before they are kept.
    Tabla = gvb::prizes::drawGrid(this, {true, 5, QStringLiteral("sig/ani"), QStringLiteral("cfg"),
                                         [this](int col, int row, QString& text) { return TablaEditAccept(col, row, text); }});
    box->addWidget(Tabla, 1);
    Label5 = named(new QLabel(QStringLiteral("NOTA: Para Premiar CombinadoFT debe colocar el signo  (+)   xx+xx"), this),
                   QStringLiteral("Label5"));
    box->addWidget(Label5);

    gvb::ui::ButtonRow buttons(this);
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { Rellenar(); });
    cmdPremiar = buttons.add(QStringLiteral("Premiar"), QStringLiteral("cmdPremiar"), [this] { cmdPremiarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    box->addLayout(buttons.layout());

    on(Tabla, &gvb::ui::Grid::CellClick, [this](int col, int row) { TablaCellClick(col, row); });
    on(Tabla, &gvb::ui::Grid::SelectCell, [this](int col, int row) { TablaCellClick(col, row); });
    on(Ipt, &QCheckBox::clicked, [this](bool checked) { IptClick(checked); });
    on(fecha, &QDateEdit::dateChanged, [this] { Limpiar(); });
    // Changing the product clears the grid, so rows from an earlier filter are never premiated
    // under a new one.
    on(cLoteriaa, &QComboBox::currentIndexChanged, [this] { Limpiar(); });
    // Only toggled(true) clears, so a change within a group clears once rather than once for each
    // button involved.
    for (QRadioButton* b : {rb7, rb2, rb9, rb3, rb4, rb8, rb5, rb6})
        on(b, &QRadioButton::toggled, [this](bool checked) {
            if (checked) Limpiar();
        });
}

TfrmPremios_new::~TfrmPremios_new() {
    if (frmPremios_new == this) frmPremios_new = nullptr;
}

void TfrmPremios_new::FormShow() {
    TfrmData& d = data();
    fecha->setDate(d.SDate());
    rb1->setChecked(true);
    rb3->setChecked(true);
    Ipt->setChecked(false);
    // Signals are blocked while the combo is refilled, so clearing and adding items do not each
    // call Limpiar; a single Limpiar follows.
    cLoteriaa->blockSignals(true);
    cLoteriaa->clear();
    // The all-products item sits at index 0, which listing reads as no product filter.
    cLoteriaa->addItem(gvb::scope::kAllItem);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query9,
                                    QStringLiteral("SELECT DISTINCT producto FROM loterias_banca2 ORDER BY producto"));
    if (r) {
        gvb::fillCombo(*cLoteriaa, *r.query(), {{QStringLiteral("producto")}, {}, true});
    }
    cLoteriaa->setCurrentIndex(0);
    cLoteriaa->blockSignals(false);
    Limpiar();
    // The failure is reported only after the combo is left usable, holding just the all-products
    // item.
    if (!r) gvb::showFailure(r);
}

void TfrmPremios_new::Limpiar() { Tabla->ClearRows(); }

QString TfrmPremios_new::listing() const {
    const TfrmData& d = data();
    // D is the picker's date, converted by lafecha and quoted by d.Q, and it is reused in each
    // sub-select.
    const QString D = d.Q(TfrmData::lafecha(fecha->Text()));
    QString status = QStringLiteral(" ");
    // rb7 keeps lotteries with no stored result on D. rb2 keeps the same lotteries, and for D on
    // or after hoy() it also requires est_lot(...)=1.
    if (rb7->isChecked())
        status = QStringLiteral(" AND codigo_lot NOT IN (SELECT cod_loteria FROM historico_banca WHERE fecha=") + D +
                 QStringLiteral(") ");
    else if (rb2->isChecked())
        // hoy(): the server's business clock, which every routine reads for "today".
        status = QStringLiteral(" AND if(") + D +
                 QStringLiteral(" < hoy(),1,est_lot(codigo_lot)=1) AND codigo_lot NOT IN (SELECT cod_loteria FROM "
                                "historico_banca WHERE fecha=") +
                 D + QStringLiteral(") ");
    QString kind = QStringLiteral(" ");
    auto kinds = [&](const char* set) {
        return QStringLiteral(" AND find_in_set(sig_lot(codigo_lot),") + d.Q(set) + QStringLiteral(") ");
    };
    // Each kind keeps the lotteries whose sig_lot is in the set. rb6 keeps those whose kind is
    // none of N, S or P, and rb9 adds no kind filter.
    if (rb3->isChecked()) kind = kinds("N");
    else if (rb4->isChecked()) kind = kinds("S");
    else if (rb5->isChecked()) kind = kinds("P");
    else if (rb8->isChecked()) kind = kinds("N,S");
    else if (rb6->isChecked())
        kind = QStringLiteral(" AND FIND_IN_SET(sig_lot(codigo_lot),") + d.Q("N,S,P") + QStringLiteral(")=0 ");
    QString product;
    if (cLoteriaa->currentIndex() > 0)
        product = QStringLiteral("AND producto=") + d.Q(cLoteriaa->currentText()) + QStringLiteral(" ");
    // The left join keeps playing lotteries that have no result, with empty fields. For kind F,
    // num is rebuilt as "xx+xx" with "90" shown as "0": a stored "0712" gives "07+12" and "9005"
    // gives "0+05". Kinds other than S, N, P and F take num from the part of cualanimal_pre before
    // "." and sig/ani from the part after it.
    return QStringLiteral("SELECT sig_lot(codigo_lot) as sorte, codigo_lot AS l ,ifnull(if(FIND_IN_SET(sig_lot(codigo_lot),") +
           d.Q("S,N,P") + QStringLiteral("),n,if(sig_lot(codigo_lot)=") + d.Q("F") +
           QStringLiteral(",CONCAT(if(substring(n,1,2)=") + d.Q("90") + QStringLiteral(",") + d.Q("0") +
           QStringLiteral(",substring(n,1,2)),") + d.Q("+") + QStringLiteral(",if(substring(n,3,2)=") + d.Q("90") +
           QStringLiteral(",") + d.Q("0") + QStringLiteral(",substring(n,3,2))),") +
           QStringLiteral("substring_index(cualanimal_pre(n),") + d.Q(".") + QStringLiteral(",1))),") + d.Q("") +
           QStringLiteral(") AS num,ifnull(if((FIND_IN_SET(sig_lot(codigo_lot),") + d.Q("N,S,P,E") +
           QStringLiteral(") OR cod_loteria LIKE ") + d.Q("Mega_Ani40%") + QStringLiteral("),s,if(sig_lot(codigo_lot)=") +
           d.Q("F") + QStringLiteral(",cualanimal_pre(CONCAT(sig_lot(cod_loteria),n)),") +
           QStringLiteral("substring_index(cualanimal_pre(n),") + d.Q(".") + QStringLiteral(",-1))),") + d.Q("") +
           QStringLiteral(") AS ") + d.Q("sig/ani") + QStringLiteral(",ifnull(h,") + d.Q("") +
           QStringLiteral(") AS hora_pre") + QStringLiteral(",ifnull(f,") + d.Q("") +
           QStringLiteral(") AS fecha_pre,ifnull(v,") + d.Q("") +
           QStringLiteral(") AS veces,signo_lot as signo,lote_cfg as cfg FROM loterias_banca2") +
           QStringLiteral("  A LEFT JOIN (SELECT cod_loteria,numero AS n,signo AS s,fecha_pre AS f,hora_pre AS h,veces AS v  "
                          "FROM historico_banca WHERE") +
           QStringLiteral(" fecha=") + D +
           QStringLiteral(") AS B ON (A.codigo_lot=B.cod_loteria) WHERE lote_dia(codigo_lot,") + D +
           QStringLiteral(")=1") + status + kind + product + QStringLiteral(" order by posicion");
}

void TfrmPremios_new::Rellenar() {
    TfrmData& d = data();
    // The grid is cleared first, so a failed query leaves it empty rather than stale.
    Limpiar();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, listing());
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    gvb::fillGrid(*Tabla, q, [&](int row) {
        // Each row starts unticked, a row without a number gets an empty sig/ani, and premiado
        // takes the stored veces.
        Tabla->Cells(QStringLiteral("marca"), row) = false;
        if (Tabla->text(QStringLiteral("num"), row).isEmpty()) Tabla->Cells(QStringLiteral("sig/ani"), row) = QString();
        Tabla->Cells(QStringLiteral("premiado"), row) = q.FieldByName(QStringLiteral("veces")).AsString();
    });
}

void TfrmPremios_new::TablaCellClick(int, int row) {
    if (row < 0 || row >= Tabla->RowCount()) return;
    const QString signo = Tabla->text(QStringLiteral("signo"), row);
    const QString cfg = Tabla->text(QStringLiteral("cfg"), row);
    // For SI rows, a '1' at cfg index 7 chooses the caSigns list over the zodiac; EA rows always
    // get caSigns, and lotteries starting with "Meg" also get a blank entry and "MEG".
    const bool caSigns = cfg.size() >= 8 && cfg.at(7) == u'1';
    QStringList items;
    if (signo == u"SI") items = caSigns ? gvb::prizes::caSigns() : gvb::prizes::zodiacSigns();
    else if (signo == u"EA") items = gvb::prizes::caSigns();
    if (Tabla->text(QStringLiteral("l"), row).startsWith(QStringLiteral("Meg")))
        items << QStringLiteral("  ") << QStringLiteral("MEG");
    Tabla->Columns(QStringLiteral("sig/ani")).setItems(items);
}

bool TfrmPremios_new::TablaEditAccept(int col, int row, QString& text) {
    if (col != Tabla->ColumnOf(QStringLiteral("num"))) return true;
    const TfrmData& d = data();
    const QString signo = Tabla->text(QStringLiteral("signo"), row);
    auto emptyRow = [&] {
        Tabla->Cells(QStringLiteral("num"), row) = QString();
        Tabla->Cells(QStringLiteral("sig/ani"), row) = QString();
    };
    // Lotteries whose code starts with "Meg" accept any text in num, before any other check.
    if (Tabla->text(QStringLiteral("l"), row).startsWith(QStringLiteral("Meg"))) return true;
    // EA takes one or two characters of any kind, with no numeric check.
    if (signo == u"EA") return text.size() == 1 || text.size() == 2;
    if (signo != u"FA") {
        // A non-numeric entry empties num and is rejected.
        if (!premiosNewWhole(text)) {
            Tabla->Cells(QStringLiteral("num"), row) = QString();
            return false;
        }
        // SI and NO take exactly three digits, and PE exactly four.
        if (signo == u"SI" || signo == u"NO") return text.size() == 3;
        if (signo == u"PE") return text.size() == 4;
        if (text.size() < 1 || text.size() > 2) return false;
        const QString cfg = Tabla->text(QStringLiteral("cfg"), row);
        const bool zeroSlot = cfg.size() > 8 && cfg.at(8) == u'1';
        // "0" maps to slot 100 when cfg index 8 is '1', and to slot 90 otherwise; "15" is slot 15.
        const int slot = text == u"0" ? (zeroSlot ? 100 : 90) : text.toInt();
        const QString name = premiosNewAnimal(d, premiosNewSign(signo), slot);
        if (name.isEmpty()) {
            ShowMessage(kPremiosNewNoAnimal);
            emptyRow();
            return false;
        }
        Tabla->Cells(QStringLiteral("sig/ani"), row) = name;
        return true;
    }
    // Two animals typed as "xx+xx".
    const qsizetype plus = text.indexOf(u'+');
    QString first = plus < 0 ? text : text.left(plus);
    QString second = plus < 0 ? QString() : text.mid(plus + 1);
    if (first.isEmpty() || second.isEmpty()) {
        ShowMessage(kPremiosNewNoAnimal);
        // A missing half shows the message but still accepts the text as typed.
        return true;
    }
    if (!premiosNewWhole(first) || !premiosNewWhole(second)) {
        ShowMessage(kPremiosNewNoPair);
        Tabla->Cells(QStringLiteral("sig/ani"), row) = QString();
        return false;
    }
    // A first half of "0" takes slot 100 or 90 according to ObtenerLoteCfgDesdeArreglo for the
    // sign's first letter; a second half of "0" always takes slot 90. Both halves are looked up in
    // sign row 15.
    const int slot1 = first == u"0" ? (d.ObtenerLoteCfgDesdeArreglo(signo.left(1)) ? 100 : 90) : first.toInt();
    const int slot2 = second == u"0" ? 90 : second.toInt();
    const QString name1 = premiosNewAnimal(d, 15, slot1).section(u'*', 0, 0);
    const QString entry2 = premiosNewAnimal(d, 15, slot2);
    // The first name is the text before '*' in its entry, and the second is the text after the
    // first '*' in its own entry: entries "X*…" and "…*Y" give "X/Y".
    const QString name2 = entry2.contains(u'*') ? entry2.section(u'*', 1) : QString();
    if (!name1.isEmpty() && !name2.isEmpty()) {
        Tabla->Cells(QStringLiteral("sig/ani"), row) = name1 + u'/' + name2;
    } else {
        ShowMessage(kPremiosNewNoPair);
        Tabla->Cells(QStringLiteral("sig/ani"), row) = QString();
    }
    // The pair path accepts the typed number even when the names fail; only sig/ani is emptied.
    return true;
}

void TfrmPremios_new::IptClick(bool checked) {
    gvb::ui::GridUpdate update(Tabla);
    // Only rows present now are ticked or unticked; a later Procesar brings rows back unticked.
    for (int row = 0; row < Tabla->RowCount(); ++row) Tabla->Cells(QStringLiteral("marca"), row) = checked;
}

QString TfrmPremios_new::numberToSend(const QString& signo, const QString& nro) {
    // Two-digit numbers for SI, NO and PE get a leading zero: "12" becomes "012".
    if (signo == u"SI" || signo == u"NO" || signo == u"PE") return nro.size() == 2 ? QStringLiteral("0") + nro : nro;
    const QString n = nro == u"0" ? (signo == u"DA" ? QStringLiteral("Z0") : QStringLiteral("90")) : nro;
    // For other signs the number gets the sign's first letter: "DA" with "0" sends "DZ0", and "A…"
    // with "7" sends "A7".
    return signo.left(1) + n;
}

void TfrmPremios_new::cmdPremiarClick() {
    TfrmData& d = data();
    // The busy flag stops a second walk from starting while one is running.
    if (busy_) return;
    if (!gvb::prizes::mayLoadResults(d, fecha->Date())) return;
    d.ASTime();
    setBusy(true);
    // Only ticked rows are walked, with the lafecha date and the sig/ani column, and each number
    // is converted by numberToSend.
    gvb::prizes::walkResults(
        d, *Tabla, this,
        {TfrmData::lafecha(fecha->Text()), QStringLiteral("sig/ani"),
         [this](int row) { return Tabla->Cells(QStringLiteral("marca"), row).AsBoolean(); },
         [](const gvb::prizes::RowDraw& draw) { return numberToSend(draw.signo, draw.number); },
         [this](bool completed, bool ticked, bool loaded, int kept) {
             setBusy(false);
             if (!completed) return;
             // After a load, the notice shows, the grid empties and the product resets; if nothing
             // was loaded because no row was ticked, the user is asked to tick rows.
             if (loaded) {
                 Tfrmmensaje::showAfterLoad(kept);
                 Limpiar();
                 cLoteriaa->setCurrentIndex(0);
             } else if (!ticked) {
                 ShowMessage(QStringLiteral("Debe marcar los sorteos que desea premiar..."));
             }
         }});
}

void TfrmPremios_new::setBusy(bool on) {
    busy_ = on;
    // Procesar is disabled too, so the grid cannot be refilled during a walk.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPremiar, cmdProcesar, cmdCerrar, Tabla}) w->setEnabled(!on);
}

void TfrmPremios_new::reject() {
    if (!busy_) TForm::reject();   // a load under way is waited for
}
