#include "base/MachineClock.h"

#include <algorithm>
#include <atomic>
#include <ctime>

QDateTime machineNow() {
    static std::atomic<time_t> zoneReadAt{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const time_t readAt = zoneReadAt.load(std::memory_order_relaxed);
    if (now.tv_sec - readAt >= 60 || now.tv_sec < readAt) {
        tzset();
        zoneReadAt.store(now.tv_sec, std::memory_order_relaxed);
    }
    tm local{};
    if (!localtime_r(&now.tv_sec, &local))
        return QDateTime::currentDateTime();
    // A leap second reads as second 60, which QTime does not hold.
    const QTime time(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                     static_cast<int>(now.tv_nsec / 1000000));
    // A fixed offset: Qt would look the zone up again for a local time.
    return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), time, Qt::OffsetFromUTC,
                     static_cast<int>(local.tm_gmtoff));
}

QTime machineTimeOfDay() {
    const QTime time = machineNow().time();
    return QTime(time.hour(), time.minute(), time.second());
}
