/*
 * Grants named locks to integer owners. An entry in the map counts the acquires of its one owner
 * and is erased when that count reaches zero, so a key missing from the map is free. A single
 * mutex guards the map, and one condition variable serves the waiters of every key, each of which
 * rechecks its own key on waking.
 */
#include "AppLocks.h"

#include <chrono>

namespace wire {

namespace {
QString key(const QString &database, const QString &resource) {
    // Resource names compare as the server's collation does.
    return database.toLower() + QLatin1Char('\n') + resource.toLower();
}
} // namespace

int AppLocks::acquire(const QString &database, const QString &resource, int owner, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    const QString k = key(database, resource);
    auto free = [&] {
        auto it = m_locks.find(k);
        return it == m_locks.end() || it->second.owner == owner;
    };
    bool waited = false;
    if (!free()) {
        if (timeoutMs == 0)
            return -1;
        waited = true;
        if (timeoutMs < 0)
            m_changed.wait(lock, free);
        else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), free))
            return -1;
    }
    // A free key gets a new entry with count 0 here, while an owner that already holds the lock
    // reaches its existing entry, so a repeated acquire never blocks.
    Held &h = m_locks[k];
    h.owner = owner;
    ++h.count;
    return waited ? 1 : 0;
}

bool AppLocks::release(const QString &database, const QString &resource, int owner) {
    std::lock_guard lock(m_mutex);
    auto it = m_locks.find(key(database, resource));
    if (it == m_locks.end() || it->second.owner != owner)
        return false;
    // Two acquires need two releases: the count goes 2, 1, 0, and waiters are woken only at 0.
    if (--it->second.count == 0) {
        m_locks.erase(it);
        m_changed.notify_all();
    }
    return true;
}

void AppLocks::releaseAll(int owner) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_locks.begin(); it != m_locks.end();)
        it = it->second.owner == owner ? m_locks.erase(it) : std::next(it);
    m_changed.notify_all();
}

} // namespace wire
