#pragma once

#include "db/platform/FloatText.h"

#include <QString>
#include <QStringList>

// The one way values are written into statement text written by hand. Statements the jobs build
// carry their values instead (db/platform/SqlStatement.h), written the same way for SQL Server.

// 'text' with every inner quote doubled: O'Neil -> 'O''Neil'; N'text' when the text holds any
// non-ASCII character (Zoë -> N'Zoë'), so SQL Server keeps it whatever the database's code page.
// Half a surrogate pair becomes U+FFFD, so that no statement carries one.
QString QuotedStr(const QString &value);

// Each value quoted, joined by ", ": the literal list that follows IN / NOT IN.
QString QuotedStrArray(const QStringList &xValues);
