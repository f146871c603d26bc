// The main of every test binary: one application object on the offscreen platform for the whole
// run, the console's own, so an exception escaping an event handler is shown (and recorded by a
// test's DialogRecorder) instead of ending the run; every preview and print must be a registered
// layout.
#include "core/CoreForms.h"
#include "platform/Application.h"
#include "platform/Report.h"
#include "reports/PrintCatalogue.h"

#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

// A box that no test answers would wait for a click that never comes, and the run would hang: it
// fails the test that showed it, naming the box, and is answered as a DialogRecorder answers (no,
// cancel); a notice, which waits for nobody, is only recorded. A test that drives Qt's own boxes
// installs them for its own span (setDialogSink(nullptr)).
class UnansweredDialogs final : public gvb::ui::DialogRecorder {
public:
    void message(const QString& title, const QString& text, gvb::ui::Icon icon) override {
        unanswered(text);
        DialogRecorder::message(title, text, icon);
    }
    bool confirm(const QString& title, const QString& text, gvb::ui::Icon icon, bool defaultYes) override {
        unanswered(text);
        return DialogRecorder::confirm(title, text, icon, defaultYes);
    }
    void error(const QString& text) override {
        unanswered(text);
        DialogRecorder::error(text);
    }
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& value, int maxLength,
                                 bool password) override {
        unanswered(prompt);
        return DialogRecorder::input(title, prompt, value, maxLength, password);
    }
    QString openFile(const QString& title, const QString& dir, const QString& filter) override {
        unanswered(title);
        return DialogRecorder::openFile(title, dir, filter);
    }
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override {
        unanswered(title);
        return DialogRecorder::saveFile(title, dir, filter);
    }
    QString folder(const QString& title, const QString& dir) override {
        unanswered(title);
        return DialogRecorder::folder(title, dir);
    }

private:
    static void unanswered(const QString& text) {
        ADD_FAILURE() << "A box was shown with no DialogRecorder to answer it: \"" << text.toStdString() << '"';
    }
};

}   // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    gvb::ui::Application app(argc, argv);
    QApplication::setApplicationName("GrupoVarneliB");
    installDataNotices();   // the data layer's notices appear as the console's dialogs
    // Every print a form shows is one the layout test checks (tests/app/test_print_layouts.cpp).
    gvb::report::setPrintWatch([](const gvb::report::PrintJob& job) {
        if (!job.document.empty() && !gvb::rep::layoutOf(job.document))
            ADD_FAILURE() << "No registered print layout describes the print \"" << job.document.title.toStdString()
                          << "\": register it with gvb::rep::registerPrint";
    });
    UnansweredDialogs unanswered;
    return RUN_ALL_TESTS();
}
