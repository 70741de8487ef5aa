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

} // namespace
