#include "db/platform/FloatText.h"

QString sfg_FloatToStr(double value) {
    if (value == 0.0)
        return QStringLiteral("0");
    // The shortest form rounded to 15 significant digits; an exponent is then spelled out.
    const QString general = QString::number(value, 'g', 15);
    const qsizetype e = general.indexOf(QLatin1Char('e'));
    if (e < 0)
        return general;
    QString mantissa = general.left(e);
    const int exponent = general.mid(e + 1).toInt();
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative)
        mantissa.remove(0, 1);
    const qsizetype dot = mantissa.indexOf(QLatin1Char('.'));
    const qsizetype whole = dot < 0 ? mantissa.size() : dot;
    const QString digits = QString(mantissa).remove(QLatin1Char('.'));
    // Position of the decimal point counted from the first digit.
    const qsizetype point = whole + exponent;
    QString text;
    if (point <= 0)
        text = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    else if (point >= digits.size())
        text = digits + QString(point - digits.size(), QLatin1Char('0'));
    else
        text = digits.left(point) + QLatin1Char('.') + digits.mid(point);
    return negative ? QLatin1Char('-') + text : text;
}
