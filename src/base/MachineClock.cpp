#include "base/MachineClock.h"

#include <algorithm>
#include <atomic>
#include <ctime>

QTime machineTimeOfDay() {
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
        return QTime::currentTime();
    // A leap second reads as second 60, which QTime does not hold.
    return QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
}
