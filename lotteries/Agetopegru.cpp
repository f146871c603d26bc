#include "lotteries/Agetopegru.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "core/Identity.h"
#include "core/Pickers.h"
#include "core/base/Scope.h"
#include "lotteries/Agetopegru1.h"
#include "lotteries/LimitLists.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmAgetopegru* frmAgetopegru = nullptr;

namespace gvb::limits {

QString receiverExtraRow(const TfrmData& d) { return gvb::scope::isSubBankConsole(d) ? d.BDBANCA : gvb::scope::kAllItem; }

bool changeMembers(TfrmData& d, const QString& group, const QString& codes, const QString& operation) {
    const gvb::Outcome r =
        d.function(gvb::Retry::Write, d.Query1, QStringLiteral("b_tope_grupo_age"),
                   {group, codes, operation, gvb::identity::cheuser(d), gvb::identity::bank(d), gvb::identity::token(d)},
                   QStringLiteral("baca"));
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    const QString baca = r.value(QStringLiteral("baca"));
    d.Query1->Close();
    if (baca == QLatin1String("0"))
        ShowMessage(QStringLiteral("No se ejecuto ninguna Operacion"));
    else if (baca.size() > 2)
        ShowMessage(baca);
    return true;
}

}  // namespace gvb::limits

TfrmAgetopegru::TfrmAgetopegru(QWidget* parent) : TForm(parent) {
    using gvb::ui::ColumnKind;
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmAgetopegru"));
    setCaption(QStringLiteral(".:: Agencias con Tope de Grupos ::."));
    resize(640, 520);

    cGrupo = named(new QComboBox(this), QStringLiteral("cGrupo"));   // pick-only
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLoteriar = named(new QLineEdit(this), QStringLiteral("cLoteriar"));
    cLoteriar->hide();
    auto* top = new QFormLayout();
    top->addRow(QStringLiteral("Grupo :"), cGrupo);
    top->addRow(QStringLiteral("Receptor:"), xbr);

    Lista = named(new gvb::ui::Grid(this), QStringLiteral("Lista"));
    Lista->SetColumns({
        {QStringLiteral("rec"), QStringLiteral("Receptor"), ColumnKind::Text, 90},
        {QStringLiteral("codigo"), QStringLiteral("Cod_Agencia"), ColumnKind::Text, 100},
        {QStringLiteral("nombre"), QStringLiteral("Nombre"), ColumnKind::Text, 300},
        {QStringLiteral("marca"), QString(), ColumnKind::CheckBox, 40},
    });
    // Its two items do nothing.
    gvb::ui::PopupMenu popup(this, Lista);
    BorrarItem = popup.add(QStringLiteral("Borrar Item"), QStringLiteral("BorrarItem"));
    BorrarTodos = popup.add(QStringLiteral("Borrar Todos"), QStringLiteral("BorrarTodos"));

    Ipt = named(new QCheckBox(QStringLiteral("Todos"), this), QStringLiteral("Ipt"));
    totalFilas = named(new QLabel(QStringLiteral("0"), this), QStringLiteral("totalFilas"));
    auto* totals = new QHBoxLayout();
    totals->addWidget(Ipt);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total de Age."), this));
    totals->addWidget(totalFilas);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lista, 1);
    outer->addLayout(totals);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Ipt, &QCheckBox::clicked, [this] { IptClick(); });
    on(cGrupo, qOverload<int>(&QComboBox::activated), [this] { Rellenar(); });
}

TfrmAgetopegru::~TfrmAgetopegru() {
    if (frmAgetopegru == this) frmAgetopegru = nullptr;
}

void TfrmAgetopegru::FormShow() {
    TfrmData& d = data();
    Ipt->setChecked(false);
    XSQL = gvb::scope::receiverPicker(d, gvb::scope::Own::ExtraRow);
    cLoteriar->setText(gvb::scope::receiverStart(d, gvb::scope::kAllReceivers));
    xbr->setText(cLoteriar->text());

    cGrupo->clear();
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query, gvb::scope::groupChoices(d) + QStringLiteral(" order by grupo"));
    if (!r) {
        gvb::showFailure(r);
    } else {
        gvb::fillCombo(*cGrupo, *r.query(), gvb::limits::groupChoiceText);
    }
    cGrupo->setCurrentIndex(cGrupo->count() > 0 ? 0 : -1);
    Rellenar();
}

void TfrmAgetopegru::Rellenar() {
    TfrmData& d = data();
    Lista->ClearRows();
    totalFilas->setText(QStringLiteral("0"));
    const QString group = d.Q(TfrmData::mino(cGrupo->currentText()));
    const QString receiver = TfrmData::mino(cLoteriar->text());
    QString sql = QStringLiteral("select codigo_ban as rec,codigo_age as codigo,nombre_age as nombre from agencias_banca where ");
    if (receiver != QLatin1String("Todos")) sql += QStringLiteral("codigo_ban=") + d.Q(receiver) + QStringLiteral(" and ");
    sql += QStringLiteral("b_cualgrupo(codigo_age,") + group + QStringLiteral(")=") + d.Q("SI") +
           QStringLiteral(" order by codigo_ban,codigo_age");
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1, sql);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::fillGrid(*Lista, *r.query(), [this](int row) { Lista->Cells(QStringLiteral("marca"), row) = false; });
    totalFilas->setText(QString::number(Lista->RowCount()));
}

void TfrmAgetopegru::xbrClick() {
    const auto a = gvb::pickReceiver(xbr, cLoteriar, {XSQL, this, 12, 80, gvb::limits::receiverExtraRow(data())});
    if (a.chosen()) Rellenar();
}

void TfrmAgetopegru::IptClick() {
    const bool on = Ipt->isChecked();
    gvb::ui::GridUpdate update(Lista);
    for (int r = 0; r < Lista->RowCount(); ++r) Lista->Cells(QStringLiteral("marca"), r) = on;
}

QString TfrmAgetopegru::tickedCodes() const {
    QString codes;
    for (int r = 0; r < Lista->RowCount(); ++r)
        if (Lista->Cells(QStringLiteral("marca"), r).AsBoolean())
            codes += Lista->text(QStringLiteral("codigo"), r) + QLatin1Char('$');
    return codes;
}

void TfrmAgetopegru::cmdAgregarClick() {
    auto& dialog = gvb::ui::single<TfrmAgetopegru1>();
    dialog.grupo->setText(cGrupo->currentText());
    dialog.ShowModal();
    Rellenar();
}

void TfrmAgetopegru::cmdEliminarClick() {
    const QString codes = tickedCodes();
    if (codes.isEmpty()) {
        ShowMessage(QStringLiteral("Debe seleccionar al menos una Agencia"));
        return;
    }
    gvb::limits::changeMembers(data(), TfrmData::mino(cGrupo->currentText()), codes, QStringLiteral("E"));
    Ipt->setChecked(false);
    Rellenar();
}
