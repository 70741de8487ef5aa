#pragma once

#include "app/CommandLine.h"

#include <QtGlobal>

// The name under which the window module exports its entry point; its type is WindowRunEntry.
#define KORVANE_WINDOW_ENTRY "korvane_runWindow"

// Runs the operator's window: start-up when it is first shown, then the operator's buttons until
// it closes. Creates the QApplication from argc/argv. Why start-up failed goes to stderr too.
// SIGINT/SIGTERM close the window as Close does, after a Stop when the loop runs. With
// options.screenshotFile the run ends by itself (see ScreenshotRun).
// Returns the exit status: 1 when the log file cannot be opened or start-up did not load the
// services, 2 when a box ended a screenshot run, else the window's.
// gIniFile and gHomeDir are expected to be set from the options already.
extern "C" Q_DECL_EXPORT int korvane_runWindow(const CommandLine &options, int &argc, char **argv);
using WindowRunEntry = int (*)(const CommandLine &, int &, char **);
