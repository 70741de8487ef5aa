#pragma once

#include <QString>

struct sqlite3;

// Creates a database file from a T-SQL schema file (CREATE TABLE and CREATE [UNIQUE] INDEX
// statements separated by GO lines). Every declared type is recorded in wire_columns and every
// key in wire_keys, so the endpoint applies SQL Server's widths, conversions and key errors.
// Text columns compare through the TSQL_CI collation (registerCollation). Throws
// std::runtime_error naming what it could not read.
namespace wire {

void createDatabaseFile(const QString &path, const QString &schemaFile);

// SQL Server's default collation on the handle: case-insensitive, trailing blanks ignored.
void registerCollation(sqlite3 *db);

} // namespace wire
