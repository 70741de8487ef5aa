#pragma once

#include <QString>
#include <QStringView>

// Text written into SQL Server statement text.

// 'text' with every inner quote doubled; N'text' when the text holds any non-ASCII character, so
// that SQL Server keeps every character whatever the database's code page. Half a surrogate pair
// becomes U+FFFD.
QString sqlTextLiteral(QStringView text);
// The same literal, appended to out.
void appendTextLiteral(QString &out, QStringView text);
// The number of characters of the literal.
qsizetype textLiteralSize(QStringView text);
// Writes the literal at out, which has room for textLiteralSize(text) characters; returns its end.
QChar *writeTextLiteral(QChar *out, QStringView text);
