#include "platform/Controls.h"

#include "platform/QtRegional.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPalette>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace gvb::ui {

// ----------------------------------------------------------------------------- CheckList
CheckList::CheckList(QWidget* parent) : QListWidget(parent) {
    // The look's style draws a tick box's outline a shade darker than the palette's window colour: on
    // the dark look that is as dark as the list's own base, and an unticked box could not be seen.
    // The list's window colour is its text colour instead, so every box stands out on its base.
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Window, p.color(group, QPalette::Text));
    setPalette(p);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        Q_EMIT ClickCheck(row(item), item->checkState() == Qt::Checked);
    });
}

int CheckList::addItem(const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    const QSignalBlocker block(this);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    QListWidget::addItem(item);
    return count() - 1;
}

void CheckList::setItems(const QStringList& items) {
    clear();
    for (const QString& t : items) addItem(t);
}

QStringList CheckList::Items() const {
    QStringList l;
    for (int i = 0; i < count(); ++i) l << item(i)->text();
    return l;
}

bool CheckList::Checked(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void CheckList::setChecked(int index, bool checked) {
    if (QListWidgetItem* it = item(index)) it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckList::setAllChecked(bool checked) {
    for (int i = 0; i < count(); ++i) setChecked(i, checked);
}

QList<int> CheckList::checkedIndexes() const {
    QList<int> l;
    for (int i = 0; i < count(); ++i)
        if (Checked(i)) l << i;
    return l;
}

// ----------------------------------------------------------------------------- CodeCombo
CodeCombo::CodeCombo(QWidget* parent) : QComboBox(parent) {}

void CodeCombo::addItem(const QString& text, const QString& code) { QComboBox::addItem(text, code); }

QString CodeCombo::Code() const { return currentIndex() < 0 ? QString() : currentData().toString(); }

QString CodeCombo::codeAt(int index) const { return itemData(index).toString(); }

bool CodeCombo::setCode(const QString& code) {
    const int i = findData(code);
    if (i < 0) return false;
    setCurrentIndex(i);
    return true;
}

// ----------------------------------------------------------------------------- DatePicker
DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

void DatePicker::setFormat(const QString& format) {
    format_ = format;
    // Repaint the text under the new format; the date does not change, so no dateChanged is sent.
    const QSignalBlocker quiet(this);
    const QDate d = date();
    QDateEdit::setDate(d.addDays(1));
    QDateEdit::setDate(d);
}

QString DatePicker::Text() const { return isBlank() ? QString() : regional::shortDate(date()); }

QString DatePicker::textFromDateTime(const QDateTime& dt) const {
    if (isBlank()) return QStringLiteral(" ");
    return regional::shortDate(dt.date());
}

// ----------------------------------------------------------------------------- Memo
Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (maxLength_ <= 0 || cutting_) return;
        const QString t = toPlainText();
        if (t.size() <= maxLength_) return;
        cutting_ = true;
        setPlainText(t.left(maxLength_));
        moveCursor(QTextCursor::End);
        cutting_ = false;
    });
}

void Memo::setMaxLength(int n) {
    maxLength_ = n;
    if (n > 0 && toPlainText().size() > n) setPlainText(toPlainText().left(n));
}

void Memo::setText(const QString& t) { setPlainText(maxLength_ > 0 ? t.left(maxLength_) : t); }

QStringList Memo::Lines() const {
    const QString t = toPlainText();
    if (t.isEmpty()) return {};
    return t.split(u'\n');
}

void Memo::setLines(const QStringList& lines) { setText(lines.join(u'\n')); }

// ----------------------------------------------------------------------------- RadioGroup
RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT Click(id); });
}

void RadioGroup::setItems(const QStringList& items) {
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    items_ = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        group_->addButton(b, i);
        layout_->addWidget(b);
    }
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* c = group_->checkedButton()) {
        group_->setExclusive(false);
        c->setChecked(false);
        group_->setExclusive(true);
    }
}

}  // namespace gvb::ui
