#include "db/platform/SqlLiteral.h"

#include <algorithm>

namespace {

struct LiteralScan {
    bool ascii;
    qsizetype quotes;
};

LiteralScan scanLiteral(QStringView text) {
    // Every value SQL Server is sent passes here: one scan, without branches so that the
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

bool pairedAt(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i > 0 && text[i - 1].isHighSurrogate();
    return true;
}

qsizetype literalSize(QStringView text, LiteralScan scan) {
    return (scan.ascii ? 0 : 1) + text.size() + scan.quotes + 2;
}

QChar *writeLiteral(QChar *p, QStringView text, LiteralScan scan) {
    if (!scan.ascii)
        *p++ = QLatin1Char('N');
    *p++ = QLatin1Char('\'');
    if (scan.quotes == 0 && scan.ascii) {
        p = std::copy(text.begin(), text.end(), p);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            *p++ = scan.ascii || pairedAt(text, i) ? c : QChar(QChar::ReplacementCharacter);
            if (c == QLatin1Char('\''))
                *p++ = c;
        }
    }
    *p++ = QLatin1Char('\'');
    return p;
}

} // namespace

void appendTextLiteral(QString &out, QStringView text) {
    const LiteralScan scan = scanLiteral(text);
    const qsizetype start = out.size();
    out.resize(start + literalSize(text, scan));
    writeLiteral(out.data() + start, text, scan);
}

qsizetype textLiteralSize(QStringView text) {
    return literalSize(text, scanLiteral(text));
}

QChar *writeTextLiteral(QChar *out, QStringView text) {
    return writeLiteral(out, text, scanLiteral(text));
}

QString sqlTextLiteral(QStringView text) {
    QString out;
    appendTextLiteral(out, text);
    return out;
}
