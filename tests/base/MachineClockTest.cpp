#include "base/MachineClock.h"

#include "base/ClockText.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <ctime>

namespace {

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

TEST(MachineClockTest, ReadingsAreQtsLocalTime) {
    // A zone 5:45 east of UTC, so that a reading in UTC cannot pass; the machine's zone comes
    // back however the test ends.
    const ZoneGuard guard("XST-5:45");
    // Read between two of Qt's readings.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = machineNow();
    const QTime timeOfDay = machineTimeOfDay();
    const QDateTime after = QDateTime::currentDateTime();

    // The same instant as Qt's, and the same wall-clock fields as Qt's local time.
    ASSERT_TRUE(now.isValid());
    EXPECT_EQ(now.offsetFromUtc(), 5 * 3600 + 45 * 60);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    const QDateTime wallBefore(before.date(), before.time());
    const QDateTime wallNow(now.date(), now.time());
    const QDateTime wallAfter(after.date(), after.time());
    EXPECT_GE(wallNow, wallBefore);
    EXPECT_LE(wallNow, wallAfter);

    // The time of day, to the second: the seconds since midnight lie between Qt's, unless
    // midnight fell in between.
    ASSERT_TRUE(timeOfDay.isValid());
    EXPECT_EQ(timeOfDay.msec(), 0);
    if (after.time() >= before.time()) {
        EXPECT_GE(timeOfDay, before.time().addMSecs(-before.time().msec()));
        EXPECT_LE(timeOfDay, after.time());
    }
}

TEST(MachineClockTest, LogStampIsTheSecondsStamp) {
    // Stamps read within one second are one text; each is the stamp of a Qt reading taken
    // around it, whichever second it fell in.
    for (int i = 0; i < 3; ++i) {
        const QString before = logStampText(QDateTime::currentDateTime());
        const QString stamp = machineLogStamp();
        const QString again = machineLogStamp();
        const QString after = logStampText(QDateTime::currentDateTime());
        EXPECT_TRUE(stamp == before || stamp == after) << stamp.toStdString();
        EXPECT_TRUE(again == stamp || again == after) << again.toStdString();
        if (before == after) {
            EXPECT_EQ(stamp.constData(), again.constData());
        }
    }
}

} // namespace
