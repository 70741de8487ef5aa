#include "base/ClockText.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The texts are written by hand for speed; Qt's own formatting is what they must equal.
TEST(ClockTextTest, TextsEqualQtsFormatting) {
    const QDate dates[] = {QDate(2024, 3, 1), QDate(1999, 12, 31), QDate(2000, 2, 29),
                           QDate(999, 1, 2),  QDate(12345, 6, 7),  QDate()};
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
    for (const char *text :
         {"2024/03/01", "2000/02/29", "2001/02/29", "2024/13/01", "2024/00/10", "2024/1/01", "24/03/01",
          "2024-03-01", "2024/03/01 ", "abcd/ef/gh", "0999/01/02", ""}) {
        const QString t = QString::fromLatin1(text);
        EXPECT_EQ(parseDateText(t), QDate::fromString(t, QStringLiteral("yyyy/MM/dd"))) << text;
    }
}

// Sets the process's time zone for a test's length.
class ZoneGuard {
public:
    explicit ZoneGuard(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_zone(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard() {
        if (m_had)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneGuard(const ZoneGuard &) = delete;
    ZoneGuard &operator=(const ZoneGuard &) = delete;

private:
    bool m_had;
    QByteArray m_zone;
};

TEST(ClockTextTest, MachineTimeOfDayIsQtsLocalTime) {
    // A zone 5:45 east of UTC, so that a reading in UTC cannot pass; the machine's zone comes
    // back however the test ends.
    const ZoneGuard guard("XST-5:45");
    // Read between two of Qt's readings: the seconds since midnight lie between theirs, unless
    // midnight fell in between.
    const QTime before = QTime::currentTime();
    const QTime read = machineTimeOfDay();
    const QTime after = QTime::currentTime();
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.msec(), 0);
    if (after >= before) {
        EXPECT_GE(read, before.addMSecs(-before.msec()));
        EXPECT_LE(read, after);
    }
}

} // namespace
