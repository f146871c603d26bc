#pragma once
// Ending the program and starting the updater, as every part of the console does it.
#include "platform/ProgramEnd.h"

#include <QString>

#include <functional>

namespace gvb {

// Ends the program: ends the server's session, closes the database connection and every form, and
// has the application's loop return the code to main() (gvb::ui::endRun); the path that called it
// stops with ProgramEnded. Tests install a hook instead (it must not return normally; it usually
// throws ProgramEnded, which a test catches to see where the program would have ended).
[[noreturn]] void EndProgram(int code = 0);
using EndProgramHook = std::function<void(int code)>;
void setEndProgramHook(EndProgramHook hook);   // empty: the real exit

// The updater's file: the application title followed by "_actual.exe", in the working directory.
QString UpdaterPath();
// Starts the updater as a detached process when its file exists and is executable; false when it
// is missing or cannot be started. The caller ends the program either way.
bool LaunchUpdater();
using LaunchHook = std::function<bool(const QString& path)>;
void setLaunchHook(LaunchHook hook);          // tests: record instead of starting a process
// "ACTUALIZAR": starts the updater and ends the program; when the updater is not there (or does not
// start) nothing is lost: the console says so and stays open (false).
bool UpdateAndEnd();

}  // namespace gvb
