#pragma once

#include <csignal>

// Where the thread is while a database driver holds it: no event loop sees a stop request then.
// Only the thread that opens connections and runs statements writes these; a signal handler
// reads them.

// Non-zero while a connection is being opened (up to the login timeout). A stop signal arriving
// meanwhile may end the program at once: nothing has been written on that connection yet.
inline volatile std::sig_atomic_t gDriverConnecting = 0;

// Non-zero while a statement, a begin, a commit or a rollback waits for its answer (up to the
// query timeout, or the embedded engine's busy wait), and the number of such waits begun so far,
// so that a handler can tell one long wait from several short ones.
inline volatile std::sig_atomic_t gDriverWaiting = 0;
inline volatile std::sig_atomic_t gDriverWaitNumber = 0;

// Marks the opening of one connection for as long as it lives.
class DriverConnectingScope {
public:
    DriverConnectingScope() { gDriverConnecting = 1; }
    ~DriverConnectingScope() { gDriverConnecting = 0; }
    DriverConnectingScope(const DriverConnectingScope &) = delete;
    DriverConnectingScope &operator=(const DriverConnectingScope &) = delete;
};

// Marks one wait for the database's answer for as long as it lives.
class DriverWaitScope {
public:
    DriverWaitScope() {
        gDriverWaitNumber = gDriverWaitNumber + 1;
        gDriverWaiting = 1;
    }
    ~DriverWaitScope() { gDriverWaiting = 0; }
    DriverWaitScope(const DriverWaitScope &) = delete;
    DriverWaitScope &operator=(const DriverWaitScope &) = delete;
};
