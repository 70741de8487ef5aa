#pragma once

#include <QByteArrayView>

class QSqlDatabase;
struct sqlite3;

// The embedded engine's text comparison, as SQL Server's default collation compares: letters of
// every alphabet fold case, accents count, trailing blanks are ignored (in "=" and in unique keys).
// Schema files name it "COLLATE TSQL_CI".

// Negative, zero or positive as a sorts before, equal to or after b (UTF-8 texts).
int compareText(QByteArrayView a, QByteArrayView b);

// Registers the collation on an open database handle. Returns false when SQLite refuses it.
bool registerTextCollation(sqlite3 *db);
// The same on an open QSQLITE connection. Returns false for any other driver.
bool registerTextCollation(const QSqlDatabase &db);
