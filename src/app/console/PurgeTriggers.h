#pragma once

#include "app/CommandLine.h"

// --purge DAYS: for each service row the command line selects, deletes from its store and
// head-office databases the row's triggers processed ("9", "5") more than DAYS days before the
// common server's date, as the service does at the end of a visit (sicssVIP_PurgeTriggers), and
// prints one line per database on stdout: "Service 01/001 store : 12 purged". Pending and failed
// triggers are never touched. The activity log goes to stderr and options.logFile.
// Returns the exit status: 0 done, 1 start-up failed, 2 a database could not be reached or a purge
// stopped (the rows of the transactions that committed are gone; the next purge takes the rest).
int runPurgeTriggers(const CommandLine &options);
