#pragma once
// Small controls where Qt has no ready fit: a list of check boxes, a combo whose items carry a
// hidden code, a date picker that can show blank, a memo with a length limit and a radio group
// with an item index. Labels, edits, panels, tabs and buttons are Qt's own.
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>

class QButtonGroup;
class QVBoxLayout;

namespace gvb::ui {

// A list whose items each carry a tick.
class CheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CheckList(QWidget* parent = nullptr);
    int addItem(const QString& text, bool checked = false);   // the new item's index
    void setItems(const QStringList& items);                    // replaces the items, none ticked
    QStringList Items() const;
    int Count() const { return count(); }
    bool Checked(int index) const;
    void setChecked(int index, bool checked);
    void setAllChecked(bool checked);
    QList<int> checkedIndexes() const;

Q_SIGNALS:
    void ClickCheck(int index, bool checked);   // the user (or setChecked) changed a tick
};

// A combo whose items show a text and carry a code that is not shown.
class CodeCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CodeCombo(QWidget* parent = nullptr);
    void addItem(const QString& text, const QString& code);
    QString Code() const;                       // the code of the chosen item; "" when none
    bool setCode(const QString& code);          // chooses the item with that code; false when none has it
    QString codeAt(int index) const;
};

// A date picker showing the regional short date. Its format " " (one blank) shows it blank, as the
// forms use to mean "no date"; the date it holds is kept meanwhile.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);
    QString Format() const { return format_; }
    void setFormat(const QString& format);     // "" or " "
    bool isBlank() const { return format_ == u" "; }
    QDate Date() const { return date(); }
    void setDate(const QDate& d) { QDateEdit::setDate(d); }
    QString Text() const;                       // "" when blank, else "dd/mm/yyyy"

protected:
    QString textFromDateTime(const QDateTime& dt) const override;

private:
    QString format_;
};

// A multi-line text with an optional length limit (0: none); longer text is cut.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent = nullptr);
    void setMaxLength(int n);
    int maxLength() const { return maxLength_; }
    QString Text() const { return toPlainText(); }
    void setText(const QString& t);
    QStringList Lines() const;
    void setLines(const QStringList& lines);

private:
    int maxLength_ = 0;
    bool cutting_ = false;
};

// A titled group of radio buttons chosen by index (-1: none).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& title = {}, QWidget* parent = nullptr);
    void setItems(const QStringList& items);
    QStringList Items() const { return items_; }
    int ItemIndex() const;
    void setItemIndex(int index);

Q_SIGNALS:
    void Click(int index);   // the user chose an item

private:
    QStringList items_;
    QButtonGroup* group_;
    QVBoxLayout* layout_;
};

}  // namespace gvb::ui
