/*
 * Turns strings into SQL literals, trying the ASCII form first and taking the general path, which
 * mends split surrogate pairs, only when that is refused.
 */
#include "db/SqlValues.h"

#include "base/TextCut.h"
#include "db/platform/SqlLiteral.h"

QString QuotedStr(const QString &value) {
    QString out;
    appendQuotedStr(out, value);
    return out;
}

void appendQuotedStr(QString &out, const QString &value) {
    // Only text beyond ASCII can hold half a surrogate pair.
    if (!appendAsciiTextLiteral(out, value))
        appendTextLiteral(out, sfg_WholeCharacters(value));
}

void appendQuotedStrs(QString &out, std::span<const QString> values, QChar separator) {
    // The loop below appends every value from the start, so it counts on a refusal having added
    // nothing to out.
    if (appendAsciiTextLiterals(out, values, separator))
        return;
    for (const QString &value : values) {
        appendQuotedStr(out, value);
        out += separator;
    }
}

// An empty list gives empty text, leaving nothing to stand between the brackets of an IN.
QString QuotedStrArray(const QStringList &xValues) {
    QStringList quoted;
    quoted.reserve(xValues.size());
    for (const QString &v : xValues)
        quoted << QuotedStr(v);
    return quoted.join(QStringLiteral(", "));
}
