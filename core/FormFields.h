#pragma once
// How a form opens a form of another subsystem (the network's forms open the lotteries' value
// editors and the other way round) without including its header: it asks the form registry for the
// class by name and talks to it through the small interfaces below, declared here in the core.
//
//   auto& e = gvb::forms::valueEditor(QStringLiteral("TfrmPorcentajes"));   // throws if not there
//   gvb::forms::setField(e.form(), "xtopepa", xtopepa->currentText());
//   e.Rellenar(code);
//   e.setCodigo(code);
//   e.setNombre(name);
//   e.form().ShowModal();
//
// Fields a caller sets before ShowModal (the mode MISION 1/2/3, Mision, Label31 "A"/"M", op, voy,
// key codes) are either a hidden control of that objectName (a label or an edit: its text) or a
// member the form declares as a property:
//
//   class TfrmUserAge : public TForm {
//       Q_OBJECT
//       Q_PROPERTY(int MISION MEMBER MISION)
//   public:
//       int MISION = 0;
//       ...
//   };
//   gvb::forms::setField(form, "MISION", 3);
//
// A form of the caller's own subsystem is reached typed (gvb::ui::single<TfrmX>()) and its members
// set directly; these helpers are for the forms a subsystem cannot include.
#include <QString>
#include <QVariant>

class QObject;
class TForm;

namespace gvb::forms {

// A form that edits the values of one owner (an agency's or a sub-bank's commissions and limits):
// Rellenar(code) fills it for the owner, Codigo and Nombre are the owner's code and name it shows.
class ValueEditor {
public:
    virtual ~ValueEditor() = default;
    virtual void Rellenar(const QString& code) = 0;
    virtual void setCodigo(const QString& code) = 0;
    virtual void setNombre(const QString& name) = 0;
    virtual TForm& form() = 0;
};

// The registered form of that class as a value editor (created on first use). A class nobody
// registered, or one that is no value editor, is an error of the program: std::logic_error.
ValueEditor& valueEditor(const QString& className);

// The registered form of that class (created on first use); std::logic_error when not registered.
TForm& form(const QString& className);

// Sets a field by name: a property the form declares (converted to its type), else the text of a
// control of that objectName (label, edit, combo box, memo). A form with neither, or a value the
// property cannot take, is an error of the program: std::logic_error.
void setField(QObject& form, const char* name, const QVariant& value);
// The same field read back (the property's value, or the control's text).
QVariant field(const QObject& form, const char* name);

}  // namespace gvb::forms
