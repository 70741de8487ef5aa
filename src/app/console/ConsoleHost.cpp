#include "app/console/ConsoleHost.h"

#include "app/DisplayText.h"
#include "app/ProgramOutput.h"
#include "base/SysServerUtils.h"

#include <QCoreApplication>
#include <QDateTime>

bool ConsoleHost::setLogFile(const QString &logFile) {
    return m_log.open(logFile);
}

void ConsoleHost::appendLogLine(const QString &line) {
    writeText(m_lines, line + QLatin1Char('\n'));
    m_log.append(line);
}

void ConsoleHost::showErrorDialog(const ErrorDialogContent &c) {
    appendLogLine(syss_FormatMemoLine(errorDialogLine(c), lmtError, ldIn, QDateTime::currentDateTime()));
}

void ConsoleHost::showMessage(MessageKind kind, const QString &text) {
    static const char *const captions[] = {"Error", "Warning", "Information"};
    appendLogLine(syss_FormatMemoLine(QLatin1String(captions[static_cast<int>(kind)]) + QStringLiteral(": ") +
                                          oneLine(text),
                                      lmtError, ldIn, QDateTime::currentDateTime()));
}

void ConsoleHost::processMessages() {
    // Headless, the events are a stop signal's and the timers'. Looking for them at most every
    // few milliseconds keeps a stop as prompt, without a system call for every line a busy pass logs.
    if (!QCoreApplication::instance() ||
        (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs))
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}
