#include "db/SqlValues.h"

#include "db/platform/SqlLiteral.h"

QString QuotedStr(const QString &value) {
    return sqlTextLiteral(value);
}

// For A and O'Neil the result is 'A', 'O''Neil'; an empty list gives an empty string.
QString QuotedStrArray(const QStringList &xValues) {
    QStringList quoted;
    quoted.reserve(xValues.size());
    for (const QString &v : xValues)
        quoted << QuotedStr(v);
    return quoted.join(QStringLiteral(", "));
}
