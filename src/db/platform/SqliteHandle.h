#pragma once

class QSqlDatabase;
struct sqlite3;

// The engine handle under an open QSQLITE connection; null for any other driver or a closed one.
// It lives as long as the connection stays open.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
