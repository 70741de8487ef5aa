/*
 * Works on UTF-16 units, looking at the neighbouring unit to tell a whole pair from half of one.
 */
#include "base/TextCut.h"

QString sfg_CutText(const QString &xText, qsizetype xMax) {
    if (xMax <= 0)
        return QString();
    if (xText.size() <= xMax)
        return xText;
    qsizetype end = xMax;
    // Index end exists because the text is longer than xMax here. With xMax 1, a text starting
    // with a pair gives empty text.
    if (xText.at(end - 1).isHighSurrogate() && xText.at(end).isLowSurrogate())
        --end;
    return xText.left(end);
}

QString sfg_WholeCharacters(const QString &xText) {
    QString out = xText;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < n && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}
