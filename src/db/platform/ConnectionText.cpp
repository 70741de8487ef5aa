/*
 * Writes and reads connection text made of key=value pairs parted by semicolons.
 * connectionTextValue quotes a value and parseConnectionText undoes it, so both must keep to the
 * same rule: double quotes outside, inner ones doubled. odbcBraced follows the separate brace
 * quoting of ODBC.
 */
#include "db/platform/ConnectionText.h"

QString connectionTextValue(const QString &value) {
    static const QString special = QStringLiteral(";=\"'{}");
    bool needsQuotes = value != value.trimmed();
    for (QChar c : value)
        needsQuotes = needsQuotes || special.contains(c);
    if (!needsQuotes)
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QMap<QString, QString> parseConnectionText(const QString &text) {
    QMap<QString, QString> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        // A last piece without an equals sign is dropped.
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toUpper();
        i = eq + 1;
        QString value;
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    // Two quotes in a row stand for one and reading goes on; a single one ends the
                    // value. "a;""b" therefore reads as a;"b, its semicolon kept.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Anything between the closing quote and the next semicolon is skipped.
            const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
            const qsizetype end = semi < 0 ? n : semi;
            value = text.mid(i, end - i);
            i = end + 1;
        }
        // Keys were upper-cased above, so Server and SERVER are one key, and the later value
        // replaces the earlier.
        if (!key.isEmpty())
            out.insert(key, value);
    }
    return out;
}

// Only the closing brace needs doubling, as it alone could end the value early: a}b becomes
// {a}}b}.
QString odbcBraced(const QString &value) {
    QString inner = value;
    inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}
