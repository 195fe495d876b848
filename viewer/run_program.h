// Starts an external program without a command interpreter, so that no
// character of its name or argument is ever taken as shell syntax.
#ifndef TREKGEN_VIEWER_RUN_PROGRAM_H
#define TREKGEN_VIEWER_RUN_PROGRAM_H

#include <string>

namespace viewer_platform {

// Runs the program (looked up on the PATH when its name has no '/') with one
// argument and waits for it to end. False when it could not be started.
bool run_and_wait(const std::string& program, const std::string& argument);

// Creates a new empty file of its own in the temporary folder, with the
// suffix, and gives its name; the empty text when none could be made.
std::string private_temporary_file(const std::string& suffix);

}  // namespace viewer_platform

#endif
