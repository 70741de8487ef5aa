/*
 * Runs the hand-written date and time functions and Qt's own on the same inputs and compares the
 * two results, so Qt is the reference and no expected text is spelled out.
 */
#include "base/ClockText.h"

#include <gtest/gtest.h>

namespace {

// The texts are written by hand for speed; Qt's own formatting is what they must equal.
TEST(ClockTextTest, TextsEqualQtsFormatting) {
    // Covers a leap day, a year that needs a leading zero, a year of five digits and an invalid
    // date.
    const QDate dates[] = {QDate(2024, 3, 1), QDate(1999, 12, 31), QDate(2000, 2, 29),
                           QDate(999, 1, 2),  QDate(12345, 6, 7),  QDate()};
    // 23:59:59.999 must lose its milliseconds and not round up to midnight.
    const QTime times[] = {QTime(0, 0, 0), QTime(7, 8, 9), QTime(23, 59, 59, 999), QTime()};
    for (const QDate date : dates) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(dateText(date), date.toString(QStringLiteral("yyyy/MM/dd")));
        for (const QTime time : times) {
            const QDateTime at(date, time);
            EXPECT_EQ(dateTimeText(at), at.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
            EXPECT_EQ(logStampText(at), at.toString(QStringLiteral("MM/dd-HH:mm:ss")));
        }
    }
    for (const QTime time : times)
        EXPECT_EQ(timeText(time), time.toString(QStringLiteral("HH:mm:ss")));
}

TEST(ClockTextTest, DatesReadAsQtReadsThem) {
    // Besides good dates come 29 February of a common year, month 13, day 0, missing digits, other
    // separators and a trailing space.
    for (const char *text :
         {"2024/03/01", "2000/02/29", "2001/02/29", "2024/13/01", "2024/00/10", "2024/1/01", "24/03/01",
          "2024-03-01", "2024/03/01 ", "abcd/ef/gh", "0999/01/02", ""}) {
        const QString t = QString::fromLatin1(text);
        EXPECT_EQ(parseDateText(t), QDate::fromString(t, QStringLiteral("yyyy/MM/dd"))) << text;
    }
}

} // namespace
