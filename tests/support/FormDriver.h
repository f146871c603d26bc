#pragma once
// Drives modal forms in tests through the modal hook.
//
//   FormDriver drive;
//   drive.next([&](TForm& f) { ...press buttons, check fields... });   // runs inside f's modal loop
//   frm->ShowModal();        // shows the form, runs the script, closes it if the script did not
//
// With no script queued, an opened form is only recorded (never shown) and ShowModal returns the
// driver's `unscriptedResult`: that is how a test checks that a button opened a given form with
// given fields set. Every opening is recorded, scripted or not. Scripts queued for a form name
// (class name or objectName) wait for that form; nested openings take the next matching script.
#include "platform/Form.h"

#include <QMap>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace gvb::test {

// The texts of a form's named controls: labels, edits, combos (current text), check and radio
// buttons ("1"/"0"), memos, date pickers (their shown text), keyed by objectName.
QMap<QString, QString> controlTexts(const QWidget& form);

struct Opening {
    QString className;     // the form's class as its metaObject names it
    QString objectName;
    QString caption;
    QMap<QString, QString> controls;   // controlTexts() at the moment it was opened
    bool scripted = false;
    int result = 0;
};

class FormDriver {
public:
    using Script = std::function<void(TForm&)>;
    FormDriver();
    ~FormDriver();
    FormDriver(const FormDriver&) = delete;
    FormDriver& operator=(const FormDriver&) = delete;

    // The next opening (of any form) runs this script; a form still open after it is closed with
    // closeWith.
    void next(Script script, int closeWith = gvb::ui::mrCancel);
    // The next opening of the named form (class name or objectName) runs this script.
    void when(const QString& form, Script script, int closeWith = gvb::ui::mrCancel);
    // Called at every opening, scripted or not, before anything runs (to read the form's fields).
    std::function<void(TForm&)> onOpen;

    int unscriptedResult = gvb::ui::mrCancel;
    std::vector<Opening> openings;
    bool pending() const { return !steps_.empty(); }   // scripts not used yet
    QStringList openedNames() const;                    // class names, in order

private:
    int run(TForm& form);
    struct Step {
        QString form;
        Script script;
        int closeWith;
    };
    std::deque<Step> steps_;
    gvb::ui::ModalHook previous_;
};

}  // namespace gvb::test
