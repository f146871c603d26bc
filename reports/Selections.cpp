#include "reports/Selections.h"

#include "core/Data.h"
#include "core/GridFill.h"
#include "platform/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace gvb::rep {

ReceiverChoice::ReceiverChoice(QAbstractButton* button, QLineEdit* box, ReceiverSelection selection)
    : button_(button), box_(box), selection_(std::move(selection)) {}

void ReceiverChoice::reset(const TfrmData& d) {
    XSQL = scope::receiverPicker(d, scope::Own::ExtraRow);
    todo_ = !selection_.extraRow.isEmpty()         ? selection_.extraRow
            : scope::isSubBankConsole(d) ? d.BDBANCA
            : selection_.ownStart        ? QString()
                                         : selection_.allText.trimmed();
    box_->setText(selection_.ownStart ? d.BDBANCA + QLatin1Char(' ') : scope::receiverStart(d, selection_.allText));
    button_->setText(box_->text());
}

PickerAnswer ReceiverChoice::pick(QWidget* form) {
    const QString before = box_->text();
    const PickerAnswer a = pickReceiver(button_, box_, {XSQL, form, selection_.dx, selection_.dy, todo_});
    if (box_->text() != before && changed) changed();
    return a;
}

QString ReceiverChoice::text() const { return box_->text(); }
QString ReceiverChoice::code() const { return TfrmData::mino(box_->text()); }
bool ReceiverChoice::all() const { return scope::meansAll(box_->text(), selection_.allText); }

AgencyChoice::AgencyChoice(QAbstractButton* button, QLineEdit* box, AgencySelection selection)
    : button_(button), box_(box), selection_(std::move(selection)) {}

void AgencyChoice::follow(const TfrmData& d, const QString& receiverText) {
    box_->setText(selection_.allText);
    button_->setText(selection_.allText);
    XSQL1 = scope::agenciesOfReceiver(d, receiverText, selection_.receiverAllText);
}

PickerAnswer AgencyChoice::pick(QWidget* form) {
    const QString before = box_->text();
    // The extra row answers its text and one blank: the all text exactly.
    const PickerAnswer a =
        pickAgency(button_, box_, {XSQL1, form, selection_.dx, selection_.dy, selection_.allText.trimmed()});
    if (box_->text() != before && changed) changed();
    return a;
}

QString AgencyChoice::text() const { return box_->text(); }
QString AgencyChoice::code() const { return TfrmData::mino(box_->text()); }
bool AgencyChoice::all() const { return scope::meansAll(box_->text(), selection_.allText); }

Outcome fillGroups(ui::CodeCombo& combo, TfrmData& d, GroupItems items, const QString& allText) {
    combo.clear();
    combo.addItem(allText, allText);
    const Outcome r = d.select(Retry::Read, d.Query9, scope::groupChoices(d, scope::GroupColumns::All));
    if (r) {
        gvb::Query& q = *r.query();
        for (q.First(); !q.Eof(); q.Next()) {
            const QString code = q.FieldByName(QStringLiteral("grupo")).AsString().toUpper();
            const QString text = items == GroupItems::Code
                                     ? code
                                     : code + QStringLiteral("  ") + q.FieldByName(QStringLiteral("descripcion")).AsString();
            combo.addItem(text, code);
        }
        q.Close();
    }
    combo.setCurrentIndex(0);
    if (!r) showFailure(r);
    return r;
}

Outcome fillCatalogue(QComboBox& combo, TfrmData& d, Catalogue what, const QString& allText, LotteryClass cls) {
    QString statement;
    QString field;
    switch (what) {
    case Catalogue::Lotteries:
        field = QStringLiteral("codigo_lot");
        statement = QStringLiteral("SELECT codigo_lot FROM loterias_banca2");
        if (cls == LotteryClass::Lotteries) statement += QStringLiteral(" where lote_config(codigo_lot,3)=1");
        if (cls == LotteryClass::Figures) statement += QStringLiteral(" where lote_config(codigo_lot,3)=0");
        statement += QStringLiteral(" order by posicion");
        break;
    case Catalogue::Products:
        field = QStringLiteral("producto");
        statement = QStringLiteral("SELECT DISTINCT producto FROM loterias_banca2 ORDER BY producto");
        break;
    case Catalogue::Operators:
        field = QStringLiteral("operadora");
        statement = QStringLiteral("SELECT DISTINCT operadora FROM loterias_banca2 ORDER BY operadora");
        break;
    }
    combo.clear();
    combo.addItem(allText);
    const Outcome r = d.select(Retry::Read, d.Query9, statement);
    if (r) {
        gvb::fillCombo(combo, *r.query(), {{field}, {}, true});
    }
    combo.setCurrentIndex(0);
    if (!r) showFailure(r);
    return r;
}

}  // namespace gvb::rep
