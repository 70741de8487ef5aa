#pragma once

#include "app/CommandLine.h"

// Runs the service without a window: start-up, a list of the services found, then the loop
// (which starts by itself) for options.passes passes or until SIGINT/SIGTERM. Log lines go to
// stdout and options.logFile; a failure's reason goes to stderr.
// Returns the exit status: 0 normal end, 1 start-up failed, 2 an error ended the loop.
// gIniFile and gHomeDir are expected to be set from the options already.
int runHeadless(const CommandLine &options);
