#pragma once
// The thirteen value boxes of the family's editors, made once: each box named as the editors name it
// (A .. M, the ninth Ii) with its label, long enough to hold whatever is typed (the amount rule refuses
// what the value cannot hold, quoting it whole),
// laid out in a grid. The editor keeps the boxes as its own members:
//
//   fields = new gvb::valores::ValueFields(this, captions, ValueFields::Labels::OneLottery);
//   A = fields->box(1); ...; layout->addWidget(fields->panel);
//   fields->texts();   // the thirteen texts in value order
#include "lotteries/ValueFamily.h"

#include <array>

class QLabel;
class QLineEdit;
class QWidget;
class TForm;

namespace gvb::valores {

class ValueFields {
public:
    enum class Labels { OneLottery, Set };
    ValueFields(TForm* form, const Captions& captions, Labels labels);

    QWidget* panel = nullptr;
    std::array<QLineEdit*, kValues> boxes{};
    std::array<QLabel*, kValues> labels{};

    QLineEdit* box(int number) const { return boxes.at(static_cast<size_t>(number - 1)); }
    Fields texts() const;
    void setTexts(const Fields& fields);
    void setAll(const QString& text);
    // The sub-bank percentage editors' premia mode: "0" leaves values 4 and 5, "1" values 1 to 5,
    // any other mode all thirteen.
    void showByPremia(const QString& mode);
};

}  // namespace gvb::valores
