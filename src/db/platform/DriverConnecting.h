#pragma once

#include <csignal>

// Non-zero while a connection is being opened: the thread then waits inside the driver (up to the
// login timeout), where no event loop sees a stop request. A stop signal arriving meanwhile may
// end the program at once; nothing has been written on that connection yet.
inline volatile std::sig_atomic_t gDriverConnecting = 0;

// Marks the opening of one connection for as long as it lives.
class DriverConnectingScope {
public:
    DriverConnectingScope() { gDriverConnecting = 1; }
    ~DriverConnectingScope() { gDriverConnecting = 0; }
    DriverConnectingScope(const DriverConnectingScope &) = delete;
    DriverConnectingScope &operator=(const DriverConnectingScope &) = delete;
};
