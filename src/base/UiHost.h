#pragma once

#include <QString>

// Everything the service needs from a screen. The window, the headless console and the tests
// each install one implementation at start-up; nothing outside src/app/gui touches widgets.

enum class MessageKind { Error, Warning, Information };
enum class CursorKind { Default, Busy, Hand, Sql };

// What the error dialog shows.
struct ErrorDialogContent {
    QString errorNo;
    QString message;
    QString prgName;
    QString routine;
    QString versionPanel;
    QString comment;
    QString logMessage;
};

class UiHost {
public:
    virtual ~UiHost() = default;

    // Modal: returns when the operator has closed the dialog (at once where nobody watches).
    virtual void showErrorDialog(const ErrorDialogContent &content) = 0;
    // Modal message box with an OK button.
    virtual void showMessage(MessageKind kind, const QString &text) = 0;
    virtual void appendLogLine(const QString &line) = 0;
    virtual void processMessages() = 0;
    virtual void setCursor(CursorKind kind) = 0;

    // The main window's visible state, addressed by the controls' object names.
    virtual void setControlText(const QString &control, const QString &text) = 0;
    virtual void setControlVisible(const QString &control, bool visible) = 0;
    virtual void setControlHeight(const QString &control, int height) = 0;
    virtual void setStatusPanel(int index, const QString &text) = 0;
    virtual void setTitle(const QString &title) = 0;
    // Asks the window to close (the program then ends).
    virtual void closeWindow() = 0;
};

// The installed host; a silent one until a real host is installed.
UiHost &uiHost();
void installUiHost(UiHost *host);
