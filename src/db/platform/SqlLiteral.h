#pragma once

#include "db/platform/Backend.h"

#include <QString>
#include <QVariant>

#include <span>

// Values written into SQL Server statement text.

// 'text' with every inner quote doubled; N'text' when the text holds any non-ASCII character, so
// that SQL Server keeps every character whatever the database's code page.
QString sqlTextLiteral(const QString &text);
// The same literal, appended to out.
void appendTextLiteral(QString &out, QStringView text);
// The same for a text of ASCII characters only; false, and out left as it was, for any other.
bool appendAsciiTextLiteral(QString &out, QStringView text);
// The literals of texts of ASCII characters only, each followed by separator; false, and out
// left as it was, when any text holds another character.
bool appendAsciiTextLiterals(QString &out, std::span<const QString> texts, QChar separator);

// The literal of a parameter value: text as above, whole numbers in decimal, decimals in plain
// fixed-point, NULL for a null value. Throws DbError for any other type.
QString sqlValueLiteral(const QVariant &value);

// The statement with each :NAME outside literals, quoted names and comments replaced by the
// literal of the parameter of that name (letter case ignored). Throws DbError for a :NAME that
// has no parameter.
QString withParamLiterals(const QString &sql, const QueryParams &params);
