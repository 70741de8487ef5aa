#include "db/platform/FloatText.h"

#include <algorithm>
#include <cmath>

namespace {

// The text of a value that is exactly the double nearest to n / 10^k for a whole n of at most
// 15 digits and k of at most 6: money, rates and quantities. Such a decimal comes back unchanged
// from 15 significant digits, so it is the text itself, written backwards from end (at most 17
// characters) and its start returned; null for any other value.
char *shortDecimal(double value, char *end) {
    constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    for (int k = 0; k < 7; ++k) {
        const double scaled = std::nearbyint(value * kPowers[k]);
        if (!(std::fabs(scaled) < 1e15))
            return nullptr;
        if (scaled / kPowers[k] != value)
            continue;
        // Written backwards into a buffer, as rows write many of them: the fraction's k digits
        // less their trailing zeros, the point when any is left, the whole digits, the sign.
        auto n = static_cast<quint64>(std::fabs(scaled));
        char *p = end;
        bool fraction = false;
        for (int i = 0; i < k; ++i, n /= 10) {
            const char digit = static_cast<char>('0' + n % 10);
            if (fraction || digit != '0') {
                *--p = digit;
                fraction = true;
            }
        }
        if (fraction)
            *--p = '.';
        do {
            *--p = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        if (scaled < 0)
            *--p = '-';
        return p;
    }
    return nullptr;
}

// The text of any other value: the shortest form rounded to 15 significant digits, an exponent
// spelled out.
QString generalDecimal(double value) {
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

} // namespace

QString sfg_FloatToStr(double value) {
    char buffer[24];
    char *const end = buffer + sizeof buffer;
    if (const char *text = shortDecimal(value, end))
        return QString::fromLatin1(text, end - text);
    return generalDecimal(value);
}

bool sfg_DecimalText(QStringView text, QString &out) {
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    QStringView whole = point < 0 ? text : text.left(point);
    QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    const auto allDigits = [](QStringView digits) {
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (!allDigits(whole) || !allDigits(fraction))
        return false;
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    QString result = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    if (negative && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    out = result;
    return true;
}
