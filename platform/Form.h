#pragma once
// The base of every form: a QDialog shown modally with ShowModal(), a caption, FormShow() run at
// every showing and FormClose() when it closes. Callers set public fields (and hidden labels)
// before ShowModal() and read them afterwards; controls are public members named as the form
// names them, each with the same objectName, so tests can find and drive them.
#include <QDialog>

#include <functional>

class TForm;

namespace gvb::ui {

enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7, mrClose = 8 };

// Every ShowModal() passes through this one point. The default runs the form's own modal loop;
// a test installs a hook to drive the form inside its loop, or only to record what was opened.
using ModalHook = std::function<int(TForm& form)>;
void setModalHook(ModalHook hook);     // an empty hook restores the default
int runModalDefault(TForm& form);      // what the default does: show and run the loop

// Runs an event handler; an exception that escapes it shows the error box and the form stays open.
void guarded(const std::function<void()>& handler);

}  // namespace gvb::ui

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    int ShowModal();
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    // Closes the modal loop with the given result (ModalResult).
    void setModalResult(int result) { done(result); }
    int ModalResult() const { return result(); }
    bool showing() const { return showing_; }

    // Connects a signal to a handler through gvb::ui::guarded.
    template <typename Sender, typename Signal, typename Handler>
    void on(Sender* sender, Signal signal, Handler handler) {
        connect(sender, signal, this, [handler](auto&&...) { gvb::ui::guarded(handler); });
    }

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    bool showing_ = false;
};
