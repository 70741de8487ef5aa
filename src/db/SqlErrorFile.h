#pragma once

#include <QString>

// Replaces the error text file (relative to the program folder, "/" as separator) with the text
// of the batch that failed. Throws DbError when the file cannot be written.
void sfg_SaveSQLErrorFile(const QString &relativePath, const QString &text);
