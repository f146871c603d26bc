#pragma once
// The base of every form: a QDialog shown modally with ShowModal(), a caption, FormShow() run at
// every showing and FormClose() when it closes. Callers set public fields (and hidden labels)
// before ShowModal() and read them afterwards; controls are public members named as the form
// names them, each with the same objectName, so tests can find and drive them.
#include <QDialog>

#include <functional>
#include <initializer_list>
#include <type_traits>

class QAction;
class QHBoxLayout;
class QPushButton;
class TForm;
class TfrmData;

namespace gvb::ui {

enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrClose = 8 };

// Every ShowModal() passes through this one point. The default runs the form's own modal loop;
// a test installs a hook to drive the form inside its loop, or only to record what was opened.
using ModalHook = std::function<int(TForm& form)>;
void setModalHook(ModalHook hook);     // an empty hook restores the default
ModalHook modalHook();                 // the hook in force (empty: the default)
int runModalDefault(TForm& form);      // what the default does: show and run the loop

// Gives a control the name the forms and tests know it by: named(new QPushButton("Cerrar", this), "cmdCerrar").
template <typename W>
W* named(W* widget, const QString& objectName) {
    widget->setObjectName(objectName);
    return widget;
}

// Runs an event handler; an exception that escapes it shows the error box and the form stays open.
void guarded(const std::function<void()>& handler);
// The text the error box shows for the exception being handled (call inside a catch block).
QString currentExceptionText();

// A form's row of buttons, built in one place: each button is made with its caption and name,
// never the dialog's default button, and wired to its handler through guarded(); other widgets (a
// search box) and stretches go where they are added.
//
//   gvb::ui::ButtonRow row(this);
//   Edit1 = row.add(new QLineEdit(this), "Edit1");
//   cmdBuscar = row.add("Buscar", "cmdBuscar", [this] { cmdBuscarClick(); });
//   row.stretch();
//   cmdCerrar = row.add("Cerrar", "cmdCerrar", [this] { Close(); });
//   outer->addLayout(row.layout());
class ButtonRow {
public:
    explicit ButtonRow(TForm* form);
    QPushButton* add(const QString& text, const QString& name, std::function<void()> click);
    template <typename W>
    W* add(W* widget, const QString& name) {
        widget->setObjectName(name);
        addWidget(widget);
        return widget;
    }
    void addWidget(QWidget* widget, int stretch = 0);
    void stretch();
    QHBoxLayout* layout() const { return layout_; }

private:
    TForm* form_;
    QHBoxLayout* layout_;
};

// The pop-up menu of a list: items named as the unit names them, on the widget's context menu, each
// wired through the form's guarded handler (an item without a handler does nothing).
//   gvb::ui::PopupMenu popup(this, Lista);
//   MenuItem1 = popup.add("Liberar Usuario", "MenuItem1", [this] { MenuItem1Click(); });
class PopupMenu {
public:
    PopupMenu(TForm* form, QWidget* owner);
    QAction* add(const QString& text, const QString& name, std::function<void()> triggered = {});

private:
    TForm* form_;
    QWidget* owner_;
};

// The row of buttons that ends a dialog, aligned to the right, in the given order.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

}  // namespace gvb::ui

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Shows the form modally and returns its ModalResult once it closes. A form that is already
    // showing is not shown a second time: the call returns mrNone at once.
    int ShowModal();
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    // Closes the modal loop with the given result (ModalResult).
    void setModalResult(int result) { done(result); }
    int ModalResult() const { return result(); }
    bool showing() const { return showing_; }
    // Closes the form as its close button or Escape would (FormClose runs, the result is mrCancel).
    void Close() { reject(); }
    void reject() override { done(gvb::ui::mrCancel); }

    // The console's data module, the one way a form reaches it (defined by the core, which owns the
    // module). A form shown without one is a program error: std::logic_error.
    TfrmData& data() const;

    // Connects a signal to a handler through gvb::ui::guarded. The handler takes the signal's
    // arguments or none: on(Tabla, &Grid::CellDblClick, [this](int col, int row) {...}).
    template <typename Sender, typename Signal, typename Handler>
    QMetaObject::Connection on(Sender* sender, Signal signal, Handler handler) {
        return connect(sender, signal, this, [handler](auto&&... args) {
            gvb::ui::guarded([&] {
                if constexpr (std::is_invocable_v<Handler&, decltype(args)...>)
                    handler(args...);
                else
                    handler();
            });
        });
    }

    // FormShow is running: the form is being shown and its opener's script has not run yet.
    bool inFormShow() const { return inFormShow_; }

    // The size the form's contents ask for (its layout's hint, its whole title), within the screen and
    // the form's maximum; a form is grown to it when it shows.
    QSize contentsSize() const;
    void fitContents();
    // Opens at the size the form had when it last closed (the user's), the first time fitted to its
    // contents.
    void openAtSize();
    // After FormShow: back to at least the size it opened at, should the window system's late answer
    // to its creation have shrunk it.
    void keepOpenedSize(const QSize& opened);
    static constexpr int kTitleFrame = 120;   // the frame's buttons and margins beside the title

private:
    void stayAboveOpener();

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    bool showing_ = false;
    bool inFormShow_ = false;
    bool inModal_ = false;
};
