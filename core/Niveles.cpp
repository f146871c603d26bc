/*
 * Edits a rights string through one check box per right, without touching the database. The
 * constructor lays out the boxes from gvb::rights::table() in columns by heading, group and
 * subgroup, and records each box under its position. FormShow() enables boxes according to the
 * signed-in console and ticks them from the string in nivelAcceso, so callers set that string and
 * queusuario before showing the form. cmdAgregarClick() builds the new string in voy, merges it
 * with the operator's own rights when he is not a super user, writes it back to nivelAcceso and
 * closes with mrOk.
 */
#include "core/Niveles.h"

#include "core/Data.h"
#include "core/Query.h"
#include "core/Rights.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmNiveles* frmNiveles = nullptr;

namespace {

// Offered only at the head bank.
constexpr int kHeadBankOnly[] = {4, 5, 24, 25, 37, 38, 58, 60, 61, 72, 89, 90};
// Offered only to a super user; an operator who is not one sees them unchecked.
constexpr int kSuperOnly[] = {24, 89, 90};
// Shown unchecked to an operator who is not a super user, and cmdAgregarClick() keeps the edited
// user's grants at these positions. Unlike 24, 89 and 90, position 91 is not in kSuperOnly, so its
// box stays enabled for that operator.
constexpr int kShownToSuperOnly[] = {24, 89, 90, 91};

bool isShownToSuperOnly(int position) {
    for (int p : kShownToSuperOnly)
        if (p == position) return true;
    return false;
}

QLabel* subHeading(const QString& text, int indent, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setIndent(indent);
    return l;
}

}  // namespace

TfrmNiveles::TfrmNiveles(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmNiveles"));
    setCaption(QStringLiteral("Niveles De Usuarios"));
    // No window buttons: "Aceptar" and "Cerrar" are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    nivelAcceso = named(new QLineEdit(this), QStringLiteral("nivelAcceso"));
    nivelAcceso->hide();
    queusuario = named(new QLabel(this), QStringLiteral("queusuario"));
    queusuario->hide();

    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout();
    outer->addLayout(columns);

    QString heading, group, subgroup;
    QVBoxLayout* column = nullptr;
    QGroupBox* box = nullptr;
    // Relies on the table listing each heading's rows together. A heading that came back later in
    // the table would open a second box.
    for (const auto& r : gvb::rights::table()) {
        if (!column || r.heading != heading) {
            if (column) column->addStretch(1);
            heading = r.heading;
            // A new heading resets group and subgroup, so the first group label in the new box is
            // shown even when it has the same name as the previous box's last group.
            group.clear();
            subgroup.clear();
            box = new QGroupBox(heading, this);
            column = new QVBoxLayout(box);
            column->setSpacing(1);
            columns->addWidget(box, 0, Qt::AlignTop);
        }
        if (r.group != group) {
            group = r.group;
            subgroup.clear();
            if (!group.isEmpty()) column->addWidget(subHeading(group, 0, box));
        }
        if (r.subgroup != subgroup) {
            subgroup = r.subgroup;
            if (!subgroup.isEmpty()) column->addWidget(subHeading(subgroup, 12, box));
        }
        auto* cb = named(new QCheckBox(r.caption, box), QStringLiteral("M%1").arg(r.position));
        // Gives a margin of 0, 12 or 24. For example, a row with both a group and a subgroup is
        // indented 24.
        const int indent = (r.group.isEmpty() ? 0 : 12) + (r.subgroup.isEmpty() ? 0 : 12);
        cb->setContentsMargins(indent, 0, 0, 0);
        column->addWidget(cb);
        if (r.hidden) cb->hide();
        // The position indexes boxes_, which has slots 0 to 100.
        boxes_[static_cast<std::size_t>(r.position)] = cb;
    }
    if (column) column->addStretch(1);

    gvb::ui::ButtonRow bottom(this);
    SP = bottom.add(new QCheckBox(QStringLiteral("SUPER USUARIO"), this), QStringLiteral("SP"));
    bottom.stretch();
    cmdAgregar = bottom.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    cmdCerrar = bottom.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    outer->addLayout(bottom.layout());
}

TfrmNiveles::~TfrmNiveles() {
    if (frmNiveles == this) frmNiveles = nullptr;
}

// Returns nullptr outside 1..100, and also where the table had no row for the position.
QCheckBox* TfrmNiveles::M(int position) const {
    return position >= 1 && position <= 100 ? boxes_[static_cast<std::size_t>(position)] : nullptr;
}

void TfrmNiveles::FormShow() {
    const TfrmData& d = data();
    const bool headBank = d.BDBANCA == u"0001";
    const bool super = d.Superusu == u"1";

    // Every showing starts from the same boxes: what is offered depends only on the console.
    for (QCheckBox* cb : boxes_)
        if (cb) cb->setEnabled(true);
    SP->setVisible(true);

    if (!headBank) {
        SP->setVisible(false);
        // Each listed position must have a box, because M() returns nullptr otherwise.
        for (int p : kHeadBankOnly) M(p)->setEnabled(false);
    }
    if (!super) {
        for (int p : kSuperOnly) M(p)->setEnabled(false);
        SP->setVisible(false);
    } else {
        // This branch runs after the head-bank step. So at a sub-bank console, a super user still
        // gets boxes 24, 89 and 90 enabled and still sees SUPER USUARIO.
        for (int p : {24, 30, 89, 90}) M(p)->setEnabled(true);
        SP->setVisible(true);
    }
    // A sub-bank user's form never shows the super-user box, whoever the operator is.
    if (queusuario->text() == u"UR") SP->setVisible(false);

    const QString nivel = nivelAcceso->text();
    for (int p = 1; p <= 100; ++p) {
        QCheckBox* cb = M(p);
        if (!cb) continue;
        bool on = gvb::rights::granted(nivel, p);
        if (isShownToSuperOnly(p)) on = on && super;
        cb->setChecked(on);
    }
    SP->setChecked(gvb::rights::granted(nivel, gvb::rights::kSuperUser));
}

void TfrmNiveles::cmdAgregarClick() {
    const TfrmData& d = data();
    voy.clear();
    voy.reserve(gvb::rights::kLength);
    for (int p = 1; p <= gvb::rights::kLastRight; ++p) {
        const QCheckBox* cb = M(p);
        // A position with no box keeps the table's fixed value.
        const bool on = cb ? cb->isChecked() : gvb::rights::fixedValue(p) == QLatin1Char('1');
        voy += on ? QLatin1Char('1') : QLatin1Char('0');
    }
    // Three characters follow the rights: a '0', then the super-user tick, then another '0'.
    voy += QLatin1Char('0');
    voy += SP->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    voy += QLatin1Char('0');

    if (d.Superusu != u"1") {
        // The operator's own string decides what he may grant: it must be a full string of digits.
        const QString& own = d.Nivel;
        if (own.size() < gvb::rights::kLength)
            throw gvb::ConversionError("Los niveles de acceso del operador estan incompletos");
        // isDigit() also accepts non-ASCII digits, so the unicode() test limits each character to
        // '0'..'9'.
        for (int i = 0; i < gvb::rights::kLength; ++i)
            if (!own.at(i).isDigit() || own.at(i).unicode() > '9')
                throw gvb::ConversionError("'" + QString(own.at(i)).toStdString() + "' no es un valor entero valido");

        const QString stored = nivelAcceso->text();
        QString out(gvb::rights::kLength, QLatin1Char('0'));
        // Worked cases. A right the operator holds takes the box's state. A right he lacks
        // survives only if the user already had it and the box is ticked. At 24, 89, 90 and 91, a
        // stored grant survives even though its box showed unchecked.
        for (int p = 1; p <= gvb::rights::kLength; ++p) {
            const bool built = voy.at(p - 1) == QLatin1Char('1');
            const bool holds = own.at(p - 1) != QLatin1Char('0');
            const bool had = gvb::rights::granted(stored, p);
            bool result;
            if (isShownToSuperOnly(p)) result = had || (built && holds);   // not shown to him: kept
            else if (holds) result = built;
            else result = built && had;                                      // never granted by him
            out[p - 1] = result ? QLatin1Char('1') : QLatin1Char('0');
        }
        voy = out;
    }
    nivelAcceso->setText(voy);
    setModalResult(gvb::ui::mrOk);
}

// Leaves nivelAcceso holding the string that was passed in.
void TfrmNiveles::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
