#pragma once

#include "app/CommandLine.h"

// Runs the operator's window from the window module, which holds the window and Qt Widgets so
// that the headless service never loads them. The module is looked for next to the executable,
// then in ../lib/korvane from it (where the package installs it).
// Returns the window's exit status; when the module cannot be loaded, says why on stderr and
// returns 1.
int runWindowModule(const CommandLine &options, int &argc, char **argv);
