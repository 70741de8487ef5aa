/*
 * Writes and reads fixed-width date and time texts digit by digit. The writers share appendDate
 * and appendTime, which build on appendDigits; parseDateText reads through digitsAt. Dates outside
 * the plain four-digit-year form, and texts of another shape, are handed to Qt's own formatter or
 * parser.
 */
#include "base/ClockText.h"

namespace {

// Fills from the right, so value 7 with width 2 gives "07". The width must not exceed 4, the size
// of the array, and the value must not be negative.
void appendDigits(QString &out, int value, int width) {
    QChar digits[4];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

// Appends "yyyy/MM/dd" of a valid date; false, with nothing appended, for a year that "yyyy"
// does not write as four plain digits (Qt writes those itself).
bool appendDate(QString &out, QDate date) {
    // One calendar conversion for all three parts: each of year(), month() and day() makes its own.
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1000 || year > 9999)
        return false;
    appendDigits(out, year, 4);
    out.append(u'/');
    appendDigits(out, month, 2);
    out.append(u'/');
    appendDigits(out, day, 2);
    return true;
}

void appendTime(QString &out, QTime time) {
    appendDigits(out, time.hour(), 2);
    out.append(u':');
    appendDigits(out, time.minute(), 2);
    out.append(u':');
    appendDigits(out, time.second(), 2);
}

// Gives -1 at the first character outside 0 to 9, so signs and blanks are refused too. The caller
// must have checked that the range lies inside the text.
int digitsAt(const QString &text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QString dateText(QDate date) {
    QString out;
    out.reserve(10);
    if (!date.isValid() || !appendDate(out, date))
        return date.toString(QStringLiteral("yyyy/MM/dd"));
    return out;
}

// An invalid QTime reports -1 for its parts, which appendDigits cannot write, hence the early
// return.
QString timeText(QTime time) {
    if (!time.isValid())
        return QString();
    QString out;
    out.reserve(8);
    appendTime(out, time);
    return out;
}

QString dateTimeText(const QDateTime &at) {
    QString out;
    out.reserve(19);
    if (!at.isValid() || !appendDate(out, at.date()))
        return at.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    out.append(u' ');
    appendTime(out, at.time());
    return out;
}

// The stamp holds no year, so the four-digit limit of appendDate does not apply here.
QString logStampText(const QDateTime &at) {
    if (!at.isValid())
        return QString();
    QString out;
    out.reserve(14);
    int year = 0;
    int month = 0;
    int day = 0;
    at.date().getDate(&year, &month, &day);
    appendDigits(out, month, 2);
    out.append(u'/');
    appendDigits(out, day, 2);
    out.append(u'-');
    appendTime(out, at.time());
    return out;
}

QDate parseDateText(const QString &text) {
    // For "2024/03/09" the parts start at 0, 5 and 8 and give 2024, 3 and 9. A month of 13 passes
    // the digit check, but QDate then makes an invalid date of it.
    if (text.size() == 10 && text[4] == u'/' && text[7] == u'/') {
        const int year = digitsAt(text, 0, 4);
        const int month = digitsAt(text, 5, 2);
        const int day = digitsAt(text, 8, 2);
        if (year >= 1000 && month >= 0 && day >= 0)
            return QDate(year, month, day);
    }
    return QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
}
