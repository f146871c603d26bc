// The console's entry point: the application with its look and title, the data module and the
// forms that exist before anyone signs in, then the start-up form, which runs the start-up
// sequence and, nested inside it, the user's whole session. Every way out comes back here through
// the application's loop; the forms are destroyed before the application object.
#include "app/Forms.h"
#include "core/Data.h"
#include "core/FormCatalogue.h"
#include "core/Iniciar.h"
#include "core/Program.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/ProgramEnd.h"
#include "platform/Style.h"

#include <cstdio>

int main(int argc, char** argv) {
    gvb::ui::Application app(argc, argv);
    gvb::ui::applyStyle(gvb::ui::kMetroBlack);   // when it cannot be set, the default look stays
    QApplication::setApplicationName(QStringLiteral("GrupoVarneliB"));
    QApplication::setApplicationVersion(QStringLiteral(GVB_VERSION));
    int code = 0;
    try {
        registerAllForms();
        auto& forms = gvb::ui::FormRegistry::instance();
        forms.get(gvb::ui::classNameOf<TfrmData>());   // every form may use the data module from its constructor on
        gvb::forms::createAtStart();                   // what it could not create, it reports
        if (!frmIniciar) throw std::runtime_error("the start-up form could not be created");
        frmIniciar->show();
        code = QApplication::exec();
    } catch (const gvb::ProgramEnded& e) {
        code = e.code;   // ended before the loop ran
    } catch (...) {
        std::fprintf(stderr, "GrupoVarneliB: %s\n", qPrintable(gvb::ui::currentExceptionText()));
        ShowMessage(QStringLiteral(" dio un error : "));
        try {
            gvb::EndProgram(1);
        } catch (const gvb::ProgramEnded& e) {
            code = e.code;
        }
    }
    gvb::ui::destroyForms();
    return code;
}
