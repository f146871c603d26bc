/*
 * Sends one unblock request to the server routine Rcom02, built on the inherited SetEditor
 * members: the lottery choice combo cLoteria, the tick list listado, the receiver field and the
 * selector. This form adds a sign combo, a number field with its Permuta and Serie boxes, and the
 * whole-lottery box. FormShow resets the selector and the sign. Choosing "MULTIPLES C/SIGNO"
 * reveals the sign combo. Aceptar collects the set, checks the lottery count and the number,
 * encodes the number and sign, calls Rcom02, and on success records the request through d.audit.
 */
#include "lotteries/Destapamar.h"

#include "core/Data.h"
#include "lotteries/LimitLists.h"
#include "lotteries/LotterySelector.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/KeyFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmDestapamar* frmDestapamar = nullptr;

namespace {

// Shared by the choice list, the sign combo's visibility and the sign encoding, so these
// comparisons cannot drift apart. "TODAS C/SIGNO" is compared as a literal and must stay equal to
// its entry in choices().
const QString kDestapamarSigned = QStringLiteral("MULTIPLES C/SIGNO");
constexpr int kDestapamarMaxLotteries = 20;

}  // namespace

// The three fixed choices carry their set code directly. The two multiple choices list lotteries
// obtained by handing the same base select on loterias_banca2 to lotteriesOfKind, with kind "NO"
// or "SI".
gvb::lotset::Variant TfrmDestapamar::choices() {
    using gvb::lotset::SetKind;
    const QString select = QStringLiteral("SELECT * FROM loterias_banca2 WHERE signo_lot");
    auto ofKind = [&select](const char* kind) { return gvb::lotset::lotteriesOfKind(select, QString::fromLatin1(kind)); };
    gvb::lotset::Variant v;
    v.comma = gvb::lotset::CommaRule::AfterEveryId;
    v.entries = gvb::lotset::EntryStyle::UpperCode;
    v.choices = {
        {QStringLiteral("DESTAPAR TODAS"), QString(), SetKind::Fixed, QStringLiteral("TT"), {}, {}},
        {QStringLiteral("TODAS S/SIGNO"), QString(), SetKind::Fixed, QStringLiteral("TN"), {}, {}},
        {QStringLiteral("TODAS C/SIGNO"), QString(), SetKind::Fixed, QStringLiteral("TS"), {}, {}},
        {QStringLiteral("MULTIPLES S/SIGNO"), QStringLiteral("NO"), SetKind::Lotteries, {}, ofKind("NO"), {}},
        {kDestapamarSigned, QStringLiteral("SI"), SetKind::Lotteries, {}, ofKind("SI"), {}},
    };
    return v;
}

QStringList TfrmDestapamar::signs() {
    return {QStringLiteral("TODOS"), QStringLiteral("ARIES"),   QStringLiteral("TAURO"),     QStringLiteral("GEMINIS"),
            QStringLiteral("CANCER"), QStringLiteral("LEO"),    QStringLiteral("VIRGO"),     QStringLiteral("LIBRA"),
            QStringLiteral("ESCORPION"), QStringLiteral("SAGITARIO"), QStringLiteral("CAPRICORNIO"),
            QStringLiteral("ACUARIO"), QStringLiteral("PICSIS")};
}

TfrmDestapamar::TfrmDestapamar(QWidget* parent)
    : SetEditor(parent, QStringLiteral("frmDestapamar"), QStringLiteral("...::: Destapar Numeros :::..."), choices()) {
    using gvb::ui::KeyFilter;
    using gvb::ui::named;
    resize(460, 520);

    cSigno = named(new QComboBox(this), QStringLiteral("cSigno"));
    cSigno->addItems(signs());
    // Hidden until choiceChanged sees "MULTIPLES C/SIGNO"; it is appended to the inherited filter
    // row.
    cSigno->hide();
    QHBoxLayout* filter = filterRow();
    filter->addWidget(cSigno);

    cnumero = named(new QLineEdit(this), QStringLiteral("cnumero"));
    cnumero->setMaxLength(6);
    // Only digits and backspace are accepted, with DropBeep mode for the rest, and at most six
    // characters fit.
    KeyFilter::install(cnumero, KeyFilter::digits() + u'\b', KeyFilter::DropBeep);
    permuta = named(new QCheckBox(QStringLiteral("Permuta"), this), QStringLiteral("permuta"));
    serie = named(new QCheckBox(QStringLiteral("Serie"), this), QStringLiteral("serie"));
    todaLaLoteria = named(new QCheckBox(QStringLiteral("Destapar Toda La Loteria"), this),
                          QStringLiteral("todaLaLoteria"));
    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("Numero:"), this));
    number->addWidget(cnumero);
    number->addWidget(permuta);
    number->addWidget(serie);
    number->addStretch(1);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCancelar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(filter);
    outer->addWidget(listado, 1);
    outer->addLayout(number);
    outer->addWidget(todaLaLoteria);
    outer->addLayout(buttons.layout());

    // Every change of the lottery choice re-evaluates whether the sign combo is shown.
    on(cLoteria, &QComboBox::currentIndexChanged, [this] { choiceChanged(); });
}

TfrmDestapamar::~TfrmDestapamar() {
    if (frmDestapamar == this) frmDestapamar = nullptr;
}

void TfrmDestapamar::FormShow() {
    selector->reset();
    cSigno->setCurrentIndex(0);
    // Called directly because the reset may leave the combo's index unchanged. In that case
    // currentIndexChanged does not fire, and the sign combo's visibility would be left from the
    // previous show.
    choiceChanged();
}

void TfrmDestapamar::choiceChanged() { cSigno->setVisible(cLoteria->currentText() == kDestapamarSigned); }

void TfrmDestapamar::cmdAceptarClick() {
    TfrmData& d = data();
    const std::optional<QString> set = selector->collect();
    // Nothing is sent when the selector yields no set.
    if (!set) return;
    // The cap of 20 applies only to the two multiple choices; the fixed TT, TN and TS sets are
    // never counted.
    if (selector->choice().kind == gvb::lotset::SetKind::Lotteries &&
        selector->tickedValues().size() > kDestapamarMaxLotteries) {
        ShowMessage(QStringLiteral("Debe seleccionar Solo 20 Loterias.."));
        return;
    }
    QString numero;
    const QString typed = cnumero->text();
    // The whole-lottery box wins over any typed number. Examples: "12" with Serie ticked gives
    // "S12" and without it "N12"; "1234" with Permuta gives "P1234"; "5" gives "N5" whatever the
    // boxes say.
    if (todaLaLoteria->isChecked()) {
        numero = QStringLiteral("T");
    } else if (typed.isEmpty()) {
        ShowMessage(QStringLiteral("Ingrese un Nro!!!!"));
        return;
    } else if (typed.size() == 2) {
        numero = (serie->isChecked() ? QStringLiteral("S") : QStringLiteral("N")) + typed;
    } else if (typed.size() >= 3) {
        numero = (permuta->isChecked() ? QStringLiteral("P") : QStringLiteral("N")) + typed;
    } else {
        numero = QStringLiteral("N") + typed;
    }
    QString sign;
    if (cLoteria->currentText() == u"TODAS C/SIGNO")
        sign = QStringLiteral("T");
    else if (cLoteria->currentText() == kDestapamarSigned)
        sign = cSigno->currentText() == u"TODOS" ? QStringLiteral("T") : cSigno->currentText().left(3);
    const QString receiver = gvb::limits::receiverArgument(receptor->text());

    // Arguments go in the order set, receiver, number, sign. On failure the form stays open, and
    // neither the closing message nor the audit row is produced.
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query, QStringLiteral("Rcom02"), {*set, receiver, numero, sign});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    // Reached only after success. The query is closed, the result acknowledged and the same four
    // values recorded through d.audit, and then the form closes with mrOk.
    d.Query->Close();
    ShowMessage(QStringLiteral("Proceso Terminado"));
    d.audit(QStringLiteral("Destapo Numeros  Tipo: ") + numero + QStringLiteral(",  Banca: ") + receiver +
            QStringLiteral(",  Loteria: ") + *set + QStringLiteral(",  Signo: ") + sign);
    setModalResult(gvb::ui::mrOk);
}
