#pragma once

#include <QString>

struct sqlite3;

// Copies the rows of every table of an embedded database file into the same-named table of an
// endpoint database, by column name (columns only one side has are left out), so that an estate
// made for the embedded engine can be served over the wire. Tables of the endpoint's own
// bookkeeping and tables the file lacks are skipped. Throws std::runtime_error with SQLite's text.
namespace wire {

void loadRows(sqlite3 *target, const QString &sourceFile);

} // namespace wire
