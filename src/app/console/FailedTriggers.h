#pragma once

#include "app/CommandLine.h"

// --failed: lists, for each service row the command line selects, the triggers of both queues
// that ended "2" (RecID, type, key, ReturnMsg, age). It writes nothing.
// --retry ID... / --retry-all: puts the named (or every) failed trigger of the selected rows back
// to "0", its ReturnMsg kept in the log; a trigger that is not "2" is never touched.
// An ID is "head-office:RecID" or "store:RecID" as --failed prints it, or a bare RecID when only
// one failed trigger of the selected rows has it.
// stdout holds the listing of --failed alone; the activity log (start-up, the retries) goes to
// stderr and options.logFile.
// Returns the exit status: 0 done, 1 start-up failed, 2 an ID was not found or a write failed.
int runFailedTriggers(const CommandLine &options);
