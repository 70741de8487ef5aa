/*
 * Writes values as SQL Server literals and puts them in place of the :NAME marks of a statement.
 * withParamLiterals walks the statement once, copying quoted parts and comments as they stand, and
 * has sqlValueLiteral choose the written form by the value's type. Text is read twice: scanLiteral
 * counts its quotes and looks for non-ASCII characters, then the buffer is sized from that count
 * and filled through a bare pointer. Scan and writing must therefore agree on every character.
 */
#include "db/platform/SqlLiteral.h"

#include "db/platform/DbError.h"
#include "db/platform/FloatText.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// A digit may also start a name, so :1 counts as a parameter.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past the quoted part that starts at i with the given closing character; a doubled
// closing character stays inside.
qsizetype skipQuoted(const QString &sql, qsizetype i, QChar close) {
    // In 'a''b' from 0, the quote at 2 is followed by another, so both are passed over; the one at
    // 5 closes and 6 is returned. An unclosed part runs to the end of the text.
    const qsizetype n = sql.size();
    for (++i; i < n; ++i) {
        if (sql[i] != close)
            continue;
        if (i + 1 < n && sql[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return n;
}

// Index just past the first occurrence of mark from i, or the end of the text.
qsizetype skipPast(const QString &sql, qsizetype i, const QString &mark) {
    const qsizetype at = sql.indexOf(mark, i);
    return at < 0 ? sql.size() : at + mark.size();
}

struct LiteralScan {
    bool ascii;
    qsizetype quotes;
};

LiteralScan scanLiteral(QStringView text) {
    // Every value of every statement passes here: one scan, without branches so that the
    // compiler can take many characters at a step.
    char16_t bits = 0;
    qsizetype quotes = 0;
    for (QChar c : text) {
        bits |= c.unicode();
        quotes += c == QLatin1Char('\'') ? 1 : 0;
    }
    // The OR of all units stays below 0x80 only if each unit does.
    return {bits < 0x80, quotes};
}

// Writes 'text' at p, every quote inside doubled (the scan counted them); returns the end.
QChar *quoteAt(QChar *p, QStringView text, qsizetype quotes) {
    *p++ = QLatin1Char('\'');
    if (quotes == 0) {
        p = std::copy(text.begin(), text.end(), p);
    } else {
        for (QChar c : text) {
            *p++ = c;
            if (c == QLatin1Char('\''))
                *p++ = c;
        }
    }
    *p++ = QLatin1Char('\'');
    return p;
}

void writeLiteral(QString &out, QStringView text, LiteralScan scan) {
    const qsizetype start = out.size();
    // Must be the exact length, as quoteAt checks no bounds: O'Brien takes 7 + 1 + 2 = 10
    // characters, one more with the N prefix. Growing out may move its storage, so text must not
    // be a view into out.
    out.resize(start + (scan.ascii ? 0 : 1) + text.size() + scan.quotes + 2);
    QChar *p = out.data() + start;
    if (!scan.ascii)
        *p++ = QLatin1Char('N');
    quoteAt(p, text, scan.quotes);
}

} // namespace

void appendTextLiteral(QString &out, QStringView text) {
    writeLiteral(out, text, scanLiteral(text));
}

bool appendAsciiTextLiteral(QString &out, QStringView text) {
    const LiteralScan scan = scanLiteral(text);
    if (!scan.ascii)
        return false;
    writeLiteral(out, text, scan);
    return true;
}

bool appendAsciiTextLiterals(QString &out, std::span<const QString> texts, QChar separator) {
    // A row's values are mostly short: one resize for all of them, instead of one per value and
    // one per separator.
    QVarLengthArray<qsizetype, 32> quotes;
    qsizetype size = 0;
    for (const QString &text : texts) {
        const LiteralScan scan = scanLiteral(text);
        if (!scan.ascii)
            return false;
        quotes.append(scan.quotes);
        // Two quotes and the separator make the 3. With a comma, a and b'c take 4 + 7 = 11
        // characters, the last separator included. Nothing is written until every text has passed
        // the scan.
        size += text.size() + scan.quotes + 3;
    }
    const qsizetype start = out.size();
    out.resize(start + size);
    QChar *p = out.data() + start;
    for (size_t i = 0; i < texts.size(); ++i) {
        p = quoteAt(p, texts[i], quotes[static_cast<qsizetype>(i)]);
        *p++ = separator;
    }
    return true;
}

QString sqlTextLiteral(const QString &text) {
    QString out;
    appendTextLiteral(out, text);
    return out;
}

QString sqlValueLiteral(const QVariant &value) {
    // Comes before the switch, where a variant without a value would end in the throw.
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::QString:
        return sqlTextLiteral(value.toString());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    // Kept apart from the signed types, so that values above the signed 64-bit maximum don't turn
    // negative.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sfg_FloatToStr(value.toDouble());
    default:
        throw DbError(QStringLiteral("A value of type %1 cannot be written into a statement")
                          .arg(QString::fromLatin1(value.typeName())));
    }
}

// Values go into out and are never scanned again, so a text value holding :NAME stays as it is.
// Parameters the statement doesn't mention are ignored.
QString withParamLiterals(const QString &sql, const QueryParams &params) {
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        if (c == QLatin1Char('\''))
            end = skipQuoted(sql, i, QLatin1Char('\''));
        else if (c == QLatin1Char('"'))
            end = skipQuoted(sql, i, QLatin1Char('"'));
        else if (c == QLatin1Char('['))
            end = skipQuoted(sql, i, QLatin1Char(']'));
        else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-'))
            end = skipPast(sql, i, QStringLiteral("\n"));
        else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*'))
            end = skipPast(sql, i + 2, QStringLiteral("*/"));
        else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql[i + 1])) {
            end = i + 1;
            // Takes the longest run, so :ID2 is never read as :ID followed by 2.
            while (end < n && isNameChar(sql[end]))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            const auto param = std::find_if(params.begin(), params.end(), [&](const auto &p) {
                return p.first.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (param == params.end())
                throw DbError(QStringLiteral("No value given for the parameter :%1 of the statement: %2")
                                  .arg(name, sql.trimmed()));
            out += sqlValueLiteral(param->second);
            i = end;
            continue;
        }
        out += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}
