#include "base/MachineClock.h"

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

TEST(MachineClockTest, TimeOfDayIsQtsLocalTime) {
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

TEST(MachineClockTest, NowIsQtsLocalDateTime) {
    const ZoneGuard guard("XST-5:45");
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime read = machineNow();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.offsetFromUtc(), 5 * 3600 + 45 * 60);
    // The same instant as Qt's, and the same wall-clock fields as Qt's local time.
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
    const QDateTime wallBefore(before.date(), before.time());
    const QDateTime wallRead(read.date(), read.time());
    const QDateTime wallAfter(after.date(), after.time());
    EXPECT_GE(wallRead, wallBefore);
    EXPECT_LE(wallRead, wallAfter);
}

} // namespace
