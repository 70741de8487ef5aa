#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a call of onStop, made when the thread next processes its
// pending events (the service loop does so after every log line and during its pause). After
// the first signal the default action returns, so a second one ends a program that hangs; a
// signal that arrives while a connection is being opened ends the program at once, and so does
// one that finds a single wait for a database's answer (a hung server, a held lock) still going
// about three seconds later.
// One instance at a time; the handlers are removed when it is destroyed.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

private:
    std::function<void()> m_onStop;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
