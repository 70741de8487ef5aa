#include "db/SqlValues.h"

#include <QTime>

QString QuotedStr(const QString &value) {
    QString out = value;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString QuotedStrArray(const QStringList &xValues) {
    QStringList quoted;
    quoted.reserve(xValues.size());
    for (const QString &v : xValues)
        quoted << QuotedStr(v);
    return quoted.join(QStringLiteral(", "));
}

QString sfg_FloatToStr(double value) {
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    // Qt writes "1e+20"; the general form writes the exponent without "+" and leading zeros.
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        exponent.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    return text;
}

QString sfg_DateToStr(const QDate &date) {
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString sfg_TimeToStr(const QTime &time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}
