#pragma once

#include "app/ActivityLogFile.h"
#include "base/UiHost.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// Headless host: every activity-log line goes to the lines stream and, when set, is appended to a
// log file; a dialog or message box becomes an error line carrying all its fields. Nothing ever
// waits.
class ConsoleHost : public UiHost {
public:
    // lines: stdout for the service, whose output is its log; stderr for a command whose stdout
    // carries only what was asked of it.
    explicit ConsoleHost(std::FILE *lines = stdout) : m_lines(lines) {}

    // logFile may be empty. Returns false when the log file cannot be opened for appending.
    bool setLogFile(const QString &logFile);

    void showErrorDialog(const ErrorDialogContent &content) override;
    void showMessage(MessageKind kind, const QString &text) override;
    void appendLogLine(const QString &line) override;
    void processMessages() override;
    void setCursor(CursorKind) override {}
    void setControlText(const QString &, const QString &) override {}
    void setControlVisible(const QString &, bool) override {}
    void setControlHeight(const QString &, int) override {}
    void setStatusPanel(int, const QString &) override {}
    void setTitle(const QString &) override {}
    // No window to close: a failed start-up shows in the form's state, which the caller reads.
    void closeWindow() override {}

private:
    static constexpr qint64 kEventsEveryMs = 10;
    std::FILE *m_lines;
    ActivityLogFile m_log;
    QElapsedTimer m_sinceEvents; // since events were last looked for
};
