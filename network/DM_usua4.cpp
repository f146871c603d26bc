/*
 * Edits a mobile user's rights as a check tree over the menu rows of b_cel_menu. The caller puts
 * the rights string in nivea. FormShow builds one node per placeable menu row, checked from the
 * character at that row's idAcceso position. cmdAgregarClick writes each node's state back into
 * that position and returns mrOk with the new string in nivea. Closing instead copies nivea into
 * nivos; Memo1 stays hidden and only logs check changes.
 */
#include "network/DM_usua4.h"

#include "core/CheckTreeView.h"
#include "core/Data.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <stdexcept>

TfrmDM_usua4* frmDM_usua4 = nullptr;

namespace {

// The check states as SetCheckState and GetCheckState use them; tvChecked's names table follows
// the same order.
constexpr int kDmUsua4Unchecked = 0;
constexpr int kDmUsua4Checked = 1;
constexpr int kDmUsua4Partial = 2;

// Ordered by id so that a child row normally arrives after its parent, which the tree building
// depends on.
const QString kDmUsua4Menu = QStringLiteral("select *, mpadre as meno from b_cel_menu order by id,meno");

// Each level of the menu drawn its own way, all bold: the top navy at 11 points, then the hot-track
// colour at 10, teal at 9 and the window's text colour at 8 (and so every deeper level).
void dmUsua4Paint(QTreeWidgetItem* node, int level, const QPalette& palette) {
    static const struct {
        int size;
        QColor color;
    } looks[] = {{11, QColor(0x00, 0x00, 0x80)}, {10, QColor()}, {9, QColor(0x00, 0x80, 0x80)}, {8, QColor()}};
    // Levels beyond 3 share the last entry; level 5 draws at 8 points, like level 3.
    const auto& look = looks[qMin(level, 3)];
    QFont font = node->font(0);
    font.setBold(true);
    font.setPointSize(look.size);
    node->setFont(0, font);
    QColor color = look.color;
    // Levels 1 and 3 and deeper have no fixed colour in the table and take theirs from the
    // palette.
    if (level == 1) color = palette.color(QPalette::Link);
    if (level >= 3) color = palette.color(QPalette::WindowText);
    node->setForeground(0, color);
}

}  // namespace

TfrmDM_usua4::TfrmDM_usua4(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmDM_usua4"));
    setCaption(QStringLiteral(".:: Niveles de Usuarios Moviles ::."));
    resize(460, 560);

    tv = named(new QTreeWidget(this), QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setColumnCount(1);
    // Lets nodes hold the third, partial state that granted top-level entries start in.
    EnablePartialCheckBoxes(tv);
    // Each mouse toggle hands the node to tvChecked, which logs its new state.
    gvb::ui::HandleCheckTreeMouse(tv, [this](QTreeWidgetItem* node) { tvChecked(node); });
    nivea = named(new QLabel(this), QStringLiteral("nivea"));
    nivos = named(new QLabel(this), QStringLiteral("nivos"));
    Memo1 = named(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // nivea and nivos carry data for callers and are kept hidden, along with the log.
    for (QWidget* w : std::initializer_list<QWidget*>{nivea, nivos, Memo1}) w->hide();

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAgregar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tv, 1);
    outer->addWidget(Memo1);
    outer->addLayout(buttons.layout());
}

TfrmDM_usua4::~TfrmDM_usua4() {
    if (frmDM_usua4 == this) frmDM_usua4 = nullptr;
}

void TfrmDM_usua4::FormShow() {
    TfrmData& d = data();
    tv->clear();
    Memo1->clear();
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, kDmUsua4Menu);
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query& q = *r.query();
    const QString rights = nivea->text();
    // The entries placed so far by id. Entries come in id order, so a child whose parent's id is
    // larger than its own finds no parent and is left out.
    QHash<QString, QTreeWidgetItem*> placed;
    for (; !q.Eof(); q.Next()) {
        const QString id = q.FieldByName(QStringLiteral("id")).AsString();
        const QString meno = q.FieldByName(QStringLiteral("meno")).AsString();
        const int acceso = q.FieldByName(QStringLiteral("idAcceso")).AsInteger();
        // A right is granted when its position lies inside the string and holds anything but '0'.
        // With rights "0100", idAcceso 1 is granted and idAcceso 7 is not.
        const bool granted = acceso >= 0 && acceso < rights.size() && rights.at(acceso) != QLatin1Char('0');
        QTreeWidgetItem* node = nullptr;
        int level = 0;
        // Top-level rows (meno 0, or a value toInt cannot read) show a granted right as partial
        // rather than checked.
        if (meno.toInt() == 0) {
            node = new QTreeWidgetItem(tv);
            SetCheckState(node, granted ? kDmUsua4Partial : kDmUsua4Unchecked);
        } else {
            QTreeWidgetItem* parent = placed.value(meno);
            if (!parent) continue;
            node = new QTreeWidgetItem(parent);
            SetCheckState(node, granted ? kDmUsua4Checked : kDmUsua4Unchecked);
            // Depth counts the ancestors, so a child of a top-level node gets level 1.
            for (QTreeWidgetItem* p = parent; p; p = p->parent()) ++level;
        }
        node->setText(0, q.FieldByName(QStringLiteral("titulo")).AsString());
        node->setData(0, IdRole, id);
        node->setData(0, AccessRole, acceso);
        dmUsua4Paint(node, level, tv->palette());
        // The first node with a given id keeps it, so a repeated id does not become the parent of
        // later rows.
        if (!placed.contains(id)) placed.insert(id, node);
    }
    q.Close();
    tv->expandAll();
    if (tv->topLevelItemCount() > 0) tv->scrollToItem(tv->topLevelItem(0));
}

void TfrmDM_usua4::tvChecked(QTreeWidgetItem* node) {
    static const char* const names[] = {"unchecked", "checked", "partial"};
    const int state = GetCheckState(node);
    // A negative state is none of the three, and nothing is logged.
    if (state < 0) return;
    Memo1->appendPlainText(QStringLiteral("%1 new check state: %2").arg(node->text(0), QString::fromLatin1(names[state])));
}

void TfrmDM_usua4::cmdAgregarClick() {
    QString s = nivea->text();
    // Shorter strings are padded with '0' to kRightsLength; longer ones keep their extra
    // characters unchanged.
    if (s.size() < kRightsLength) s = s.leftJustified(kRightsLength, QLatin1Char('0'));
    for (QTreeWidgetItemIterator it(tv); *it; ++it) {
        const int a = (*it)->data(0, AccessRole).toInt();
        if (a < 0 || a >= s.size()) continue;   // a position outside the string is no right of it
        // Partial counts as granted: only an unchecked node writes '0'.
        s[a] = GetCheckState(*it) == kDmUsua4Unchecked ? QLatin1Char('0') : QLatin1Char('1');
    }
    nivea->setText(s);
    setModalResult(gvb::ui::mrOk);
}

void TfrmDM_usua4::cmdCerrarClick() {
    // Closing without Aceptar leaves nivea as given and copies it into nivos.
    nivos->setText(nivea->text());
    Close();
}
