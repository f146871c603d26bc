#include "sales/Arbol.h"

#include "core/Data.h"
#include "platform/Controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

TfrmArbol* frmArbol = nullptr;

namespace {
constexpr int kArbolCodeRole = Qt::UserRole + 1;
// Levels are stored as text: ordered as numbers, so a tenth level still comes after its parent.
const QString kArbolOrder = QStringLiteral("CAST(porcentaje_1_ban AS UNSIGNED),codigo_ban");

// Every node of the tree, depth first from the first root.
void arbolEachNode(QTreeWidget& tv, const std::function<void(QTreeWidgetItem*)>& visit) {
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        visit(node);
        for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
    };
    const int roots = tv.topLevelItemCount();
    for (int i = 0; i < roots; ++i) walk(tv.topLevelItem(i));
}
}  // namespace

TfrmArbol::TfrmArbol(QWidget* parent) : TForm(parent) {
    setCaption(QStringLiteral(".:: ARBOL ::."));
    resize(420, 320);
    tv = gvb::ui::named(new QTreeWidget(this), QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    traigo = gvb::ui::named(new QLabel(this), QStringLiteral("traigo"));
    Label2 = gvb::ui::named(new QLabel(this), QStringLiteral("Label2"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(tv, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(traigo);
    bottom->addWidget(Label2, 1);
    box->addLayout(bottom);
}

TfrmArbol::~TfrmArbol() {
    if (frmArbol == this) frmArbol = nullptr;
}

QString TfrmArbol::NodeCode(const QTreeWidgetItem* node) {
    return node ? node->data(0, kArbolCodeRole).toString() : QString();
}

void TfrmArbol::FormShow() {
    TfrmData& d = data();
    tv->clear();
    Label2->clear();
    const QString code = traigo->text();
    const gvb::Outcome isSubBank = d.select(gvb::Retry::Read, d.Query2,
                                            QStringLiteral("SELECT codigo_ban from datos_banca where codigo_ban=") + d.Q(code));
    if (!isSubBank) {
        gvb::showFailure(isSubBank);
        return;
    }
    const bool subBank = !d.Query2->IsEmpty();
    d.Query2->Close();
    // The sub-banks above the code, first level first. esmirec is strict, so a sub-bank's own row is
    // added by its code: the chain then reaches down to it. esmiag takes an agency's owner in.
    const QString head = QStringLiteral("select codigo_ban,nombre_ban,codigo_pad,porcentaje_1_ban as niv from datos_banca where ");
    const QString statement =
        subBank ? head + QStringLiteral("(esmirec(") + d.Q(code) + QStringLiteral(",codigo_ban)=") + d.Q("SI") +
                      QStringLiteral(" or codigo_ban=") + d.Q(code) + QStringLiteral(") order by ") + kArbolOrder
                : head + QStringLiteral("esmiag(") + d.Q(code) + QStringLiteral(",codigo_ban)=") + d.Q("SI") +
                      QStringLiteral(" order by ") + kArbolOrder;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, statement);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    while (!q.Eof()) {
        const QString codigo = q.FieldByName(QStringLiteral("codigo_ban")).AsString();
        const QString level = q.FieldByName(QStringLiteral("niv")).AsString();
        const QString text = codigo + QStringLiteral(" - ") + q.FieldByName(QStringLiteral("nombre_ban")).AsString() +
                             QStringLiteral("  Nivel:") + level;
        auto makeNode = [&](QTreeWidgetItem* node) {
            node->setText(0, text);
            node->setData(0, kArbolCodeRole, codigo);
            return node;
        };
        if (level.trimmed() == u"1") {
            tv->addTopLevelItem(makeNode(new QTreeWidgetItem));
        } else {
            // Under every node of the parent's code; a row whose parent is not in the tree is left out.
            const QString parent = q.FieldByName(QStringLiteral("codigo_pad")).AsString();
            std::vector<QTreeWidgetItem*> parents;
            arbolEachNode(*tv, [&](QTreeWidgetItem* node) {
                if (NodeCode(node).compare(parent, Qt::CaseInsensitive) == 0) parents.push_back(node);
            });
            for (QTreeWidgetItem* p : parents) p->addChild(makeNode(new QTreeWidgetItem));
        }
        q.Next();
    }
    q.Close();
    tv->expandAll();
    Label2->setText(d.nom_age(code));
}
