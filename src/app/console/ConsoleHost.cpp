#include "app/console/ConsoleHost.h"

#include "app/ProgramOutput.h"
#include "base/SysServerUtils.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

// Line breaks inside a message would split one event over several log lines.
QString oneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

bool ConsoleHost::setLogFile(const QString &logFile) {
    return m_log.open(logFile);
}

void ConsoleHost::appendLogLine(const QString &line) {
    writeText(m_lines, line + QLatin1Char('\n'));
    m_log.append(line);
}

void ConsoleHost::showErrorDialog(const ErrorDialogContent &c) {
    QString text = QStringLiteral("System Error %1: %2 | Program Name: %3 | Routine: %4 | %5")
                       .arg(c.errorNo, oneLine(c.message), c.prgName, c.routine, c.versionPanel);
    if (!c.comment.isEmpty())
        text += QStringLiteral(" | Suggestions / Solutions: ") + oneLine(c.comment);
    if (!c.logMessage.isEmpty())
        text += QStringLiteral(" | Log Message: ") + oneLine(c.logMessage);
    appendLogLine(syss_FormatMemoLine(text, lmtError, ldIn, QDateTime::currentDateTime()));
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
