#pragma once

#include "db/platform/FloatText.h"

#include <QString>
#include <QStringList>

#include <span>

// The one way values are written into statement text.

// 'text' with every inner quote doubled: O'Neil -> 'O''Neil'; N'text' when the text holds any
// non-ASCII character (Zoë -> N'Zoë'), so SQL Server keeps it whatever the database's code page.
// Half a surrogate pair becomes U+FFFD, so that no statement carries one.
QString QuotedStr(const QString &value);
// The same literal, appended to out.
void appendQuotedStr(QString &out, const QString &value);
// The literal of each value, each followed by separator, appended to out.
void appendQuotedStrs(QString &out, std::span<const QString> values, QChar separator);

// Each value quoted, joined by ", ": the literal list that follows IN / NOT IN.
QString QuotedStrArray(const QStringList &xValues);
