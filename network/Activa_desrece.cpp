#include "network/Activa_desrece.h"

#include "core/Data.h"
#include "core/ReceiverTree.h"
#include "core/qespSearchTreeview.h"
#include "network/ActiRec.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TfrmActiva_desrece* frmActiva_desrece = nullptr;

namespace {

QString activaValue(const QTreeWidgetItem* node, const char* key) {
    return TQespSearchTreeview::NodeValue(node, QString::fromLatin1(key)).toString();
}

// "code - name" as the audit names a receiver: the node's text before its "*", less one blank.
QString activaCodeAndName(const QTreeWidgetItem* node) {
    return activaValue(node, "codigo") + QStringLiteral(" - ") + activaValue(node, "nombre") + QStringLiteral("   ");
}

bool activaIsActive(const QVariantMap& values) {
    return values.value(QStringLiteral("estado")).toString().trimmed().compare(u"A", Qt::CaseInsensitive) == 0;
}

}  // namespace

TfrmActiva_desrece::TfrmActiva_desrece(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmActiva_desrece"));
    setCaption(QStringLiteral(".:: Activar / Descativar Receptores ::."));
    resize(640, 560);

    SearchBox = named(new QLineEdit(this), QStringLiteral("SearchBox"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Buscar :"), this));
    top->addWidget(SearchBox, 1);

    tv = named(new TQespSearchTreeview(this), QStringLiteral("tv"));
    tv->SetSearchBox(SearchBox);
    // Inactive receivers stand out in yellow, black bold text, over any selection colour.
    gvb::paintReceiverTree(*tv, [](const QVariantMap& values, const QString&) -> std::optional<gvb::ReceiverNodeLook> {
        if (values.isEmpty() || activaIsActive(values)) return std::nullopt;
        return gvb::ReceiverNodeLook{QColor(Qt::yellow), QColor(Qt::black), true, 11};
    });
    tv->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = named(new QMenu(this), QStringLiteral("PopupMenu1"));
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("Solo Receptores"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    ReceptoresyAgencias1 = PopupMenu1->addAction(QStringLiteral("Receptores y Agencias"));
    ReceptoresyAgencias1->setObjectName(QStringLiteral("ReceptoresyAgencias1"));

    marca = named(new QLabel(QStringLiteral("N"), this), QStringLiteral("marca"));
    xmesa = named(new QLabel(this), QStringLiteral("xmesa"));
    xz = named(new QLabel(this), QStringLiteral("xz"));
    for (QLabel* l : {marca, xmesa, xz}) l->hide();

    gvb::ui::ButtonRow buttons(this);
    buttons.addWidget(new QLabel(QStringLiteral("Click Derecho para Activar/Desactivar"), this));
    buttons.stretch();
    boto = buttons.add(QStringLiteral("Expandir"), QStringLiteral("boto"), [this] { botoClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(tv, 1);
    outer->addLayout(buttons.layout());

    on(tv, &QWidget::customContextMenuRequested,
       [this](const QPoint& p) { PopupMenu1->popup(tv->viewport()->mapToGlobal(p)); });
    on(MenuItem1, &QAction::triggered, [this] { MenuItem1Click(); });
    on(ReceptoresyAgencias1, &QAction::triggered, [this] { ReceptoresyAgencias1Click(); });
}

TfrmActiva_desrece::~TfrmActiva_desrece() {
    if (frmActiva_desrece == this) frmActiva_desrece = nullptr;
}

void TfrmActiva_desrece::FormShow() {
    SearchBox->clear();
    Rellenao();
}

void TfrmActiva_desrece::FormClose() {
    if (QFile::exists(gvb::ui::ArbolFile())) QFile::remove(gvb::ui::ArbolFile());
}

void TfrmActiva_desrece::Rellenao() {
    SearchBox->clear();
    gvb::BuildReceiverTree(data(), *tv, gvb::receiverTree::activation());
}

void TfrmActiva_desrece::botoClick() { tv->expandAll(); }

bool TfrmActiva_desrece::recEst(const QString& code, const QString& value, int agencies) {
    TfrmData& d = data();
    gvb::Query* q = d.Query2;
    q->SQL.Clear();
    // The third argument goes unquoted: 0 the receiver alone, 1 with its agencies.
    q->SQL.Add(QStringLiteral("CALL b_rec_est(") + d.Q(code) + QLatin1Char(',') + d.Q(value) + QLatin1Char(',') +
               QString::number(agencies) + QLatin1Char(')'));
    const gvb::Outcome r = d.run(gvb::Retry::Write, q);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    q->Close();
    return true;
}

void TfrmActiva_desrece::MenuItem1Click() {
    QTreeWidgetItem* node = tv->currentItem();
    if (!node || TQespSearchTreeview::NodeCode(node).isEmpty()) return;
    const QString code = activaValue(node, "codigo");
    const QString codeAndName = activaCodeAndName(node);
    auto& dialog = gvb::ui::single<TfrmActiRec>();
    dialog.maximo->clear();
    marca->setText(QStringLiteral("N"));   // a dialog closed any other way changes nothing
    dialog.ShowModal();
    if (marca->text() != u"S") return;
    if (!recEst(code, xz->text(), 0)) return;
    data().audit(QStringLiteral("Procedio a  ") + xmesa->text() + QStringLiteral("  el Receptor  ") + codeAndName);
    Rellenao();
}

void TfrmActiva_desrece::ReceptoresyAgencias1Click() {
    QTreeWidgetItem* node = tv->currentItem();
    if (!node || TQespSearchTreeview::NodeCode(node).isEmpty()) return;
    const QString code = activaValue(node, "codigo");
    const QString codeAndName = activaCodeAndName(node);
    const bool active = activaIsActive(node->data(0, gvb::ui::NodeValuesRole).toMap());
    const QString action = active ? QStringLiteral("DESACTIVAR") : QStringLiteral("ACTIVAR");
    if (!Confirm(QStringLiteral("Información"),
                 QStringLiteral("Esta seguro de  ") + action + QStringLiteral("   este Receptor y sus Agencias: \n") +
                     codeAndName,
                 gvb::ui::Icon::None))
        return;
    if (!recEst(code, active ? QStringLiteral("D") : QStringLiteral("A"), 1)) return;
    data().audit(QStringLiteral("Procedio a  ") + action + QStringLiteral("  el Receptor  ") + codeAndName +
                   QStringLiteral("  y sus Agencias"));
    Rellenao();
}

void TfrmActiva_desrece::cmdCerrarClick() { Close(); }
