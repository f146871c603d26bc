/*
 * Builds the pieces the blocked-number and limit lists and their editors share. It reads the
 * lottery codes from loterias_banca2 in position order and offers them in a combo after the
 * all-lotteries entry. It also builds the searchable receiver tree pane and the labelled rows and
 * radios of the editors, maps the shown receiver to the procedure argument, and runs a deletion
 * only after the user agrees. Widgets are created with the form as parent, but layouts come back
 * unattached for the caller to place. Reads and writes go through TfrmData's select and call, and
 * a failure is shown before false is returned.
 */
#include "lotteries/LimitLists.h"

#include "core/Data.h"
#include "core/ReceiverTree.h"
#include "core/base/Scope.h"
#include "core/qespSearchTreeview.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace gvb::limits {

// Appends to codes rather than replacing them, so entries the caller already put there stay. When
// the read fails, codes is left untouched. Uses d.Query9 and closes it after the loop.
bool lotteryCodes(TfrmData& d, QStringList& codes) {
    const gvb::Outcome r =
        d.select(gvb::Retry::Read, d.Query9, QStringLiteral("SELECT codigo_lot FROM loterias_banca2 ORDER BY posicion"));
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    gvb::Query& q = *r.query();
    for (q.First(); !q.Eof(); q.Next()) codes << q.FieldByName(QStringLiteral("codigo_lot")).AsString().toUpper();
    q.Close();
    return true;
}

bool fillLotteryChoice(TfrmData& d, QComboBox& combo) {
    // The blocker stops clear, addItem, addItems and both setCurrentIndex calls from emitting
    // change signals, so connected handlers never see a half-filled combo. It lifts on every
    // return, including the early one.
    const QSignalBlocker quiet(&combo);
    combo.clear();
    combo.addItem(scope::kAllLotteriesListed);
    // The all-lotteries entry is selected before the read, so a failed read still leaves it
    // chosen.
    combo.setCurrentIndex(0);
    QStringList codes;
    if (!lotteryCodes(d, codes)) return false;
    combo.addItems(codes);
    combo.setCurrentIndex(0);
    return true;
}

// Reads the query's current row. For example, grupo "g1", descripcion "norte" and banca "0002"
// give "G1 NORTE * 0002".
QString groupChoiceText(Query& q) {
    return (q.FieldByName(QStringLiteral("grupo")).AsString() + u' ' +
            q.FieldByName(QStringLiteral("descripcion")).AsString() + QStringLiteral(" * ") +
            q.FieldByName(QStringLiteral("banca")).AsString())
        .toUpper();
}

ReceiverPane receiverPane(TForm* form) {
    using ui::named;
    ReceiverPane p;
    p.SearchBox = named(new QLineEdit(form), QStringLiteral("SearchBox"));
    p.Button1 = named(new QPushButton(QStringLiteral("Contraer Arbol"), form), QStringLiteral("Button1"));
    // Keeps the button from becoming the default button when it takes focus. No click handler is
    // connected here, so the caller wires Button1.
    p.Button1->setAutoDefault(false);
    p.tv = named(new TQespSearchTreeview(form), QStringLiteral("tv"));
    // The tree is tied to the search box before it is painted and laid out.
    p.tv->SetSearchBox(p.SearchBox);
    paintReceiverTree(*p.tv);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Buscar :"), form));
    // Stretch factor 1 gives the search box the spare width and, below, the tree the spare height.
    search->addWidget(p.SearchBox, 1);
    search->addWidget(p.Button1);
    p.layout = new QVBoxLayout;
    p.layout->addLayout(search);
    p.layout->addWidget(p.tv, 1);
    return p;
}

QLineEdit* receiverBox(TForm* form) {
    auto* e = ui::named(new QLineEdit(form), QStringLiteral("receptor"));
    e->setMaxLength(6);
    e->hide();
    return e;
}

QHBoxLayout* filterRow(TForm* form, QComboBox* choice) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Filtrado:"), form));
    row->addWidget(choice, 1);
    return row;
}

QHBoxLayout* percentRow(TForm* form, QLineEdit* cMonto, int length) {
    cMonto->setObjectName(QStringLiteral("cMonto"));
    // A length of 0 or less leaves the box's own maximum as it is. The box is renamed cMonto
    // whatever name it had before.
    if (length > 0) cMonto->setMaxLength(length);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Disponible por :"), form));
    row->addWidget(cMonto);
    row->addWidget(new QLabel(QStringLiteral("%"), form));
    row->addStretch(1);
    return row;
}

// The radios are handed back through the reference parameters. Neither is checked here, so the
// caller picks the starting one.
QGroupBox* appliesTo(TForm* form, QRadioButton*& receptores, QRadioButton*& agencias) {
    auto* box = ui::named(new QGroupBox(QStringLiteral("Aplica Para:"), form), QStringLiteral("GroupBox2"));
    auto* row = new QHBoxLayout(box);
    receptores = ui::named(new QRadioButton(QStringLiteral("Receptores"), box), QStringLiteral("receptores"));
    agencias = ui::named(new QRadioButton(QStringLiteral("Agencias"), box), QStringLiteral("agencias"));
    row->addWidget(receptores);
    row->addWidget(agencias);
    return box;
}

QString receiverArgument(const QString& shown) {
    // Any other shown text, such as a receiver code, passes through unchanged.
    return shown == scope::kAllListed ? scope::kHeadOfficeCode : shown;
}

bool confirmedDeletion(TfrmData& d, const QString& question, const QString& procedure, const SqlArgs& args) {
    // Declining returns false without touching the database.
    if (!Confirm(QStringLiteral("Información"), question, ui::Icon::Question)) return false;
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query, procedure, args);
    if (!r) {
        gvb::showFailure(r);
        return false;
    }
    // d.Query is closed only after a successful call.
    d.Query->Close();
    return true;
}

}  // namespace gvb::limits
