#pragma once

#include "app/CommandLine.h"

#include <QString>

#include <cstdio>
#include <functional>

class Query;
class TfrmMAIN000;

// One line of an operator command's output on stream.
void printLine(std::FILE *stream, const QString &text);

// The frame of an operator command (--failed, --retry, --purge): the activity log goes to stderr
// and options.logFile, so that stdout holds only what the command prints; the common database is
// opened and the service rows the command line selects are read, then body runs with the form and
// that list and returns the exit status. Returns 1 when the log file cannot be opened or start-up
// fails (the reason on stderr), 2 when a database or conversion error escapes body (its message
// on stderr). Every connection is closed at the end.
int runOperatorCommand(const CommandLine &options,
                       const std::function<int(TfrmMAIN000 &form, Query &services)> &body);
