#include "platform/ProgramEnd.h"

#include "platform/Form.h"
#include "platform/FormRegistry.h"

#include <QApplication>
#include <QPointer>

namespace gvb::ui {

namespace {
bool ending = false;
int endCode = 0;
}  // namespace

bool runEnding() { return ending; }
int runEndCode() { return endCode; }

void endRun(int code) {
    if (!ending && QCoreApplication::instance()) {
        ending = true;
        endCode = code;
        // First the loops: a box a closing form would ask returns at once instead of waiting.
        QCoreApplication::exit(code);
        try {
            QApplication::closeAllWindows();
        } catch (const ProgramEnded&) {
        }
    }
    throw ProgramEnded(code);
}

void destroyForms() {
    FormRegistry::instance().destroyAll();
    // Forms made outside the registry (a dialog created on the spot) go too; a form deletes its own
    // child windows, so each is taken only while it is still alive.
    QList<QPointer<TForm>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TForm*>(w); f && !f->parentWidget()) left << f;
    for (const auto& f : left) delete f.data();
}

}  // namespace gvb::ui
