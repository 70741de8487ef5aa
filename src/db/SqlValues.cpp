#include "db/SqlValues.h"

#include "base/TextCut.h"

#include <QTime>

QString QuotedStr(const QString &value) {
    QString out = sfg_WholeCharacters(value);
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

QString sfg_DateToStr(const QDate &date) {
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString sfg_TimeToStr(const QTime &time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}
