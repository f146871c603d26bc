/*
 * Shows one owner's thirteen values per lottery in a grid and opens the family's editors on them.
 * fill builds the select from the spec and the filter radio, then writes each row's owner,
 * lottery, colour, state and values. When nothing comes back, it may call the spec's create
 * routine and fill again. The editing buttons depend on the bank's rights flag and on a selected
 * row. The row editor gets one row's values, the set editor gets the owner and the filter, and the
 * list refills after the set editor or a copy. current_ holds the owner last filled, and the
 * radios, the copy and the editors all act on it.
 */
#include "lotteries/ValueList.h"

#include "core/Data.h"
#include "lotteries/ValueEditors.h"
#include "lotteries/ValueFields.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/base/NumberMask.h"
#include "reports/ExcelExport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace gvb::valores {

namespace {

// The prize values and limits as every amount shows: thousands grouped, their decimals only when they
// have some ("1,500", "1,500.5").
const QString kPrizeValueMask = QStringLiteral("#,##0.####");

// The lottery cell's colour by its kind: with sign, without sign, four digits, figures.
QColor valueListColour(const QString& consigno) {
    if (consigno == u"S") return QColor(192, 220, 192);
    if (consigno == u"N") return QColor(Qt::white);
    if (consigno == u"P") return QColor(0x00, 0xFF, 0x00);
    // Any consigno other than "S", "N" or "P", empty included, gets this last colour.
    return QColor(0x00, 0xFF, 0xFF);
}

// Codes compare as the database does: upper and lower case alike, trailing blanks ignored.
bool valueListSameCode(QString a, QString b) {
    while (a.endsWith(u' ')) a.chop(1);
    while (b.endsWith(u' ')) b.chop(1);
    // Example: "ab  " and "AB" compare equal once the trailing blanks are chopped; leading blanks
    // still count.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The internal names of the owner and lottery columns; fill and applyHiding address those cells
// through them, and openRowEditor through the same literal texts.
const QString kValueListOwnerColumn = QStringLiteral("Owner");
const QString kValueListLotteryColumn = QStringLiteral("Loteria");

}  // namespace

TValueList::TValueList(ListSpec spec, QWidget* parent) : TForm(parent), spec_(std::move(spec)) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(spec_.objectName);
    setCaption(spec_.caption);
    resize(1100, 620);

    Codigo = named(new QLabel(this), QStringLiteral("Codigo"));
    Nombre = named(new QLabel(this), QStringLiteral("Nombre"));
    xtopepa = named(new QLabel(this), QStringLiteral("xtopepa"));
    lapre = named(new QLabel(this), QStringLiteral("lapre"));
    xtopepa->hide();
    lapre->hide();
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Codigo:"), this));
    head->addWidget(Codigo);
    head->addSpacing(24);
    // An explicit label wins; otherwise an owner header of exactly "Agencia" picks "Nombre:", and
    // any other header picks "Nombre Receptoria:".
    head->addWidget(new QLabel(!spec_.nameLabel.isEmpty()          ? spec_.nameLabel
                               : spec_.ownerHeader == u"Agencia" ? QStringLiteral("Nombre:")
                                                                 : QStringLiteral("Nombre Receptoria:"),
                               this));
    head->addWidget(Nombre);
    head->addStretch();

    Tabla = named(new gvb::ui::Grid(this), QStringLiteral("Tabla"));
    std::vector<gvb::ui::GridColumn> columns;
    columns.emplace_back(kValueListOwnerColumn, spec_.ownerHeader, ColumnKind::Text, 70);
    columns.emplace_back(kValueListLotteryColumn, QStringLiteral("Lotería"), ColumnKind::Text, 150);
    // Depending on the spec, the state column goes right after the lottery, after the thirteen
    // values, or nowhere.
    if (spec_.state == ListSpec::State::AfterLottery)
        columns.emplace_back(spec_.stateName, QStringLiteral("Estado"), ColumnKind::Text, 50);
    for (const ValueColumn& v : valueColumns()) {
        const QString name = QString::fromLatin1(v.grid);
        // With textValues every value is a right-aligned text cell; otherwise values 1 to 3 are
        // integer cells and the rest are money cells using the mask.
        if (spec_.textValues)
            columns.push_back(gvb::ui::GridColumn(name, spec_.captions.header(v.number), ColumnKind::Text, 75)
                                  .withAlignment(Qt::AlignRight | Qt::AlignVCenter));
        else if (v.whole)
            columns.emplace_back(name, spec_.captions.header(v.number), ColumnKind::Integer, 70);
        else
            columns.emplace_back(name, spec_.captions.header(v.number), ColumnKind::Money, 90, kPrizeValueMask);
    }
    if (spec_.state == ListSpec::State::Last)
        columns.push_back(gvb::ui::GridColumn(spec_.stateName, QStringLiteral("Estado"), ColumnKind::Text, 50)
                              .withAlignment(Qt::AlignCenter));
    Tabla->SetColumns(columns);
    Tabla->setRowSelect(true);
    on(Tabla, &gvb::ui::Grid::CellClick, [this] { TablaClick(); });
    // A double click opens the row editor only where the spec allows it and the rights flag is
    // set; the button path is gated instead by Pmodificar's enabled state.
    on(Tabla, &gvb::ui::Grid::CellDblClick, [this] {
        if (spec_.doubleClickOpens && rightsAllow()) PmodificarClick();
    });

    auto* filter = named(new QGroupBox(QStringLiteral("Visualizar ->"), this), QStringLiteral("GroupBox1"));
    auto* radios = new QHBoxLayout(filter);
    r1 = named(new QRadioButton(QStringLiteral("Todas"), filter), QStringLiteral("r1"));
    r2 = named(new QRadioButton(QStringLiteral("Sin signo"), filter), QStringLiteral("r2"));
    r3 = named(new QRadioButton(QStringLiteral("Con Signo"), filter), QStringLiteral("r3"));
    r4 = named(new QRadioButton(QStringLiteral("4 Cifras"), filter), QStringLiteral("r4"));
    r5 = named(new QRadioButton(QStringLiteral("Figuras"), filter), QStringLiteral("r5"));
    r1->setChecked(true);
    for (QRadioButton* r : {r1, r2, r3, r4, r5}) {
        radios->addWidget(r);
        // Each radio refills the owner last filled under the new filter; an empty current_ is
        // passed on as it is.
        on(r, &QRadioButton::clicked, [this] { Rellenar(current_); });
    }

    gvb::ui::ButtonRow buttons(this);
    buttons.addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    Label8 = buttons.add(new QLabel(QStringLiteral("0"), this), QStringLiteral("Label8"));
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [] {});
    cmdVaciar = buttons.add(QStringLiteral("Vaciar"), QStringLiteral("cmdVaciar"), [] {});
    cmdAgregar->hide();
    cmdVaciar->hide();
    Pmodificar = buttons.add(QStringLiteral("Modificar"), QStringLiteral("Pmodificar"), [this] { PmodificarClick(); });
    bsSkinButton1 = buttons.add(QStringLiteral("Mod. Todas"), QStringLiteral("bsSkinButton1"), [this] { bsSkinButton1Click(); });
    bsSkinButton2 = buttons.add(QStringLiteral("Copiar De.."), QStringLiteral("bsSkinButton2"), [this] { bsSkinButton2Click(); });
    buttons.addWidget(filter);
    buttons.stretch();
    BitBtn1 = buttons.add(QStringLiteral("Exportar a Excel"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    body_ = new QVBoxLayout;
    outer->addLayout(body_);
    outer->addWidget(Tabla, 1);
    // Why the editing buttons are greyed out, when they are (FormShow).
    auto* locked = named(new QLabel(kEditingOff, this), QStringLiteral("bloqueado"));
    locked->setWordWrap(true);
    locked->hide();
    outer->addWidget(locked);
    outer->addLayout(buttons.layout());
}

// Panels added by a member of the family sit between the header and the grid.
void TValueList::addPanel(QWidget* panel) { body_->addWidget(panel); }

// Radio 1 is also the answer when none of radios 2 to 5 is checked.
int TValueList::filterRadio() const {
    if (r2->isChecked()) return 2;
    if (r3->isChecked()) return 3;
    if (r4->isChecked()) return 4;
    if (r5->isChecked()) return 5;
    return 1;
}

// The bank's option 12 (datos_banca.encargado_ban) lets its users change the values.
const QString TValueList::kEditingOff = QStringLiteral(
    "La modificacion de porcentajes y premios no esta habilitada para esta banca (opcion 12 de la banca).");

// Editing is allowed only when the data module's zzmocoage is exactly "1".
bool TValueList::rightsAllow() const { return data().zzmocoage == u"1"; }

void TValueList::FormShow() {
    const bool locked = !rightsAllow();
    // A list that fills itself always resets the filter to "Todas" and loads the owner shown in
    // Codigo.
    if (spec_.fillsOnShow) {
        r1->setChecked(true);
        Rellenar(Codigo->text());
    } else {
        // Selecting "Todas" refills the current owner when the filter changes. The opener filled the
        // list just before showing it; paso, cleared when the list last closed, keeps the creation of
        // default rows to one attempt per opening.
        if (!r1->isChecked()) {
            r1->setChecked(true);
            if (!current_.isEmpty()) Rellenar(current_);
        }
    }
    bsSkinButton1->setEnabled(!locked);
    bsSkinButton2->setEnabled(!locked);
    // Modificar stays off until a row is clicked, since it acts on the selected row.
    Pmodificar->setEnabled(false);
    // A greyed-out button says why, beside the buttons and when the pointer rests on it.
    findChild<QLabel*>(QStringLiteral("bloqueado"))->setVisible(locked);
    for (QPushButton* b : {Pmodificar, bsSkinButton1, bsSkinButton2}) b->setToolTip(locked ? kEditingOff : QString());
}

void TValueList::FormClose() {
    // Clearing paso lets the next opening try the create routine again.
    if (!spec_.fillsOnShow) paso.clear();
}

void TValueList::TablaClick() {
    // The click enables Modificar only when rights allow it, so a locked bank never gets the
    // button.
    if (rightsAllow()) Pmodificar->setEnabled(true);
}

void TValueList::Rellenar(const QString& owner) { fill(owner, true); }

// mayCreate is false only on the refill that follows a creation, which stops a second creation
// when the routine added no rows.
void TValueList::fill(const QString& owner, bool mayCreate) {
    TfrmData& d = data();
    current_ = owner;
    // The grid and the total are cleared first, so a failed select leaves an empty list rather
    // than the previous owner's rows.
    Tabla->ClearRows();
    Label8->setText(QStringLiteral("0"));
    const gvb::lotset::Quote quote = [&d](const QString& v) { return d.Q(v); };
    // The filter's condition is appended to the spec's select; radio 2, for example, adds the
    // sig_lot test for "N".
    const QString statement = spec_.select(quote, owner) + filterCondition(filterRadio(), quote);
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
    if (!r) {
        // Hiding is applied on every exit path, so the columns follow lapre and xtopepa even when
        // the select failed.
        applyHiding();
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    int rows = 0;
    {
        gvb::ui::GridUpdate update(Tabla);
        for (q.First(); !q.Eof(); q.Next()) {
            const int row = Tabla->AddRow();
            Tabla->Cells(kValueListOwnerColumn, row) = q.FieldByName(spec_.ownerField).AsString().toUpper();
            auto lottery = Tabla->Cells(kValueListLotteryColumn, row);
            lottery = q.FieldByName(spec_.lotteryField).AsString().toUpper();
            lottery.setColor(valueListColour(q.FieldByName(QStringLiteral("consigno")).AsString()));
            // With State None there is no state column, so its field is not read.
            if (spec_.state != ListSpec::State::None)
                Tabla->Cells(spec_.stateName, row) = q.FieldByName(spec_.stateField).AsString();
            for (const ValueColumn& v : valueColumns()) {
                const gvb::Field f = q.FieldByName(spec_.valueFields[static_cast<size_t>(v.number - 1)]);
                auto cell = Tabla->Cells(QString::fromLatin1(v.grid), row);
                // In text mode values 1 to 3 show as whole numbers and the rest are formatted with
                // kPrizeValueMask, so 2000 shows as "2,000".
                if (spec_.textValues)
                    cell = v.whole ? QString::number(f.AsLargeInt())
                                   : QString::fromStdString(gvb::formatFloat(kPrizeValueMask.toStdString(), f.AsDecimal()));
                else if (v.whole)
                    cell = f.AsLargeInt();
                else
                    cell = f.AsDecimal();
            }
            Label8->setText(QString::number(++rows));
        }
    }
    q.Close();

    if (rows > 0) {
        afterRows();
    } else if (!spec_.createRoutine.isEmpty()) {
        // OncePerShowing creates whenever paso is empty, whatever the filter. The other mode
        // creates only on a first fill with "Todas" selected, so an empty filtered view never
        // creates rows.
        const bool create = spec_.create == ListSpec::Create::OncePerShowing ? paso.isEmpty()
                                                                              : (mayCreate && filterRadio() == 1);
        if (create) {
            // paso is set before the call, so a failed or empty creation is not retried until the
            // list closes.
            if (spec_.create == ListSpec::Create::OncePerShowing) paso = QStringLiteral("X");
            // The create routine receives the owner as its only argument.
            const gvb::Outcome c = d.call(gvb::Retry::Write, d.Query2, spec_.createRoutine, {owner});
            if (!c) {
                applyHiding();
                gvb::showFailure(c);
                return;
            }
            // This refill passes mayCreate false; for OncePerShowing, paso is already set and
            // blocks a second attempt as well.
            fill(owner, false);
            return;
        }
    }
    applyHiding();
}

void TValueList::applyHiding() {
    Tabla->Columns(kValueListOwnerColumn).setVisible(spec_.ownerShown);
    std::array<bool, kValues> shown{};
    shown.fill(true);
    // Mode "0" keeps values 4 and 5, mode "1" keeps values 1 to 5, and mode "3" keeps values 3 to
    // 5; any other mode keeps all thirteen.
    if (spec_.premiaHiding) {
        const QString mode = lapre->text();
        auto hide = [&shown](std::initializer_list<int> numbers) {
            for (int n : numbers) shown[static_cast<size_t>(n - 1)] = false;
        };
        if (mode == u"0") hide({1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13});
        else if (mode == u"1") hide({6, 7, 8, 9, 10, 11, 12, 13});
        else if (mode == u"3") hide({1, 2, 6, 7, 8, 9, 10, 11, 12, 13});
    }
    // shown[3] and shown[4] are values 4 and 5, and they are hidden on top of any premia hiding.
    if (spec_.ownLimitHiding && xtopepa->text() == u"SI") shown[3] = shown[4] = false;
    for (const ValueColumn& v : valueColumns())
        Tabla->Columns(QString::fromLatin1(v.grid)).setVisible(shown[static_cast<size_t>(v.number - 1)]);
}

Fields TValueList::rowFields(int row) const {
    Fields out;
    auto& grid = *Tabla;
    for (const ValueColumn& v : valueColumns()) {
        const gvb::Decimal value = grid.Cells(QString::fromLatin1(v.grid), row).AsDecimal();
        // Cells are read back as decimals; values 1 to 3 are rounded to whole text, and the rest
        // keep their decimal text.
        out[static_cast<size_t>(v.number - 1)] = QString::fromStdString(v.whole ? value.rounded(0).toString(0) : value.toString());
    }
    return out;
}

void TValueList::openRowEditor(TValueOne& e, int row) {
    // The premia mode and modify mode "M" are set, along with the row's owner, lottery and values,
    // before ShowModal is called.
    e.lapre2->setText(lapre->text());
    e.voy->setText(QStringLiteral("M"));
    e.agencia->setText(Tabla->text(QStringLiteral("Owner"), row));
    e.loteria->setText(Tabla->text(QStringLiteral("Loteria"), row));
    e.fields->setTexts(rowFields(row));
    e.ShowModal();
}

void TValueList::openSetEditor(TValueSet& e) {
    e.lapre2->setText(lapre->text());
    e.cCodigo->setText(Codigo->text());
    e.cNombre->setText(Nombre->text());
    e.xboto->setText(xbotoOf(filterRadio()));
    e.ShowModal();
    // After ShowModal the list refills under the current filter, and Modificar waits for a new row
    // click.
    Rellenar(current());
    Pmodificar->setEnabled(false);
}

bool TValueList::requireOwner() {
    // An empty current_ means no owner has been filled yet; the action stops after the message.
    if (!current_.isEmpty()) return true;
    ShowMessage(QStringLiteral("Para realizar la siguiente acción se recomienda: ") + u'\n' +
                QStringLiteral("- Ingresar Un Código de Agencia"));
    return false;
}

void TValueList::PmodificarClick() {
    if (!requireOwner()) return;
    const int row = Tabla->SelectedRow();
    // With no selected row the index is negative, and nothing opens.
    if (row < 0) return;
    openOne(row);
    Pmodificar->setEnabled(false);
}

void TValueList::bsSkinButton1Click() {
    if (!requireOwner()) return;
    openSet();
}

void TValueList::bsSkinButton2Click() {
    TfrmData& d = data();
    // A cancelled prompt gives an empty source, and the text is cut to 20 characters.
    const QString source = InputBox(spec_.copyTitle, spec_.copyPrompt, QString(), 20).value_or(QString()).left(20);
    // The check runs only when the spec names a check function and the console's BDBANCA is not
    // "0001"; an answer of "NO" stops without a message.
    if (!spec_.copyCheck.isEmpty() && d.BDBANCA != u"0001") {
        const gvb::Outcome c = d.select(gvb::Retry::Read, d.Query1,
                                        QStringLiteral("SELECT ") + spec_.copyCheck + u'(' + d.Q(source) + u',' +
                                            d.Q(d.BDBANCA) + QStringLiteral(") as valor"));
        if (!c) {
            gvb::showFailure(c);
            return;
        }
        const QString answer = c.query()->FieldByName(QStringLiteral("VALOR")).AsString();
        c.query()->Close();
        if (answer == u"NO") return;
    }
    // Copying from an empty code, or from the current owner itself, does nothing; the comparison
    // ignores case and trailing blanks.
    if (source.isEmpty() || valueListSameCode(source, current_)) return;

    Tabla->ClearRows();
    Label8->setText(QStringLiteral("0"));
    const gvb::Outcome s = d.select(gvb::Retry::Read, d.Query1, spec_.copySelect + d.Q(source));
    if (!s) {
        gvb::showFailure(s);
        return;
    }
    // This only tests whether the source has rows; the copy itself is done by the routine, with
    // the current owner first and the source second.
    const bool none = s.query()->Eof();
    s.query()->Close();
    if (none) {
        ShowMessage(QStringLiteral("No Existen Datos para Copiar"));
        return;
    }
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query2, spec_.copyRoutine, {current_, source});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    // Recorded once the copy happened.
    if (spec_.copyAudit) d.audit(spec_.copyAudit(source, current_));
    // The refill shows the copied values under the current filter.
    Rellenar(current_);
}

void TValueList::BitBtn1Click() {
    gvb::xl::ExportOptions o;
    o.title = spec_.excelPrefix;
    o.beforeDate = Codigo->text() + u'-';
    o.businessDate = data().SDate();
    o.textRanges = {QStringLiteral("A2:F")};
    gvb::xl::ExportToExcel(*Tabla, o);
}

}  // namespace gvb::valores
