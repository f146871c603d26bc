#include "network/Listadorece.h"

#include "core/Data.h"
#include "core/ReceiverTree.h"
#include "core/qespSearchTreeview.h"
#include "network/Cambiopa.h"
#include "network/ModifiRece.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmListadorece* frmListadorece = nullptr;

namespace {

int listadoreceLevel(const QTreeWidgetItem* node) {
    return TQespSearchTreeview::NodeValue(node, QStringLiteral("nivel")).toInt();
}

}  // namespace

TfrmListadorece::TfrmListadorece(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmListadorece"));
    setCaption(QStringLiteral(".:: Listado de Receptores ::."));
    resize(520, 480);
    tv = named(new TQespSearchTreeview(this), QStringLiteral("tv"));
    gvb::paintReceiverTree(*tv);
    elpapa = named(new QLabel(this), QStringLiteral("elpapa"));
    traigo = named(new QLabel(this), QStringLiteral("traigo"));
    trigonivel = named(new QLabel(this), QStringLiteral("trigonivel"));
    neopa = named(new QLabel(this), QStringLiteral("neopa"));
    for (QLabel* l : {elpapa, traigo, trigonivel, neopa}) l->hide();
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tv, 1);
    outer->addLayout(buttons.layout());
    on(tv, &QTreeWidget::doubleClicked, [this] { tvDblClick(); });
}

TfrmListadorece::~TfrmListadorece() {
    if (frmListadorece == this) frmListadorece = nullptr;
}

void TfrmListadorece::FormShow() {
    const TfrmData& d = data();
    if (!gvb::BuildReceiverTree(data(), *tv, gvb::receiverTree::parentPicker())) return;
    if (tv->topLevelItemCount() == 0) return;
    if (d.BDBANCA == u"0001") {
        // The level of the first receiver after "NINGUNO -".
        trigonivel->setText(tv->topLevelItemCount() > 1 ? QString::number(listadoreceLevel(tv->topLevelItem(1)))
                                                        : QString());
    } else if (trigonivel->text().isEmpty() || trigonivel->text() == u"X") {
        trigonivel->setText(QString::number(listadoreceLevel(tv->topLevelItem(0))));   // the console's own row
    }
    tv->scrollToItem(tv->topLevelItem(0));
}

void TfrmListadorece::tvDblClick() {
    QTreeWidgetItem* node = tv->currentItem();
    if (!node) return;
    TfrmData& d = data();
    auto& editor = gvb::ui::single<TfrmModifiRece>();
    const QString chosen = TQespSearchTreeview::NodeCode(node);
    if (d.sicrea == u"2" && chosen.compare(d.BDBANCA, Qt::CaseInsensitive) == 0) {
        ShowMessage(QStringLiteral("No Puede crear Receptores Hijos"));
        return;
    }
    if (!traigo->text().isEmpty() && chosen.compare(traigo->text(), Qt::CaseInsensitive) == 0) return;

    auto& ask = gvb::ui::single<TfrmCambiopa>();
    if (chosen == u"NINGUNO" && TQespSearchTreeview::NodeLevel(node) == 0 &&
        !TQespSearchTreeview::NodeValue(node, QStringLiteral("nivel")).isValid()) {
        if (editor.xpadre->text().isEmpty()) {
            editor.xpadre->clear();
            editor.xnivel->clear();   // saved as the first level
            return;
        }
        ask.padreNuevo->setText(QStringLiteral("NINGUNO"));
        ask.padreActual->setText(elpapa->text());
        ask.ShowModal();
        if (ask.mipa->text() == u"S") {
            editor.xpadre->clear();
            editor.xnivel->setText(QStringLiteral("1"));
            elpapa->clear();
        }
        return;
    }

    // The chosen parent's whole level, from the node's values.
    neopa->setText(node->text(0));
    const int nuevo = listadoreceLevel(node) + 1;
    const gvb::Outcome mine = d.select(gvb::Retry::Read, d.Query,
                                       QStringLiteral("SELECT EsMiRec(") + d.Q(chosen) + QStringLiteral(",") +
                                           d.Q(traigo->text()) + QStringLiteral(") as xx"));
    if (!mine) {
        gvb::showFailure(mine);
        return;
    }
    const bool below = mine.value(QStringLiteral("xx")) == u"SI";
    d.Query->Close();
    if (below) {
        ShowMessage(QStringLiteral("No puede ser receptor de un sub-nivel suyo..."));
        return;
    }
    const gvb::Outcome max = d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT max_rec as nivel from version"));
    if (!max) {
        gvb::showFailure(max);
        return;
    }
    const int maximo = max.query()->FieldByName(QStringLiteral("nivel")).AsInteger();
    d.Query->Close();
    if (nuevo > maximo) {
        editor.xpadre->clear();
        editor.xnivel->setText(QStringLiteral("X"));
        ShowMessage(QStringLiteral("No puede Crear Receptor....Excede el maximo de niveles"));
        return;
    }
    if (trigonivel->text().isEmpty()) trigonivel->setText(QStringLiteral("0"));
    // The edited receiver's deepest descendant moves with it: it ends up as far below the new level
    // as it is below the receiver now. A receiver being created has none, so it stays at the new level.
    const gvb::Outcome deep = d.select(
        gvb::Retry::Read, d.Query,
        QStringLiteral("SELECT ifnull(MAX(b_niv_rec(codigo_ban)),b_niv_rec(") + d.Q(traigo->text()) +
            QStringLiteral(")) as yy, b_niv_rec(") + d.Q(traigo->text()) +
            QStringLiteral(") as propio FROM datos_banca WHERE EsMiRec(codigo_ban,") + d.Q(traigo->text()) +
            QStringLiteral(")=") + d.Q("SI"));
    if (!deep) {
        gvb::showFailure(deep);
        return;
    }
    const int yy = deep.query()->FieldByName(QStringLiteral("yy")).AsInteger();
    const int propio = deep.query()->FieldByName(QStringLiteral("propio")).AsInteger();
    d.Query->Close();
    const int total = propio > 0 ? yy - propio + nuevo : nuevo;
    if (total > maximo) {
        ShowMessage(QString::number(total) + QStringLiteral("  Sobrepasa Los Niveles Maximos permitidos...."));
        return;
    }
    QString shown = node->text(0).section(QLatin1Char('*'), 0, 0);
    if (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
    ask.padreNuevo->setText(shown);
    ask.padreActual->setText(elpapa->text());
    ask.ShowModal();
    if (ask.mipa->text() == u"S") {
        editor.xpadre->setText(chosen);
        editor.xnivel->setText(QString::number(nuevo));
        elpapa->setText(neopa->text());
    }
}

void TfrmListadorece::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
