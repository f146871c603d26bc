/*
 * Builds two spec-driven forms that write lottery values: TValueOne for one lottery of one owner,
 * and TValueSet for a set of lotteries picked with a gvb::lotset::Selector. Both lay out a
 * ValueFields panel whose boxes 1 to 13 are also reachable as A to M. Both take their routine,
 * argument places, captions, audit text and options from the spec, and read hidden labels (voy,
 * lapre2, xboto) that the caller sets before showing. Aceptar gathers the inputs into a CallInput,
 * checks the typed values with readValues, calls spec_.routine with arguments built from
 * spec_.places, audits and closes with mrOk. A refusal or a failed call leaves the form open.
 */
#include "lotteries/ValueEditors.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "lotteries/LotterySelector.h"
#include "lotteries/ValueFields.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/KeyFilter.h"
#include "platform/Style.h"
#include "platform/base/Amount.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace gvb::valores {

namespace {

template <class Form>
void valueEditorBoxes(Form& f) {
    // Shared by both forms, each of which has a fields panel and members A to M; box numbers 1 to
    // 13 map in that order, with Ii taking 9.
    f.A = f.fields->box(1), f.B = f.fields->box(2), f.C = f.fields->box(3), f.D = f.fields->box(4);
    f.E = f.fields->box(5), f.F = f.fields->box(6), f.G = f.fields->box(7), f.H = f.fields->box(8);
    f.Ii = f.fields->box(9), f.J = f.fields->box(10), f.K = f.fields->box(11), f.L = f.fields->box(12);
    f.M = f.fields->box(13);
}

// Every typed value is read by the one amount rule before anything is sent, as the server reads it
// ("12,5" is 12.5; "1.500,00" and "-5" are refused naming the value); "=" or an empty box keeps the
// stored value. False, with the refusal shown and the box focused, when a value does not read.
bool readValues(const ValueFields& fields) {
    // This only checks. The values sent are the texts the caller already copied from the boxes, so
    // nothing read here is passed on.
    for (const ValueColumn& v : valueColumns()) {
        QLineEdit* box = fields.box(v.number);
        const QString text = box->text().trimmed();
        // An empty box, or one starting with "=", is skipped without being read.
        if (text.isEmpty() || text.startsWith(u'=')) continue;
        // A whole percentage holds no decimals: a fraction is refused here, quoting what was typed,
        // never stored rounded.
        const gvb::amount::Rule rule{.integers = v.whole ? 3 : 10, .places = v.whole ? 0 : 4};
        const gvb::amount::Reading r = gvb::amount::read(text.toStdString(), rule);
        if (!r) {
            // The message names the field by its label without colons and surrounding spaces; a
            // label such as "Triple:" becomes "Triple".
            const QString field = QString::fromLatin1(v.label).remove(u':').trimmed();
            ShowMessage(
                QString::fromStdString(gvb::amount::message(field.toStdString(), text.toStdString(), r.fault, rule)));
            // Only the first refused value is reported: the loop stops there with its box focused.
            box->setFocus();
            return false;
        }
    }
    return true;
}

QComboBox* valueEditorStatus(QWidget* parent) {
    auto* c = gvb::ui::named(new QComboBox(parent), QStringLiteral("xestado"));
    // FormShow sets this combo back to index 0, "=", on every show.
    c->addItems({QStringLiteral("="), QStringLiteral("Activa"), QStringLiteral("Desactiva")});
    return c;
}

}  // namespace

// ---- one lottery --------------------------------------------------------------------------------

TValueOne::TValueOne(OneSpec spec, QWidget* parent) : TForm(parent), spec_(std::move(spec)) {
    using gvb::ui::named;
    setObjectName(spec_.objectName);
    setCaption(spec_.caption);

    agencia = named(new QLabel(this), QStringLiteral("agencia"));
    loteria = named(new QLabel(this), QStringLiteral("loteria"));
    // The fixed lottery of an edit is shown on a pale yellow fill.
    loteria->setAutoFillBackground(true);
    gvb::ui::fillReadable(loteria, QColor(0xFF, 0xFF, 0xE1));
    // voy and lapre2 carry the caller's mode and premia text into FormShow, and the lottery combo
    // shows only when adding.
    voy = named(new QLabel(this), QStringLiteral("voy"));
    voy->hide();
    lapre2 = named(new QLabel(this), QStringLiteral("lapre2"));
    lapre2->hide();
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));
    cLoteria->hide();

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(spec_.ownerLabel, this));
    head->addWidget(agencia);
    head->addSpacing(16);
    head->addWidget(new QLabel(QStringLiteral("Loteria:"), this));
    head->addWidget(loteria);
    head->addWidget(cLoteria);
    head->addSpacing(16);
    // The spec picks one state control or none. Label11, ccEstado and xestado stay null otherwise,
    // which FormShow and cmdAgregarClick check.
    if (spec_.state == StateControl::Combo) {
        Label11 = named(new QLabel(QStringLiteral("Estado:"), this), QStringLiteral("Label11"));
        ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
        ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});
        head->addWidget(Label11);
        head->addWidget(ccEstado);
    } else if (spec_.state == StateControl::Status) {
        Label11 = named(new QLabel(QStringLiteral("Status :"), this), QStringLiteral("Label11"));
        xestado = valueEditorStatus(this);
        head->addWidget(Label11);
        head->addWidget(xestado);
    }
    head->addStretch();

    fields = new ValueFields(this, spec_.captions, ValueFields::Labels::OneLottery);
    valueEditorBoxes(*this);
    // A's key filter is installed only when the spec names keys.
    if (!spec_.keysOfA.isEmpty())
        gvb::ui::KeyFilter::install(A, gvb::ui::KeyFilter::withControl(spec_.keysOfA), gvb::ui::KeyFilter::Drop);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addWidget(fields->panel);
    outer->addLayout(buttons.layout());
}

void TValueOne::FormShow() {
    TfrmData& d = data();
    // Only the head office sees and changes a lottery's state.
    const bool headOffice = d.BDBANCA == u"0001";
    if (Label11) Label11->setVisible(headOffice);
    if (ccEstado) ccEstado->setVisible(headOffice);
    if (xestado) {
        xestado->setVisible(headOffice);
        xestado->setCurrentIndex(0);
    }
    // voy "A" means adding, and the lottery is chosen in the visible combo filled from
    // loterias_banca2. Otherwise the hidden combo gets the one lottery of the loteria label, so
    // cmdAgregarClick can read in.lottery from cLoteria in both modes.
    const bool adding = voy->text() == u"A";
    setCaption(adding && !spec_.addCaption.isEmpty() ? spec_.addCaption : spec_.caption);
    cLoteria->clear();
    cLoteria->setVisible(adding);
    if (!adding) {
        cLoteria->addItem(loteria->text());
        cLoteria->setCurrentIndex(0);
    } else {
        // With addKeeps, every box starts at "=", so an add keeps the stored values until a box is
        // typed.
        if (spec_.addKeeps) fields->setAll(QStringLiteral("="));
        const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT * FROM loterias_banca2"));
        if (r) {
            gvb::fillCombo(*cLoteria, *r.query(), {{QStringLiteral("codigo_lot")}, {}, true});
            cLoteria->setCurrentIndex(cLoteria->count() > 0 ? 0 : -1);
        } else {
            // On a failed read the combo stays empty and the failure is shown.
            gvb::showFailure(r);
        }
    }
    // With premiaHiding, which boxes are shown depends on lapre2's text.
    if (spec_.premiaHiding) fields->showByPremia(lapre2->text());
}

void TValueOne::cmdAgregarClick() {
    TfrmData& d = data();
    SavedValues saved;
    CallInput& in = saved.in;
    in.owner = agencia->text();
    in.lottery = cLoteria->currentText();
    // The constructor creates at most one of the two state controls, so at most one of these sets
    // the state.
    if (ccEstado) in.state = comboState(ccEstado->currentText());
    if (xestado) in.state = statusState(xestado->currentText());
    in.bank = gvb::identity::writerBank(d);
    in.fields = fields->texts();
    // The check comes after the inputs are gathered but before the call, so a refused value sends
    // nothing.
    if (!readValues(*fields)) return;
    saved.bankCode = d.BDBANCA;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, spec_.routine, gvb::argsOf(arguments(*spec_.places, in)));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    // The audit and the refill with the owner code run only after the call succeeded; the dialog
    // then closes with mrOk.
    d.audit(spec_.audit(saved));
    if (spec_.refill) spec_.refill(in.owner);
    setModalResult(gvb::ui::mrOk);
}

// ---- a set of lotteries ---------------------------------------------------------------------------

TValueSet::TValueSet(SetSpec spec, QWidget* parent) : TForm(parent), spec_(std::move(spec)) {
    using gvb::ui::named;
    setObjectName(spec_.objectName);
    setCaption(spec_.caption);

    cCodigo = named(new QLabel(this), QStringLiteral("cCodigo"));
    cNombre = named(new QLabel(this), QStringLiteral("cNombre"));
    xboto = named(new QLabel(this), QStringLiteral("xboto"));
    xboto->hide();
    lapre2 = named(new QLabel(this), QStringLiteral("lapre2"));
    lapre2->hide();
    auto* head = new QHBoxLayout;
    head->addWidget(cCodigo);
    head->addSpacing(16);
    head->addWidget(cNombre);
    head->addStretch();

    // The selector starts with the choices of variant "1". FormShow replaces them with those of
    // xboto's text before the form is used.
    selector = new gvb::lotset::Selector(this, setEditorChoices(QStringLiteral("1")));
    // These members point at the selector's own widgets, so layouts and callers work on the same
    // controls.
    cLoteria = selector->cLoteria;
    Muestra = selector->Muestra;
    listado = selector->listado;
    Combo = selector->Combo;
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Filtrado:"), this));
    filter->addWidget(cLoteria, 1);

    auto* group = named(new QGroupBox(QStringLiteral("Valores: "), this), QStringLiteral("GroupBox1"));
    auto* values = new QVBoxLayout(group);
    fields = new ValueFields(this, spec_.captions, ValueFields::Labels::Set);
    valueEditorBoxes(*this);
    if (!spec_.keysOfA.isEmpty())
        gvb::ui::KeyFilter::install(A, gvb::ui::KeyFilter::withControl(spec_.keysOfA), gvb::ui::KeyFilter::Drop);
    values->addWidget(fields->panel);
    // The status row sits inside the group box and exists only when the spec asks for it. Label15
    // and xestado are always created together, which FormShow relies on.
    if (spec_.status) {
        auto* status = new QHBoxLayout;
        Label15 = named(new QLabel(QStringLiteral("Status :"), group), QStringLiteral("Label15"));
        xestado = valueEditorStatus(group);
        status->addWidget(Label15);
        status->addWidget(xestado);
        status->addStretch();
        values->addLayout(status);
    }

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* left = new QVBoxLayout;
    left->addLayout(filter);
    left->addWidget(listado, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    // The lottery list takes one share of the width and the values box two.
    body->addWidget(group, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addLayout(body, 1);
    outer->addLayout(buttons.layout());
}

void TValueSet::FormShow() {
    TfrmData& d = data();
    if (xestado) {
        const bool headOffice = d.BDBANCA == u"0001";
        Label15->setVisible(headOffice);
        xestado->setVisible(headOffice);
        xestado->setCurrentIndex(0);
    }
    // Every show starts the boxes at "=", so values from an earlier use do not carry over.
    fields->setAll(QStringLiteral("="));
    if (spec_.premiaHiding) fields->showByPremia(lapre2->text());
    // The selector is given the choices of xboto's variant first and then reset.
    selector->setVariant(setEditorChoices(xboto->text()));
    selector->reset();
}

void TValueSet::cmdAgregarClick() {
    TfrmData& d = data();
    const std::optional<QString> set = selector->collect();
    // When the selector collects no set, nothing is sent and the form stays open.
    if (!set) return;
    SavedValues saved;
    CallInput& in = saved.in;
    in.owner = cCodigo->text();
    in.bank = gvb::identity::writerBank(d);
    in.set = *set;
    if (xestado) in.state = statusState(xestado->currentText());
    in.fields = fields->texts();
    if (!readValues(*fields)) return;
    saved.bankCode = d.BDBANCA;
    saved.name = cNombre->text();
    // The id list is audited only for a set whose kind is not Fixed; a fixed set leaves it empty.
    saved.idList = selector->choice().kind != gvb::lotset::SetKind::Fixed ? *set : QString();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, spec_.routine, gvb::argsOf(arguments(*spec_.places, in)));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.audit(spec_.audit(saved));
    // Unlike TValueOne, no refill follows the save.
    setModalResult(gvb::ui::mrOk);
}

}  // namespace gvb::valores
