#include "app/StopSignals.h"

#include "db/platform/DriverWait.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// How long one wait for a database may hold a stop up before the stop ends the program.
const unsigned kWaitGraceSeconds = 3;
volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t waitSeen = 0;

void onSignal(int signal) {
    const char byte = 1;
    // Nothing useful can be done in a signal handler when the pipe is full: a stop is pending.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    // A connect waiting in the driver would hold the stop up to the login timeout. Nothing is
    // written on a connection being opened, so the signal's default action (back since entry)
    // ends the program as soon as this handler returns.
    if (gDriverConnecting)
        raise(signal);
    stopSignal = signal;
    waitSeen = gDriverWaitNumber;
    alarm(kWaitGraceSeconds);
}

// A statement still waiting for a hung server (or a lock) a grace period after the stop would hold
// it up to the query timeout. What the program had written without committing is rolled back by
// the database when the program ends, and its trigger stays pending, as after a kill: the stop
// signal's default action ends the program. A program between waits is given the grace again.
void onAlarm(int) {
    if (gDriverWaiting && gDriverWaitNumber == waitSeen)
        raise(stopSignal);
    waitSeen = gDriverWaitNumber;
    alarm(kWaitGraceSeconds);
}

bool setHandler(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

// Without the handlers SIGINT and SIGTERM end the program at once instead of stopping the loop.
void reportNoHandlers() {
    std::fprintf(stderr,
                 "morvelintaxis: Cannot install the SIGINT/SIGTERM handlers (%s); a signal ends the "
                 "program at once\n",
                 std::strerror(errno));
}

} // namespace

StopSignals::StopSignals(std::function<void()> onStop) : m_onStop(std::move(onStop)) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        reportNoHandlers();
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        m_onStop();
    });
    struct sigaction alarmAction {};
    alarmAction.sa_handler = onAlarm;
    sigemptyset(&alarmAction.sa_mask);
    alarmAction.sa_flags = SA_RESTART;
    if (!setHandler(onSignal, SA_RESETHAND | SA_RESTART) || sigaction(SIGALRM, &alarmAction, nullptr) != 0)
        reportNoHandlers();
}

StopSignals::~StopSignals() {
    alarm(0);
    signal(SIGALRM, SIG_DFL);
    setHandler(SIG_DFL, 0);
    m_notifier.reset();
    for (int &fd : signalPipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}
