#pragma once
// How the console ends: through the event loop, never from inside it. Ending asks every running
// event loop (the application's and each modal form's) to return, and cuts the path that asked
// short with ProgramEnded, which the application object takes quietly at the event that started
// it. From then on no form opens: ShowModal() throws ProgramEnded again, so each nested level
// unwinds in turn until the application's own loop returns the code to main(), which destroys
// every form while the application object still exists.
#include <stdexcept>

namespace gvb {

// Thrown where the program ends, so the current path stops there (tests' hook throws it too).
struct ProgramEnded : std::runtime_error {
    int code;
    explicit ProgramEnded(int c) : std::runtime_error("program ended"), code(c) {}
};

namespace ui {

// Marks the run as ending with the code, asks every event loop to return, closes the windows and
// throws ProgramEnded.
[[noreturn]] void endRun(int code);
bool runEnding();
int runEndCode();   // the code endRun was given
// Deletes every form: the registry's instances, then any window-level form still left. main()
// calls it once the application's loop has returned, before the application object goes.
void destroyForms();

}  // namespace ui
}  // namespace gvb
