/*
 * Lists, adds and deletes the rows of grupo_tope for the group-limits form. FormShow fills both
 * combos and lists once. From then on, any index change of either combo reruns Rellenar, which
 * builds its query with listStatement and adds the sub-bank console's own-group filter. The delete
 * commands read the selected row, ask through erase and reload the list afterwards. "Agregar"
 * hands the group code to the shared TfrmAtopeGrupo and reloads after it closes.
 */
#include "lotteries/TopeGrupo.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/base/Scope.h"
#include "lotteries/AtopeGrupo.h"
#include "lotteries/LimitLists.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <stdexcept>

TfrmTopeGrupo* frmTopeGrupo = nullptr;

namespace {

// A carriage return that breaks the deletion question into lines.
const QChar kTopeGrupoCr(13);

}  // namespace

QString TfrmTopeGrupo::listStatement(const QString& group, const QString& lottery, const QString& ownGroups,
                                     const std::function<QString(const QString&)>& quote) {
    const QString order = QStringLiteral(" order by cod_grupo,cod_loteria");
    const bool allGroups = group == gvb::scope::kAllListed;
    const bool allLotteries = lottery == gvb::scope::kAllLotteriesListed;
    // own stays empty when ownGroups is, so the head office gets no group filter. It is only
    // applied in the two "all groups" cases below; a single chosen group is queried by its code
    // alone.
    const QString own = ownGroups.isEmpty() ? QString() : QStringLiteral("cod_grupo in (") + ownGroups + u')';
    if (allGroups && allLotteries)
        return QStringLiteral("select * from grupo_tope") + (own.isEmpty() ? QString() : QStringLiteral(" where ") + own) +
               order;
    // With group kAllListed, lottery "X" and ownGroups S, this gives "select * from grupo_tope
    // WHERE cod_loteria=" + quote("X") + " and cod_grupo in (S)" followed by the order clause.
    if (allGroups)
        return QStringLiteral("select * from grupo_tope WHERE cod_loteria=") + quote(lottery) +
               (own.isEmpty() ? QString() : QStringLiteral(" and ") + own) + order;
    if (allLotteries) return QStringLiteral("select * from grupo_tope where cod_grupo=") + quote(group) + order;
    // With both chosen, at most one group's row for that lottery comes back, under the same order.
    return QStringLiteral("select *  from grupo_tope where cod_grupo=") + quote(group) + QStringLiteral(" and cod_loteria=") +
           quote(lottery) + order;
}

TfrmTopeGrupo::TfrmTopeGrupo(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmTopeGrupo"));
    setCaption(QStringLiteral(".:: Topes De Grupo ::."));
    resize(820, 560);

    cGrupo = named(new QComboBox(this), QStringLiteral("cGrupo"));
    cGrupo->setEditable(false);
    cLoteria = named(new QComboBox(this), QStringLiteral("cLoteria"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Grupo :"), this));
    top->addWidget(cGrupo, 1);
    top->addWidget(new QLabel(QStringLiteral("Loteria:"), this));
    top->addWidget(cLoteria);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->setRowSelect(true);
    // Each heading shows the column of its own meaning: terminals tope_ter, triples tope_tri.
    Lista->SetColumns({
        {QStringLiteral("cod_grupo"), QStringLiteral("Cod_Grupo"), ColumnKind::Text, 80},
        {QStringLiteral("cod_loteria"), QStringLiteral("Cod_Loteria"), ColumnKind::Text, 130},
        {QStringLiteral("tipo"), QStringLiteral("Tipo"), ColumnKind::Text, 50},
        {QStringLiteral("tope_ter"), QStringLiteral("Terminal"), ColumnKind::Money, 110},
        {QStringLiteral("tope_tri"), QStringLiteral("Triple"), ColumnKind::Money, 110},
        {QStringLiteral("minutos"), QStringLiteral("Minutos"), ColumnKind::Text, 70},
        {QStringLiteral("veces_tri"), QStringLiteral("Veces Tri."), ColumnKind::Text, 70},
        {QStringLiteral("veces_ter"), QStringLiteral("Veces Ter."), ColumnKind::Text, 70},
    });
    // The pop-up's "Borrar Item" runs the same handler as the Eliminar button.
    gvb::ui::PopupMenu popup(this, Lista);
    MenuItem1 = popup.add(QStringLiteral("Borrar Item"), QStringLiteral("MenuItem1"), [this] { cmdEliminarClick(); });
    listatodo = popup.add(QStringLiteral("Borrar Todos"), QStringLiteral("listatodo"), [this] { listatodoClick(); });

    totalFilas = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("totalFilas"));
    gvb::ui::ButtonRow buttons(this);
    buttons.addWidget(new QLabel(QStringLiteral("Total de Topes:"), this));
    buttons.addWidget(totalFilas);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lista, 1);
    outer->addLayout(buttons.layout());

    // Any index change of either combo reloads the list.
    for (QComboBox* c : {cGrupo, cLoteria})
        on(c, &QComboBox::currentIndexChanged, [this] { Rellenar(); });
}

TfrmTopeGrupo::~TfrmTopeGrupo() {
    // Clears the global only while it still points at this form, so destroying another instance
    // leaves it alone.
    if (frmTopeGrupo == this) frmTopeGrupo = nullptr;
}

void TfrmTopeGrupo::FormShow() {
    TfrmData& d = data();
    Lista->ClearRows();
    totalFilas->setText(QStringLiteral("0"));
    // The blocker holds until FormShow returns. Clearing cGrupo, adding the first item and
    // fillCombo therefore start no Rellenar, and the one explicit call at the end lists once.
    const QSignalBlocker quietGroups(cGrupo);
    cGrupo->clear();
    cGrupo->addItem(gvb::scope::kAllListed);
    cGrupo->setCurrentIndex(0);
    // If the lottery combo cannot be filled, the form stays with an empty grid and a count of 0.
    if (!gvb::limits::fillLotteryChoice(d, *cLoteria)) return;
    const gvb::Outcome groups = d.select(gvb::Retry::Read, d.Query, gvb::scope::groupChoices(d));
    if (!groups) {
        gvb::showFailure(groups);
        return;
    }
    gvb::fillCombo(*cGrupo, *groups.query(), gvb::limits::groupChoiceText);
    Rellenar();
}

QString TfrmTopeGrupo::groupCode() const {
    const QString text = cGrupo->currentText();
    // The first item is returned unchanged so callers can compare it with kAllListed; any other
    // item is cut through TfrmData::mino.
    return text == gvb::scope::kAllListed ? text : TfrmData::mino(text);
}

void TfrmTopeGrupo::Rellenar() {
    TfrmData& d = data();
    // A sub-bank console sees only the rows of the groups it is offered.
    const QString own = gvb::scope::isSubBankConsole(d)
                            ? gvb::scope::groupChoices(d, gvb::scope::GroupColumns::Code)
                            : QString();
    // The own-group statement is passed only at a sub-bank console; at the head office the empty
    // string leaves listStatement without a group filter.
    const QString statement =
        listStatement(groupCode(), cLoteria->currentText(), own, [&d](const QString& v) { return d.Q(v); });
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, statement);
    if (!r) {
        gvb::showFailure(r);   // the grid keeps what it showed
        return;
    }
    // The limits in the console's money format: thousands grouped, with their decimals.
    for (const char* c : {"tope_ter", "tope_tri"}) Lista->Columns(QString::fromLatin1(c)).setFormat(d.formato);
    gvb::fillGrid(*Lista, *r.query());
    totalFilas->setText(QString::number(Lista->RowCount()));
}

void TfrmTopeGrupo::cmdAgregarClick() {
    const QString group = groupCode();
    // The add form works on one group, so kAllListed stops here with a message.
    if (group == gvb::scope::kAllListed) {
        ShowMessage(QStringLiteral("Debe Selecionar un Grupo diferente a TODOS..."));
        return;
    }
    // This is one shared instance of the add form. Its group is set before it is shown modally,
    // and the list is reloaded whatever the dialog's result.
    auto& f = gvb::ui::single<TfrmAtopeGrupo>();
    f.grupo->setText(group);
    f.ShowModal();
    Rellenar();
}

bool TfrmTopeGrupo::erase(const QString& question, const QString& group, const QString& lottery) {
    TfrmData& d = data();
    // Every place except the group, the lottery, the "E" and the user, bank and token is sent as
    // an empty string, twelve arguments in all.
    const QString none;
    return gvb::limits::confirmedDeletion(
        d, QStringLiteral("Esta seguro de eliminar: ") + kTopeGrupoCr + question + group + kTopeGrupoCr,
        QStringLiteral("b_tope_grupo_mod"),
        {group, lottery, none, none, none, none, none, none, QStringLiteral("E"), gvb::identity::cheuser(d),
         gvb::identity::bank(d), gvb::identity::token(d)});
}

void TfrmTopeGrupo::cmdEliminarClick() {
    const int row = Lista->SelectedRow();
    // No selected row, or a row beyond the grid's count, does nothing.
    if (row < 0 || row >= Lista->RowCount()) return;
    const QString lottery = Lista->text(QStringLiteral("cod_loteria"), row);
    const QString group = Lista->text(QStringLiteral("cod_grupo"), row);
    // For lottery L and group G, the question reads "Esta seguro de eliminar: ", a line break,
    // "-La Loteria: L", a line break, "  De este grupo: G", and a last line break.
    if (!erase(QStringLiteral("-La Loteria: ") + lottery + kTopeGrupoCr + QStringLiteral("  De este grupo: "), group,
               lottery))
        return;
    // The row leaves the grid first, so it stays gone even if the reload below fails and the grid
    // keeps its other rows.
    Lista->DeleteRow(row);
    ShowMessage(QStringLiteral("Proceso Terminado"));
    Rellenar();
}

void TfrmTopeGrupo::listatodoClick() {
    const int row = Lista->SelectedRow();
    if (row < 0 || row >= Lista->RowCount()) return;
    const QString group = Lista->text(QStringLiteral("cod_grupo"), row);
    // Only the group is read from the row, and kAllLotteries takes the lottery place. No row is
    // removed locally; the reload shows what remains.
    if (!erase(QStringLiteral("- Todas Las Loterias  De este grupo: "), group, gvb::scope::kAllLotteries)) return;
    ShowMessage(QStringLiteral("Proceso Terminado"));
    Rellenar();
}
