#pragma once

#include <QMap>
#include <QString>

// "Key=Value;" connection texts. A value holding ";", "=", quotes, braces or outer blanks is
// written in double quotes (inner double quotes doubled) so that it reads back intact.
QString connectionTextValue(const QString &value);

// Keys are returned upper-cased; values unquoted.
QMap<QString, QString> parseConnectionText(const QString &text);

// The ODBC form of a value: {value} with "}" doubled, so any password survives.
QString odbcBraced(const QString &value);
