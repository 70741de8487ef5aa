#include "base/MachineClock.h"

#include "base/ClockText.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <utility>

namespace {

timespec clockNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// What a reading's local time depends on: its second and the zone last read (tzset sets
// timezone).
struct SecondKey {
    time_t second = -1;
    long zone = 0;
    bool operator==(const SecondKey &) const = default;
};

SecondKey secondOf(const timespec &now) {
    return {now.tv_sec, timezone};
}

// The local time of a clock reading; false when the C library cannot break it down. Readings
// come by the thousand a second (a fan-out's triggers, a pass's log lines): each second is
// broken down once.
bool localTime(const timespec &now, tm &local) {
    static std::atomic<time_t> zoneReadAt{0};
    const time_t readAt = zoneReadAt.load(std::memory_order_relaxed);
    if (now.tv_sec - readAt >= 60 || now.tv_sec < readAt) {
        tzset();
        zoneReadAt.store(now.tv_sec, std::memory_order_relaxed);
    }
    thread_local std::pair<SecondKey, tm> last;
    if (secondOf(now) == last.first) {
        local = last.second;
        return true;
    }
    if (!localtime_r(&now.tv_sec, &local))
        return false;
    last = {secondOf(now), local};
    return true;
}

// A leap second reads as second 60, which QTime does not hold.
QTime timeOf(const tm &local, int msec) {
    return QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), msec);
}

QDateTime dateTimeOf(const timespec &now) {
    tm local{};
    if (!localTime(now, local))
        return QDateTime::currentDateTime();
    // A fixed offset: Qt would look the zone up again for a local time.
    return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                     timeOf(local, static_cast<int>(now.tv_nsec / 1000000)), Qt::OffsetFromUTC,
                     static_cast<int>(local.tm_gmtoff));
}

} // namespace

QDateTime machineNow() {
    return dateTimeOf(clockNow());
}

QString machineLogStamp() {
    // A pass writes many lines a second, all with one stamp.
    const timespec now = clockNow();
    thread_local std::pair<SecondKey, QString> last;
    if (secondOf(now) != last.first)
        last = {secondOf(now), logStampText(dateTimeOf(now))};
    return last.second;
}

QTime machineTimeOfDay() {
    tm local{};
    if (!localTime(clockNow(), local)) {
        const QTime time = QTime::currentTime();
        return QTime(time.hour(), time.minute(), time.second());
    }
    return timeOf(local, 0);
}
