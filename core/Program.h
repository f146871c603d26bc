#pragma once
// Ending the program and starting the updater, as every part of the console does it.
#include <QString>

#include <functional>
#include <stdexcept>

namespace gvb {

// Ends the program: closes the database connection and every form, and exits with the given code.
// Tests install a hook instead (it must not return normally; it usually throws ProgramEnded).
[[noreturn]] void EndProgram(int code = 0);

// Thrown by the test hook so a test sees where the program would have ended.
struct ProgramEnded : std::runtime_error {
    int code;
    explicit ProgramEnded(int c) : std::runtime_error("program ended"), code(c) {}
};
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
