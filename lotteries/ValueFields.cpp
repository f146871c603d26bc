/*
 * Builds a value editor's thirteen label and box pairs on one panel owned by the form, then reads,
 * writes and hides them by value number. boxes and labels are indexed by value number minus one,
 * the same order as Fields, so texts and setTexts map box i straight to field i.
 */
#include "lotteries/ValueFields.h"

#include "platform/Form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace gvb::valores {

ValueFields::ValueFields(TForm* form, const Captions& captions, Labels which) {
    panel = new QWidget(form);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    for (const ValueColumn& v : valueColumns()) {
        const auto i = static_cast<size_t>(v.number - 1);
        // The set editor and the one-lottery editor take their captions from different override
        // maps.
        const QString caption = which == Labels::Set ? captions.setLabel(v.number) : captions.oneLabel(v.number);
        labels[i] = new QLabel(caption, panel);
        labels[i]->setObjectName(QStringLiteral("Label_") + QString::fromLatin1(v.field));
        boxes[i] = gvb::ui::named(new QLineEdit(panel), QString::fromLatin1(v.field));
        boxes[i]->setMaxLength(v.maxLength());
        // Two columns of label and box: values 1 to 7 left, 8 to 13 right.
        const int row = v.number <= 7 ? v.number - 1 : v.number - 8;
        const int col = v.number <= 7 ? 0 : 2;
        grid->addWidget(labels[i], row, col);
        grid->addWidget(boxes[i], row, col + 1);
    }
}

Fields ValueFields::texts() const {
    Fields out;
    for (size_t i = 0; i < boxes.size(); ++i) out[i] = boxes[i]->text();
    return out;
}

void ValueFields::setTexts(const Fields& fields) {
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(fields[i]);
}

void ValueFields::setAll(const QString& text) {
    for (QLineEdit* b : boxes) b->setText(text);
}

void ValueFields::showByPremia(const QString& mode) {
    for (const ValueColumn& v : valueColumns()) {
        bool shown = true;
        // Each call sets the visibility of every box and label, so switching mode also re-shows
        // boxes that an earlier mode hid.
        if (mode == u"0") shown = v.number == 4 || v.number == 5;
        else if (mode == u"1") shown = v.number <= 5;
        const auto i = static_cast<size_t>(v.number - 1);
        boxes[i]->setVisible(shown);
        labels[i]->setVisible(shown);
    }
}

}  // namespace gvb::valores
