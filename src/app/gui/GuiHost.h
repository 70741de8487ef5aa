#pragma once

#include "app/ActivityLogFile.h"
#include "base/UiHost.h"

class MainWindow;

// The window's host: log lines into the log view (and the --log file), modal boxes and the
// error dialog over the window, controls addressed by object name.
class GuiHost : public UiHost {
public:
    explicit GuiHost(MainWindow &window) : m_window(window) {}

    // logFile may be empty. False when the log file cannot be opened for appending.
    bool setLogFile(const QString &logFile) { return m_log.open(logFile); }

    void showErrorDialog(const ErrorDialogContent &content) override;
    void showMessage(MessageKind kind, const QString &text) override;
    void appendLogLine(const QString &line) override;
    void processMessages() override;
    void setCursor(CursorKind kind) override;
    void setControlText(const QString &control, const QString &text) override;
    void setControlVisible(const QString &control, bool visible) override;
    void setControlHeight(const QString &control, int height) override;
    void setStatusPanel(int index, const QString &text) override;
    void setTitle(const QString &title) override;
    void closeWindow() override;

private:
    MainWindow &m_window;
    ActivityLogFile m_log;
    // Set by the error dialog's exit button: the program is ending and shows nothing more.
    bool m_ending = false;
};
