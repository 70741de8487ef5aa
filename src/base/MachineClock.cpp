#include "base/MachineClock.h"

#include <algorithm>
#include <atomic>
#include <ctime>

namespace {

// The clock's reading and its local time; false when the C library cannot break it down.
bool readLocal(timespec &now, tm &local) {
    static std::atomic<time_t> zoneReadAt{0};
    clock_gettime(CLOCK_REALTIME, &now);
    const time_t readAt = zoneReadAt.load(std::memory_order_relaxed);
    if (now.tv_sec - readAt >= 60 || now.tv_sec < readAt) {
        tzset();
        zoneReadAt.store(now.tv_sec, std::memory_order_relaxed);
    }
    return localtime_r(&now.tv_sec, &local) != nullptr;
}

// A leap second reads as second 60, which QTime does not hold.
QTime timeOf(const tm &local, int msec) {
    return QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), msec);
}

} // namespace

QDateTime machineNow() {
    timespec now{};
    tm local{};
    if (!readLocal(now, local))
        return QDateTime::currentDateTime();
    // A fixed offset: Qt would look the zone up again for a local time.
    return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                     timeOf(local, static_cast<int>(now.tv_nsec / 1000000)), Qt::OffsetFromUTC,
                     static_cast<int>(local.tm_gmtoff));
}

QTime machineTimeOfDay() {
    timespec now{};
    tm local{};
    if (!readLocal(now, local)) {
        const QTime time = QTime::currentTime();
        return QTime(time.hour(), time.minute(), time.second());
    }
    return timeOf(local, 0);
}
