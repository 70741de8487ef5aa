#pragma once

#include <QString>

#include <condition_variable>
#include <map>
#include <mutex>

// Application locks of sp_getapplock, exclusive only, shared by every session of the endpoint.
namespace wire {

class AppLocks {
public:
    // SQL Server's return codes: 0 granted, 1 granted after waiting, -1 timed out.
    // timeoutMs < 0 waits for as long as it takes.
    int acquire(const QString &database, const QString &resource, int owner, int timeoutMs);
    // False when the owner does not hold the lock.
    bool release(const QString &database, const QString &resource, int owner);
    // Everything the owner holds (its session ended).
    void releaseAll(int owner);

private:
    struct Held {
        int owner = 0;
        int count = 0;
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<QString, Held> m_locks;
};

} // namespace wire
