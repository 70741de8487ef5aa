#pragma once

#include "app/ActivityLogFile.h"
#include "base/UiHost.h"

#include <functional>

class MainWindow;
class QWidget;

// The window's host: log lines into the log view (and the --log file), modal boxes and the
// error dialog over the window, controls addressed by object name.
class GuiHost : public UiHost {
public:
    explicit GuiHost(MainWindow &window) : m_window(window) {}

    // logFile may be empty. False when the log file cannot be opened for appending.
    bool setLogFile(const QString &logFile) { return m_log.open(logFile); }

    // For a run nobody watches: a box or dialog is shown, handed to onBox with its text (a
    // dialog's fields on one line), and closed without waiting; a dialog counts as closed with
    // its Close button.
    using BoxShown = std::function<void(QWidget &box, const QString &text)>;
    void setUnattended(BoxShown onBox) { m_onBox = std::move(onBox); }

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
    BoxShown m_onBox; // set when nobody watches
    // Set by the error dialog's exit button: the program is ending and shows nothing more.
    bool m_ending = false;
};
