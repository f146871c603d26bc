/*
 * Edits one lottery chosen by codilo. FormShow reads its loterias_banca2 row into the shared day
 * boxes and keeps the stored day mask in hidden dialoteria. It then ticks all days with Dias(2)
 * and narrows them to the mask with Dias(1). Aceptar rebuilds the mask from the ticks and checks
 * every limit through AmountBox::take. It then sends the code, mask, state and each day's hour and
 * two limits to act_loteria, and writes the audit row only after that succeeds. ccEstado is made
 * visible on each FormShow and hidden again on both ways out.
 */
#include "lotteries/Loterxx.h"

#include "core/Data.h"
#include "lotteries/LotteryDays.h"
#include "platform/AmountBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/KeyFilter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmLoterxx* frmLoterxx = nullptr;

namespace {
// The widest values act_loteria takes: "hh:mm", and twelve digits with two decimals.
constexpr int kLoterxxHourLength = 5;
// Twelve whole digits, the decimal point and two decimals: 12 + 1 + 2 = 15.
constexpr int kLoterxxLimitLength = 15;
}  // namespace

TfrmLoterxx::TfrmLoterxx(QWidget* parent) : TForm(parent) {
    using gvb::ui::KeyFilter;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmLoterxx"));
    setCaption(QStringLiteral("...::: Administrador de Loterías :::..."));
    resize(560, 420);

    auto* grid = new QGridLayout;
    NomLoteria = named(new QLineEdit(this), QStringLiteral("NomLoteria"));
    sino = named(new QLineEdit(this), QStringLiteral("sino"));
    // The sign is shown only; it is not among the values sent to act_loteria.
    sino->setReadOnly(true);
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    // Index 0 is "Activado" and 1 is "Desactivado". FormShow maps the stored "A" and "D" onto
    // these indexes, while the save sends the chosen word itself.
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});
    grid->addWidget(NomLoteria, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Signo:"), this), 1, 0);
    grid->addWidget(sino, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Estado:"), this), 1, 2);
    grid->addWidget(ccEstado, 1, 3);
    const gvb::lotdays::DayBoxes days = gvb::lotdays::makeDayBoxes(this, grid, 2);
    Listado = days.Listado;
    hl = days.hl;
    tri = days.tri;
    ter = days.ter;
    dialoteria = named(new QLineEdit(this), QStringLiteral("dialoteria"));
    // Never shown: it carries the mask text from FormShow to Dias and holds the mask built on
    // save.
    dialoteria->hide();
    Label1 = named(new QLabel(QStringLiteral("EL FORMATO DE LA HORA ES MILITAR"), this), QStringLiteral("Label1"));

    // "hh:mm" is five characters, e.g. "19:30".
    for (QLineEdit* e : hl) e->setMaxLength(kLoterxxHourLength);
    // A limit box is an amount box: it takes only what can be part of an amount.
    for (int n = 0; n < 7; ++n) {
        tri[n]->setMaxLength(kLoterxxLimitLength);
        ter[n]->setMaxLength(kLoterxxLimitLength);
    }
    // The first hour box takes digits, Backspace and ":"; any other key is refused.
    KeyFilter::install(hl[0], KeyFilter::digits() + QChar(8) + u':', KeyFilter::DropBeep);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid, 1);
    outer->addWidget(Label1);
    outer->addLayout(buttons.layout());
}

TfrmLoterxx::~TfrmLoterxx() {
    if (frmLoterxx == this) frmLoterxx = nullptr;
}

void TfrmLoterxx::Dias(int Numero) {
    if (Numero == 2) {
        // Ticks every day unconditionally, before any mask is applied.
        Listado->setAllChecked(true);
        return;
    }
    // Any other number, or an empty dialoteria, leaves the ticks as they are. A mask such as "5"
    // (1 + 4) ticks Monday and Wednesday in the Monday-1 to Sunday-64 order.
    if (Numero != 1 || dialoteria->text().isEmpty()) return;
    // A mask that is not a number keeps the days as they are (all ticked after Dias(2)).
    if (const auto mask = gvb::lotdays::maskOf(dialoteria->text())) gvb::days::tickMask(*Listado, *mask);
}

void TfrmLoterxx::FormShow() {
    TfrmData& d = data();
    NomLoteria->setText(codilo);
    // The code is the key passed to act_loteria, so it cannot be edited here.
    NomLoteria->setReadOnly(true);
    ccEstado->setVisible(true);
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query2, QStringLiteral("SELECT * FROM loterias_banca2 WHERE codigo_lot=") + d.Q(codilo));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const gvb::Query& q = *r.query();
    QString estado;
    if (!q.Eof()) {
        sino->setText(q.FieldByName(QStringLiteral("signo_lot")).AsString());
        dialoteria->setText(q.FieldByName(QStringLiteral("fecha_lot")).AsString());
        gvb::lotdays::showRow({Listado, hl, tri, ter}, q);
        estado = q.FieldByName(QStringLiteral("estado_lot")).AsString();
    }
    r.query()->Close();
    // Order matters: ticking all days first means a missing or non-numeric stored mask ends with
    // every day ticked, and only then is the stored mask applied.
    Dias(2);
    Dias(1);
    // Any other state leaves the combo at the index it already had.
    if (estado == u"A") ccEstado->setCurrentIndex(0);
    if (estado == u"D") ccEstado->setCurrentIndex(1);
}

void TfrmLoterxx::cmdAgregarClick() {
    TfrmData& d = data();
    const QString mask = QString::number(gvb::days::maskOfTicks(*Listado));
    dialoteria->setText(mask);
    const QString estado = ccEstado->currentText();

    QStringList args{codilo, mask, estado};
    QString audit = QStringLiteral("Modificar Loteria: ") + codilo + QStringLiteral(",Dia Lot: ") + mask +
                    QStringLiteral(", Estado Lot: ") + estado;
    // Each limit must read by the amount rule before anything is sent; the routine gets its plain text.
    for (int n = 0; n < 7; ++n)
        for (QLineEdit* e : {tri[n], ter[n]})
            if (!qobject_cast<gvb::ui::AmountBox*>(e)->take()) return;
    // Each box is read through AmountBox, so only boxes created as amount boxes may be in tri and
    // ter.
    const auto plain = [](QLineEdit* e) { return qobject_cast<gvb::ui::AmountBox*>(e)->amountText(); };
    for (int n = 0; n < 7; ++n) {
        // Builds 24 arguments in this order: code, mask and state, then hour, triple limit and
        // terminal limit for day 1 through day 7. The audit text records the limits as typed,
        // while the arguments get the plain amount text.
        args << hl[n]->text() << plain(tri[n]) << plain(ter[n]);
        audit += u',' + hl[n]->text() + u',' + tri[n]->text() + u',' + ter[n]->text();
    }
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("act_loteria"), gvb::argsOf(args));
    if (!r) {
        gvb::showFailure(r);   // the refusal says which value is wrong; the editor stays open
        return;
    }
    // Reached only after act_loteria accepted the values, so no audit row is written for a refused
    // save.
    d.audit(audit);
    ccEstado->setVisible(false);
    setModalResult(gvb::ui::mrOk);
}

void TfrmLoterxx::cmdCerrarClick() {
    // Closing without saving also hides the state combo; FormShow makes it visible again next
    // time.
    ccEstado->setVisible(false);
    Close();
}
