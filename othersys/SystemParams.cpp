/*
 * Builds the forms that keep per-system parameters for agencies or sub-banks: a list, a modify
 * form, add and copy forms that tick candidates, and a dialog that asks each candidate's alternate
 * code. A ParamKind (agencyParams or subBankParams) carries the table, the writer and copier
 * functions and every caption, so one set of classes serves both holders. ParamList reads the
 * table, opens ParamModify on a row, and opens ParamAdd or ParamCopy for new rows. Those hand a
 * ParamDialog::Input to ParamDialog once per ticked candidate, and the dialog calls the writer or
 * copier. Each call answers in "baca", where "1" means done.
 */
#include "othersys/SystemParams.h"

#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/KeyFilter.h"
#include "platform/Style.h"
#include "reports/Selections.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QVBoxLayout>

namespace gvb::othersys {

using gvb::ui::ColumnKind;
using gvb::ui::named;

namespace {

const QString kNothingDone = QStringLiteral("No se ejecuto ninguna Operacion");
const QString kNoneChecked = QStringLiteral("Debe seleccionar al menos una Agencia");

// The writers' answer, "baca".
enum class Reply { Done, NothingDone, Message, Other };

// "1" means done and "0" nothing done; any other text longer than two characters is the server's
// own message. For example "-1" or "" counts as Other and shows nothing.
Reply replyOf(const QString& baca) {
    if (baca == u"1") return Reply::Done;
    if (baca == u"0") return Reply::NothingDone;
    return baca.size() > 2 ? Reply::Message : Reply::Other;
}

// Shows what an answer other than "done" means: "0" as nothing done, a longer text as it stands; a
// text of up to two characters says nothing.
void tell(const QString& baca) {
    switch (replyOf(baca)) {
    case Reply::NothingDone: ShowMessage(kNothingDone); break;
    case Reply::Message: ShowMessage(baca); break;
    default: break;
    }
}

// The writer with its sixteen places: system, code, cod_2, the values in their places 4 to 11 and
// 13, the mode in 12, and the caller.
Outcome write(TfrmData& d, const ParamKind& k, const QString& system, const QString& code, const QString& cod2,
              const ParamValues& v, const QString& mode) {
    // The user, bank and token from identity fill the last three places; a delete passes an empty
    // cod2 and default values.
    return d.function(Retry::Write, d.Query, k.writer,
                      {system, code, cod2, v.cventas, v.por, v.ccomision, v.cpremios, v.dia, v.que, v.gan, v.cqueda,
                       mode, v.cutilidad, identity::cheuser(d), identity::bank(d), identity::token(d)},
                      QStringLiteral("baca"));
}

Outcome copy(TfrmData& d, const ParamKind& k, const QString& system, const QString& origin,
             const QString& destination, const QString& cod2) {
    // The copier's mode is always "C"; origin and destination are holder codes, and cod2 is the
    // alternate code typed for the destination.
    return d.function(Retry::Write, d.Query, k.copier,
                      {system, origin, destination, cod2, QStringLiteral("C"), identity::cheuser(d),
                       identity::bank(d), identity::token(d)},
                      QStringLiteral("baca"));
}

// The answer of a call that succeeded, its query closed.
QString bacaOf(const Outcome& r) {
    // Every caller checks r before calling this, so the query it closes is that of a successful
    // call.
    const QString baca = r.value(QStringLiteral("baca"));
    if (r.query()) r.query()->Close();
    return baca;
}

QLineEdit* edit(TForm* form, const char* name) { return named(new QLineEdit(form), QString::fromLatin1(name)); }

// The form's rows, then `rest` (when given) taking the height left, then "Aceptar" and "Cancelar" at
// the right; "Cancelar" closes the form.
void layOut(TForm* form, QFormLayout* rows, QWidget* rest, QPushButton*& accept, QPushButton*& cancel,
            std::function<void()> onAccept) {
    // The stretch added first pushes both buttons to the right edge.
    ui::ButtonRow buttons(form);
    buttons.stretch();
    accept = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), std::move(onAccept));
    cancel = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [form] { form->Close(); });
    auto* outer = new QVBoxLayout(form);
    outer->addLayout(rows);
    if (rest) outer->addWidget(rest, 1);
    outer->addLayout(buttons.layout());
}

// p, pq and pg take only the number keys; SoloNro tells the user about a refused key.
void numberKeys(QLineEdit* e) {
    // A key passes when SoloNro returns an empty string for it; Drop discards any other key.
    ui::KeyFilter::install(e, [](QChar c) { return TfrmData::SoloNro(c).isEmpty(); }, ui::KeyFilter::Drop);
}

// ID and system come first, then the holder's columns: receiver code and name plus agency code and
// name for agencies, or only code and name for sub-banks. The ten value columns follow. The names
// match the fields read() selects and openRow() reads back.
std::vector<ui::GridColumn> listColumns(Holder h) {
    std::vector<ui::GridColumn> c{{QStringLiteral("ide_sistema"), QStringLiteral("ID"), ColumnKind::Text, 40},
                                  {QStringLiteral("sistema"), QStringLiteral("Sistema Alterno"), ColumnKind::Text, 150}};
    if (h == Holder::Agency) {
        c.push_back({QStringLiteral("rece"), QStringLiteral("Codigo Rece"), ColumnKind::Text, 80});
        c.push_back({QStringLiteral("nom_rece"), QStringLiteral("Nombre Rece"), ColumnKind::Text, 150});
        c.push_back({QStringLiteral("cod_agencia"), QStringLiteral("Codigo Age"), ColumnKind::Text, 80});
        c.push_back({QStringLiteral("nombre"), QStringLiteral("Nombre Agencia"), ColumnKind::Text, 150});
    } else {
        c.push_back({QStringLiteral("cod_agencia"), QStringLiteral("Codigo Rece."), ColumnKind::Text, 80});
        c.push_back({QStringLiteral("nombre"), QStringLiteral("Nombre Rece."), ColumnKind::Text, 150});
    }
    const std::vector<ui::GridColumn> values{
        {QStringLiteral("cod_2"), QStringLiteral("Codigo Alterno"), ColumnKind::Text, 100},
        {QStringLiteral("cventas"), QStringLiteral("Formula Ventas"), ColumnKind::Text, 120},
        {QStringLiteral("valor_por"), QStringLiteral("Porcentaje"), ColumnKind::Text, 70},
        {QStringLiteral("ccomision"), QStringLiteral("Formula Comision"), ColumnKind::Text, 120},
        {QStringLiteral("cpremios"), QStringLiteral("Formula Premios"), ColumnKind::Text, 120},
        {QStringLiteral("dia_queda"), QStringLiteral("Dias Queda"), ColumnKind::Text, 70},
        {QStringLiteral("valor_que"), QStringLiteral("Valor Queda"), ColumnKind::Text, 70},
        {QStringLiteral("valor_gan"), QStringLiteral("Ganancia"), ColumnKind::Text, 70},
        {QStringLiteral("cqueda"), QStringLiteral("Formula Queda "), ColumnKind::Text, 120},
        {QStringLiteral("cutilidad"), QStringLiteral("Formula Utilidad"), ColumnKind::Text, 120},
    };
    c.insert(c.end(), values.begin(), values.end());
    return c;
}

}  // namespace

const ParamKind& agencyParams() {
    // A single static per holder, so the reference returned stays valid for the life of the
    // program.
    static const ParamKind k{Holder::Agency,
                             QStringLiteral("porcentaje_sistemas_age"),
                             QStringLiteral("por_sistemas_age"),
                             QStringLiteral("por_sistemas_age_copia"),
                             QStringLiteral(".:: Porcentaje de Agencias Otros Sistemas ::."),
                             QStringLiteral(".:: Agregar Porcentaje de Agencias Otros Sistemas ::."),
                             QStringLiteral(".:: Codigo Alterno ::."),
                             QStringLiteral(".:: Modificar Porcentaje Agencias Otros Sistemas ::."),
                             QStringLiteral(".:: Copiar de Otras Agencias ::."),
                             QStringLiteral(" De la Agencia : "),
                             QStringLiteral("Codigo Agencia: "),
                             QStringLiteral("Agencia :"),
                             QStringLiteral("Agencia Origen : "),
                             QStringLiteral("* AGENCIAS DESTINO *")};
    return k;
}

const ParamKind& subBankParams() {
    static const ParamKind k{Holder::SubBank,
                             QStringLiteral("porcentaje_sistemas_rec"),
                             QStringLiteral("por_sistemas_rec"),
                             QStringLiteral("por_sistemas_rec_copia"),
                             QStringLiteral(".:: Porcentaje de Receptores Otros Sistemas ::."),
                             QStringLiteral(".:: Agregar Porcentaje de Receptores Otros Sistemas ::."),
                             QStringLiteral(".:: Codigo Alterno de Receptores ::."),
                             QStringLiteral(".:: Modificar Porcentaje Receptores Otros Sistemas ::."),
                             QStringLiteral(".:: Copiar de Otros Receptores ::."),
                             QStringLiteral(" De El Receptor : "),
                             QStringLiteral("Codigo Receptor: "),
                             QStringLiteral("Receptor:"),
                             QStringLiteral("Receptor Origen : "),
                             QStringLiteral("* RECEPTOR DESTINO *")};
    return k;
}

const QStringList& retentionDays() {
    // An entry's index is what is stored as dia_queda: values() sends currentIndex and openRow
    // sets the index back from the cell. So "NO" is 0, "Lunes" is 2 and "Ultimo_de_Mes" is 8.
    static const QStringList days{QStringLiteral("NO"),        QStringLiteral("Domingo"),      QStringLiteral("Lunes"),
                                  QStringLiteral("Martes"),    QStringLiteral("Miercoles"),    QStringLiteral("Jueves"),
                                  QStringLiteral("Viernes"),   QStringLiteral("Sabado"),       QStringLiteral("Ultimo_de_Mes")};
    return days;
}

// ---- the value edits ----------------------------------------------------------------------------

ValueEdits::ValueEdits(TForm* form, bool numericKeys)
    : fv(edit(form, "fv")), p(edit(form, "p")), fc(edit(form, "fc")), fp(edit(form, "fp")), pq(edit(form, "pq")),
      pg(edit(form, "pg")), fq(edit(form, "fq")), fu(edit(form, "fu")),
      dq(named(new QComboBox(form), QStringLiteral("dq"))) {
    dq->addItems(retentionDays());   // not editable: the day is one of its entries
    // Only p, pq and pg are limited to digits; the formula edits take any key.
    if (numericKeys)
        for (QLineEdit* e : {p, pq, pg}) numberKeys(e);
}

void ValueEdits::addRows(QFormLayout* layout) const {
    layout->addRow(QStringLiteral("Formula Ventas :"), fv);
    layout->addRow(QStringLiteral("Porcentaje :"), p);
    layout->addRow(QStringLiteral("Formula Comision :"), fc);
    layout->addRow(QStringLiteral("Formula Premios :"), fp);
    layout->addRow(QStringLiteral("Dias Queda :"), dq);
    layout->addRow(QStringLiteral("% de Queda :"), pq);
    layout->addRow(QStringLiteral("% de Ganancia :"), pg);
    layout->addRow(QStringLiteral("Formula Queda :"), fq);
    layout->addRow(QStringLiteral("Formula Utilidad : "), fu);
}

ParamValues ValueEdits::values() const {
    // The day is sent as its index, for example "Lunes" as "2", not as its name.
    return {fv->text(), p->text(),  fc->text(), fp->text(), QString::number(dq->currentIndex()),
            pq->text(), pg->text(), fq->text(), fu->text()};
}

bool ValueEdits::formulaMissing() const {
    // Only the five formulas must be filled, and a formula of spaces counts as blank; p, pq, pg
    // and the day may be left empty.
    for (const QLineEdit* e : {fv, fc, fp, fq, fu})
        if (e->text().trimmed().isEmpty()) return true;
    return false;
}

void ValueEdits::clear() {
    // dq keeps its current day; only the text edits are emptied.
    for (QLineEdit* e : {fv, fc, fp, fq, fu, p, pq, pg}) e->clear();
}

// What a parameter change moves: the closings made after it. A day already closed keeps the prices it
// was closed with until a bank that may close it again (the one that closed it, or one above) does.
static QLabel* closedDaysNote(QWidget* parent) {
    auto* l = named(new QLabel(QStringLiteral("Un dia ya cerrado conserva sus precios hasta que la banca que lo cerro "
                                              "(o una superior) lo cierre de nuevo: el cambio vale para los cierres "
                                              "que se hagan despues."),
                               parent),
                    QStringLiteral("xcerrados"));
    l->setWordWrap(true);
    return l;
}

// ---- the alternate-code dialog ------------------------------------------------------------------

ParamDialog::ParamDialog(QWidget* parent, const ParamKind& kind) : TForm(parent), kind_(kind) {
    setObjectName(kind.holder == Holder::Agency ? QStringLiteral("frmPorsisage11") : QStringLiteral("frmPorsisrece11"));
    setCaption(kind.dialogCaption);
    xcodage = named(new QLabel(this), QStringLiteral("xcodage"));
    codigoAlterno = named(new QLineEdit(this), QStringLiteral("codigoAlterno"));
    codigoAlterno->setMaxLength(30);
    auto* form = new QFormLayout;
    form->addRow(kind.dialogLabel, xcodage);
    form->addRow(QStringLiteral("Codigo Alterno:"), codigoAlterno);
    form->addRow(closedDaysNote(this));
    layOut(this, form, nullptr, cmdAceptar, cmdCancelar, [this] { cmdAceptarClick(); });
}

void ParamDialog::FormShow() {
    // The caller sets input before each ShowModal; the alternate code already stored for that
    // system and holder code, if any, is offered for editing.
    xcodage->setText(input.listText);
    codigoAlterno->clear();
    TfrmData& d = data();
    const Outcome r = d.select(Retry::Read, d.Query1,
                               QStringLiteral("select cod_2 as codo2 from ") + kind_.table +
                                   QStringLiteral(" where ide_sistema=") + d.Q(input.system) +
                                   QStringLiteral(" and cod_agencia=") + d.Q(input.code));
    if (!r) {
        showFailure(r);
        return;
    }
    // With no stored row the edit stays empty, so a new holder needs a code typed in.
    if (!r.query()->Eof()) codigoAlterno->setText(r.value(QStringLiteral("codo2")));
    r.query()->Close();
}

void ParamDialog::cmdAceptarClick() {
    if (codigoAlterno->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("ERROR : El Codigo Alterno no debe estar en blanco..."));
        return;
    }
    TfrmData& d = data();
    // A copy sends the origin and this candidate with the typed code; otherwise the values
    // gathered by the add form are written in mode "A" under this candidate's code.
    const Outcome r = input.copy ? copy(d, kind_, input.system, input.origin, input.code, codigoAlterno->text())
                                 : write(d, kind_, input.system, input.code, codigoAlterno->text(), input.values,
                                         QStringLiteral("A"));
    if (!r) {
        showFailure(r);
        return;
    }
    const QString baca = bacaOf(r);
    // Only "1" closes the dialog with mrOk; any other answer is shown and the dialog stays open,
    // so the code can be changed or "Cancelar" pressed.
    if (replyOf(baca) == Reply::Done) setModalResult(ui::mrOk);
    else tell(baca);
}

// ---- the modify form ----------------------------------------------------------------------------

ParamModify::ParamModify(QWidget* parent, const ParamKind& kind)
    : TForm(parent), edits(this, true), kind_(kind) {
    setObjectName(kind.holder == Holder::Agency ? QStringLiteral("frmPorsisage2") : QStringLiteral("frmPorsisrece2"));
    setCaption(kind.modifyCaption);
    sistema = named(new QLabel(this), QStringLiteral("sistema"));
    codigo = named(new QLabel(this), QStringLiteral("codigo"));
    ca = named(new QLineEdit(this), QStringLiteral("ca"));
    ca->setMaxLength(30);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Sistema Alterno:"), sistema);
    form->addRow(kind.modifyLabel, codigo);
    form->addRow(QStringLiteral("Codigo Alterno :"), ca);
    edits.addRows(form);
    form->addRow(closedDaysNote(this));
    layOut(this, form, nullptr, cmdAceptar, cmdCancelar, [this] { cmdAceptarClick(); });
}

void ParamModify::cmdAceptarClick() {
    // This is the same formula check as the add form, but here the alternate code ca may be left
    // blank.
    if (edits.formulaMissing()) {
        ShowMessage(QStringLiteral("Las Formulas, no deben tener valores en blanco..."));
        return;
    }
    TfrmData& d = data();
    // Mode "M" writes under the system and code that ParamList::openRow stored, not under the
    // texts the labels show.
    const Outcome r = write(d, kind_, system, code, ca->text(), edits.values(), QStringLiteral("M"));
    if (!r) {
        showFailure(r);
        return;
    }
    const QString baca = bacaOf(r);
    if (replyOf(baca) != Reply::Done) {
        tell(baca);   // a refusal is the server's message: the form stays with what was typed
        return;
    }
    ShowMessage(QStringLiteral(" Operacion Ejecutada"));
    setModalResult(ui::mrOk);
}

// ---- the add and copy forms ---------------------------------------------------------------------

CandidatesForm::CandidatesForm(QWidget* parent, const ParamKind& kind, const QString& caption, bool copy)
    : TForm(parent), kind_(kind), copy_(copy) {
    setCaption(caption);
    form_ = new QFormLayout;
    // Agencies choose their sub-bank through a picker button, with the hidden cLoteriar holding
    // the chosen text; sub-banks choose from a drop-down read from the database. Only the widget
    // for this holder is made, and chosenCode reads that one.
    if (kind.holder == Holder::Agency) {
        xbr = named(new QPushButton(this), QStringLiteral("xbr"));
        cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
        cLoteriar->hide();
        on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
        form_->addRow(QStringLiteral("Receptor :"), xbr);
    } else {
        cLoteriarList = named(new QComboBox(this), QStringLiteral("cLoteriar"));
        // activated fires only on a user's pick, so the setCurrentIndex in fillReceivers does not
        // trigger a refill.
        on(cLoteriarList, &QComboBox::activated, [this] { refill(); });
        form_->addRow(QStringLiteral("Receptor :"), cLoteriarList);
    }
    form_->addRow(QStringLiteral("Sistema Alterno:"), systems.ajustes);
    // The check list is passed to layOut as rest and takes the height left below the rows.
    listado = named(new ui::CheckList(this), QStringLiteral("listado"));
    layOut(this, form_, listado, cmdAceptar, cmdCancelar, [this] { cmdAceptarClick(); });
}

CandidatesForm::~CandidatesForm() = default;

QString CandidatesForm::chosenCode() const {
    return TfrmData::mino(kind_.holder == Holder::Agency ? cLoteriar->text() : cLoteriarList->currentText());
}

void CandidatesForm::FormShow() {
    TfrmData& d = data();
    listado->clear();
    // Combo holds the listed codes in listado's order, so the tick at index i maps to Combo[i].
    Combo.clear();
    if (kind_.holder == Holder::Agency) {
        // An agency form starts at the console's own bank, written as code and a blank like a
        // picked entry.
        cLoteriar->setText(d.BDBANCA + u' ');
        xbr->setText(cLoteriar->text());
    } else {
        fillReceivers();
        if (cLoteriarList->count() == 0) return;   // the list could not be read: the failure was shown
    }
    // afterShow lets the add or copy form clear its own inputs before the systems and candidates
    // are rebuilt.
    afterShow();
    refill();
}

// The sub-banks of the drop-down: every one at the head office; the console's own code and a blank,
// then its sub-tree, at a sub-bank console.
void CandidatesForm::fillReceivers() {
    TfrmData& d = data();
    cLoteriarList->clear();
    const Outcome r = d.select(Retry::Read, d.Query, scope::receiverPicker(d, scope::Own::ExtraRow) +
                                                         QStringLiteral(" ORDER BY codigo_ban"));
    if (!r) {
        showFailure(r, QStringLiteral("no puedo conectar"));
        return;
    }
    // At a sub-bank console its own code comes first with a blank for the name, so index 0 after
    // the fill is the console's bank.
    if (scope::isSubBankConsole(d)) cLoteriarList->addItem(d.BDBANCA + u' ');
    fillCombo(*cLoteriarList, *r.query(), [](Query& q) {
        return q.FieldByName("codigo_ban").AsString().toUpper() + u' ' + q.FieldByName("nombre_ban").AsString();
    });
    // Setting index 0 here emits no activated, so FormShow calls refill itself afterwards.
    cLoteriarList->setCurrentIndex(0);
}

void CandidatesForm::xbrClick() {
    TfrmData& d = data();
    const PickerAnswer a =
        pickReceiver(xbr, cLoteriar,
                     {scope::receiverPicker(d, scope::Own::ExtraRow), this, 50, 70,
                      scope::isSubBankConsole(d) ? d.BDBANCA : QString()});
    // Only a pick the user confirms rebuilds the systems and candidates.
    if (a.chosen()) refill();
}

void CandidatesForm::refill() {
    TfrmData& d = data();
    // The copy form offers the console bank's systems and the add form those of the chosen
    // sub-bank. The first system is chosen, so prepare has an id whenever any is offered.
    systems.fill(d, copy_ ? d.BDBANCA : chosenCode(), SystemChoice::Start::First);
    fillCandidates();
}

// The candidates of the chosen sub-bank: its agencies, or the sub-banks of its tree (every one for
// the head office's code).
void CandidatesForm::fillCandidates() {
    TfrmData& d = data();
    listado->clear();
    Combo.clear();
    const QString code = chosenCode();
    QString sql;
    // For a chosen code X, agencies list agencias_banca rows with codigo_ban X. Sub-banks list
    // datos_banca rows where EsMiRec(codigo_ban, X) is 'SI', and the head office's code lists them
    // all.
    if (kind_.holder == Holder::Agency)
        sql = QStringLiteral("SELECT codigo_age,nombre_age FROM agencias_banca  where codigo_ban=") + d.Q(code) +
              QStringLiteral(" ORDER BY codigo_age");
    else if (code == scope::kHeadOfficeCode)
        sql = QStringLiteral("SELECT codigo_ban,nombre_ban FROM datos_banca ORDER BY codigo_ban");
    else
        sql = QStringLiteral("SELECT codigo_ban,nombre_ban FROM datos_banca where EsMiRec(codigo_ban,") + d.Q(code) +
              QStringLiteral(")=") + d.Q("SI") + QStringLiteral(" ORDER BY codigo_ban");
    const Outcome r = d.select(Retry::Read, d.Query1, sql);
    if (!r) {
        showFailure(r);
        return;
    }
    Query& q = *r.query();
    const char* codeField = kind_.holder == Holder::Agency ? "codigo_age" : "codigo_ban";
    const char* nameField = kind_.holder == Holder::Agency ? "nombre_age" : "nombre_ban";
    QStringList texts;
    while (!q.Eof()) {
        // The code is upper-cased once and used both in the shown text and in Combo, so the code
        // written is the one displayed.
        const QString c = q.FieldByName(codeField).AsString().toUpper();
        texts << c + QStringLiteral("  ") + q.FieldByName(nameField).AsString();
        Combo << c;
        q.Next();
    }
    q.Close();
    listado->setItems(texts);
}

void CandidatesForm::cmdAceptarClick() {
    // prepare fills the dialog's input with what every candidate shares, or shows why it cannot
    // and stops before any write.
    if (!prepare(dialog().input)) return;
    const QList<int> checked = listado->checkedIndexes();
    if (checked.isEmpty()) {
        ShowMessage(kNoneChecked);
        return;
    }
    ParamDialog& dlg = dialog();
    // Each ticked candidate gets its own dialog run; only code and listText change between runs,
    // so what prepare set carries over to all of them.
    for (int i : checked) {
        // The code as listed: the stored alternate code is looked up and written under it.
        dlg.input.code = Combo.value(i);
        dlg.input.listText = listado->item(i)->text();
        dlg.ShowModal();   // "Cancelar" goes on with the next one
    }
    // The form closes with mrOk even when every dialog was cancelled.
    setModalResult(ui::mrOk);
}

ParamAdd::ParamAdd(QWidget* parent, const ParamKind& kind)
    : CandidatesForm(parent, kind, kind.addCaption, false), edits(this, kind.holder == Holder::Agency) {
    setObjectName(kind.holder == Holder::Agency ? QStringLiteral("frmPorsisage1") : QStringLiteral("frmPorsisrece1"));
    if (kind.holder == Holder::SubBank) {
        xrece = named(new QLabel(this), QStringLiteral("xrece"));
        xsis = named(new QLabel(this), QStringLiteral("xsis"));
        form_->addRow(QString(), xrece);
        form_->addRow(QString(), xsis);
        // On each user choice of system, its name is echoed in xsis.
        systems.onChoose([this] { xsis->setText(systems.name()); });
    }
    edits.addRows(form_);
}

void ParamAdd::afterShow() { edits.clear(); }

void ParamAdd::refill() {
    CandidatesForm::refill();
    // xrece and xsis are made only for sub-banks, the one holder for which cLoteriarList exists.
    if (xrece) xrece->setText(cLoteriarList->currentText());
    if (xsis) xsis->setText(systems.name());
}

bool ParamAdd::prepare(ParamDialog::Input& input) {
    // The system must be chosen as well as the five formulas filled.
    if (systems.id().isEmpty() || edits.formulaMissing()) {
        ShowMessage(QStringLiteral("Las Formulas o Sistema ALterno, no deben tener valores en blanco..."));
        return false;
    }
    // The input is reset first so no field from an earlier run, such as a copy's origin or flag,
    // stays behind.
    input = {};
    input.system = systems.id();
    input.values = edits.values();
    return true;
}

ParamCopy::ParamCopy(QWidget* parent, const ParamKind& kind) : CandidatesForm(parent, kind, kind.copyCaption, true) {
    setObjectName(kind.holder == Holder::Agency ? QStringLiteral("frmPorsisage3") : QStringLiteral("frmPorsisrece3"));
    codigoOrigen = named(new QLineEdit(this), QStringLiteral("codigoOrigen"));
    form_->addRow(kind.originLabel, codigoOrigen);
    if (kind.holder == Holder::SubBank) {
        buscar = named(new QLineEdit(this), QStringLiteral("buscar"));
        // Multi-selection lets the search highlight several entries at once; ticks are kept apart
        // from the selection.
        listado->setSelectionMode(QAbstractItemView::MultiSelection);
        on(buscar, &QLineEdit::textChanged, [this] { buscarChange(); });
        form_->addRow(QStringLiteral("Buscar :"), buscar);
    }
    form_->addRow(new QLabel(kind.destinations, this));
}

void ParamCopy::afterShow() {
    codigoOrigen->clear();
    if (buscar) buscar->clear();
}

// Highlights the entries that contain the search, upper and lower case alike; ticks stay as they are.
void ParamCopy::buscarChange() {
    const QString text = buscar->text();
    for (int i = 0; i < listado->count(); ++i) {
        QListWidgetItem* item = listado->item(i);
        // An empty search selects nothing; "ab" selects both "AB12  Name" and "12  Xab".
        item->setSelected(!text.isEmpty() && item->text().contains(text, Qt::CaseInsensitive));
    }
}

bool ParamCopy::prepare(ParamDialog::Input& input) {
    // Nothing is checked here; the system and origin go to the copier as they stand, and its
    // answer decides what the dialog does.
    input = {};
    input.system = systems.id();
    input.copy = true;
    input.origin = codigoOrigen->text();
    return true;
}

// ---- the list -----------------------------------------------------------------------------------

ParamList::ParamList(QWidget* parent, const ParamKind& kind)
    : ListForm(parent, {kind.holder == Holder::Agency ? QStringLiteral("frmPorsisage") : QStringLiteral("frmPorsisrece"),
                        kind.listCaption, QStringLiteral("Lista"), listColumns(kind.holder), true,
                        QStringLiteral("No selecciono un Item..."), QSize(1000, 480), false}),
      kind_(kind) {
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    receiver_ = std::make_unique<rep::ReceiverChoice>(xbr, cLoteriar,
                                                      rep::ReceiverSelection{scope::kAllReceivers, 60, 70, {}});
    // A new receiver empties the grid, refills the systems with the first one chosen, and shows
    // whether this console may write it.
    receiver_->changed = [this] {
        Lista->ClearRows();
        systems.fill(data(), systemsCode(), SystemChoice::Start::First);
        showWhetherOurs();
    };
    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    // A new system empties the grid until "Procesar" reads it again.
    systems.onChoose([this] {
        Lista->ClearRows();
        showWhetherOurs();
    });
    cmdProcesar = ui::named(new QPushButton(QStringLiteral("Procesar"), this), QStringLiteral("cmdProcesar"));
    on(cmdProcesar, &QPushButton::clicked, [this] { Rellenar(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptor :"), this));
    top->addWidget(xbr);
    top->addWidget(new QLabel(QStringLiteral("Sistema Alterno:"), this));
    top->addWidget(systems.ajustes, 1);
    top->addWidget(cmdProcesar);

    // Each filter hides the rows by its own column alone.
    const QStringList filtered = kind.holder == Holder::Agency
                                     ? QStringList{QStringLiteral("rece"), QStringLiteral("nom_rece"),
                                                   QStringLiteral("cod_agencia"), QStringLiteral("nombre")}
                                     : QStringList{QStringLiteral("cod_agencia"), QStringLiteral("nombre")};
    auto* filters = new QHBoxLayout;
    // Agencies get four filter edits and sub-banks only pp and pp1, since the loop runs over the
    // filtered columns.
    QLineEdit** edits[] = {&pp, &pp1, &pp2, &pp3};
    const char* names[] = {"pp", "pp1", "pp2", "pp3"};
    for (int i = 0; i < filtered.size(); ++i) {
        QLineEdit* e = named(new QLineEdit(this), QString::fromLatin1(names[i]));
        *edits[i] = e;
        const QString column = filtered[i];
        on(e, &QLineEdit::textChanged, [this, column](const QString& text) { Lista->FilterRowsByName(text, {column}); });
        filters->addWidget(e);
    }
    filters->addWidget(new QLabel(QStringLiteral("<- Buscar"), this));
    filters->addStretch(1);
    ajeno = named(new QLabel(this), QStringLiteral("ajeno"));
    gvb::ui::textReadable(ajeno, QColor(0xb0, 0x00, 0x00));
    ajeno->hide();
    // The picker row, the filter row and the notice go above the list's own layout, at positions 0
    // to 2.
    outer()->insertLayout(0, top);
    outer()->insertLayout(1, filters);
    outer()->insertWidget(2, ajeno);

    // "Copiar De.." beside "Agregar".
    cmdCopiar = named(new QPushButton(QStringLiteral("Copiar De.."), this), QStringLiteral("cmdCopiar"));
    on(cmdCopiar, &QPushButton::clicked, [this] { cmdCopiarClick(); });
    // cmdCopiar is placed right after cmdAgregar, in whichever horizontal row of the outer layout
    // holds it.
    for (int i = 0; i < outer()->count(); ++i)
        if (auto* row = qobject_cast<QHBoxLayout*>(outer()->itemAt(i)->layout()); row && row->indexOf(cmdAgregar) >= 0)
            row->insertWidget(row->indexOf(cmdAgregar) + 1, cmdCopiar);
}

ParamList::~ParamList() = default;

// The systems are those of the chosen sub-bank, or the console's own while every sub-bank is chosen.
QString ParamList::systemsCode() const {
    const TfrmData& d = data();
    return receiver_->all() ? d.BDBANCA : receiver_->code();
}

void ParamList::FormShow() {
    TfrmData& d = data();
    // The receiver is reset before the fill because systemsCode reads it.
    receiver_->reset(d);
    systems.fill(d, systemsCode(), SystemChoice::Start::First);
    showWhetherOurs();
}

bool ParamList::writesChosenSystem() const {
    const TfrmData& d = data();
    return !scope::isSubBankConsole(d) || systems.owner().isEmpty() || systems.owner() == d.BDBANCA;
}

void ParamList::showWhetherOurs() {
    const bool ours = writesChosenSystem();
    ajeno->setText(ours ? QString()
                        : QStringLiteral("Los parametros de este sistema los fija la banca ") + systems.owner() +
                              QStringLiteral(": solo ella o una banca superior los cambia"));
    ajeno->setVisible(!ours);
    // The same test enables or disables all four buttons; a null one is skipped.
    for (QPushButton* b : {cmdAgregar, cmdCopiar, cmdModificar, cmdEliminar})
        if (b) b->setEnabled(ours);
}

bool ParamList::mayWrite() {
    // Every opening path calls this, so a write does not rely only on the buttons being disabled.
    if (writesChosenSystem()) return true;
    ShowMessage(ajeno->text());
    return false;
}

void ParamList::xbrClick() { receiver_->pick(this); }

Outcome ParamList::read(TfrmData& d) {
    // With every receiver chosen at a console that is not a sub-bank's, the read takes all rows of
    // the system. Otherwise esmiag(cod_agencia, code) must answer 'SI', with code the console's
    // bank when every receiver is chosen.
    const bool all = receiver_->all();
    const QString code = all ? d.BDBANCA : receiver_->code();
    // cualajuste gives the "sistema" column from ide_sistema and code; the holder columns follow,
    // named as listColumns expects.
    QString sql = QStringLiteral("SELECT *,cualajuste(ide_sistema,") + d.Q(code) + QStringLiteral(") as sistema,");
    if (kind_.holder == Holder::Agency)
        sql += QStringLiteral("cualbanca(cod_agencia) as rece,cualnombre_rec(cualbanca(cod_agencia)) as nom_rece,"
                              "cualnombre(cod_agencia) as nombre");
    else
        sql += QStringLiteral("cualnombre_rec(cod_agencia) as nombre");
    sql += QStringLiteral(" FROM ") + kind_.table;
    if (all && !scope::isSubBankConsole(d))
        sql += QStringLiteral(" where ide_sistema=") + d.Q(systems.id());
    else
        sql += QStringLiteral(" where esmiag(cod_agencia,") + d.Q(code) + QStringLiteral(")=") + d.Q("SI") +
               QStringLiteral(" and ide_sistema=") + d.Q(systems.id());
    return d.select(Retry::Read, d.Query1, sql + QStringLiteral(" ORDER BY cod_agencia"));
}

void ParamList::openNew() {
    if (mayWrite()) addForm().ShowModal();
}

void ParamList::cmdCopiarClick() {
    if (!mayWrite()) return;
    copyForm().ShowModal();
    // The grid is read again whatever the copy form's result.
    Rellenar();
}

void ParamList::openRow(int row) {
    if (!mayWrite()) return;
    // Cells are read by column name, so the order of listColumns does not matter here.
    auto cell = [&](const char* name) { return Lista->text(QString::fromLatin1(name), row); };
    ParamModify& m = modifyForm();
    // system and code are kept apart for the write; the labels only show them together with their
    // names.
    m.system = cell("ide_sistema");
    m.code = cell("cod_agencia");
    m.sistema->setText(m.system + u' ' + cell("sistema"));
    m.codigo->setText(m.code + u' ' + cell("nombre"));
    m.ca->setText(cell("cod_2"));
    m.edits.fv->setText(cell("cventas"));
    m.edits.p->setText(cell("valor_por"));
    m.edits.fc->setText(cell("ccomision"));
    m.edits.fp->setText(cell("cpremios"));
    // The stored index selects the day entry, for example "8" selects "Ultimo_de_Mes".
    m.edits.dq->setCurrentIndex(cell("dia_queda").toInt());
    m.edits.pq->setText(cell("valor_que"));
    m.edits.pg->setText(cell("valor_gan"));
    m.edits.fq->setText(cell("cqueda"));
    m.edits.fu->setText(cell("cutilidad"));
    m.ShowModal();
}

std::optional<ParamList::Deletion> ParamList::deletion(int row) {
    if (!mayWrite()) return std::nullopt;
    const QString system = Lista->text(QStringLiteral("ide_sistema"), row);
    const QString code = Lista->text(QStringLiteral("cod_agencia"), row);
    const ParamKind& k = kind_;
    return Deletion{QStringLiteral("Esta seguro de eliminar: \r-El Alterno : ") +
                        Lista->text(QStringLiteral("sistema"), row) + u'\r' + k.deletionOf + code,
                    [&k, system, code](TfrmData& d) -> Outcome {
                        // A delete is mode "E", with an empty alternate code and default values.
                        const Outcome r = write(d, k, system, code, {}, {}, QStringLiteral("E"));
                        if (!r) return r;
                        const QString baca = bacaOf(r);
                        if (replyOf(baca) == Reply::Done) return r;
                        // "0" becomes the "nothing done" text; any other answer, even a short one,
                        // is passed on as the refusal.
                        return kit::refusal(baca == u"0" ? kNothingDone : baca);
                    },
                    {}};
}

}  // namespace gvb::othersys
