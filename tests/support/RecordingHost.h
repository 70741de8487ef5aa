/*
 * Implements the UiHost interface without a window and keeps what it is given in public fields
 * that a test reads afterwards. Dialogs, messages and log lines pile up in call order, while
 * control texts, visibility, heights, status panels and the title keep just the latest value.
 * Control goes back to the test through processMessages, which runs a callback the test may
 * install.
 */
#pragma once

#include "base/UiHost.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A UiHost that remembers everything shown, for assertions.
class RecordingHost : public UiHost {
public:
    struct Message {
        MessageKind kind;
        QString text;
    };

    std::vector<ErrorDialogContent> dialogs;
    std::vector<Message> messages;
    QStringList logLines;
    // Keyed by control name. A control that was never set has no entry, so contains() tells it
    // apart from one set to an empty text.
    QMap<QString, QString> texts;
    QMap<QString, bool> visible;
    QMap<QString, int> heights;
    QMap<int, QString> statusPanels;
    QString title;
    int processMessagesCalls = 0;
    bool closeRequested = false;
    // Runs whenever pending events would be processed: the place where a test plays the operator.
    std::function<void()> onProcessMessages;

    void showErrorDialog(const ErrorDialogContent &content) override { dialogs.push_back(content); }
    void showMessage(MessageKind kind, const QString &text) override { messages.push_back({kind, text}); }
    void appendLogLine(const QString &line) override { logLines << line; }
    void processMessages() override {
        ++processMessagesCalls;
        // Calling an empty std::function throws std::bad_function_call, so a test that installs no
        // callback relies on this check.
        if (onProcessMessages)
            onProcessMessages();
    }
    void setCursor(CursorKind) override {}
    void setControlText(const QString &control, const QString &text) override { texts[control] = text; }
    void setControlVisible(const QString &control, bool v) override { visible[control] = v; }
    void setControlHeight(const QString &control, int h) override { heights[control] = h; }
    void setStatusPanel(int index, const QString &text) override { statusPanels[index] = text; }
    void setTitle(const QString &t) override { title = t; }
    void closeWindow() override { closeRequested = true; }

    // The line with its "[MM/dd-HH:mm:ss]  " time stamp replaced by stampMark.
    static QString unstamped(QString line, const QString &stampMark = QString()) {
        // The two spaces after the bracket belong to the pattern: "[03/05-14:30:15]  Ready"
        // becomes "Ready" with the default mark. A line without a stamp comes back unchanged.
        static const QRegularExpression stamp(QStringLiteral("\\[\\d\\d/\\d\\d-\\d\\d:\\d\\d:\\d\\d\\]  "));
        return line.replace(stamp, stampMark);
    }
    // The activity log, each line unstamped.
    QStringList unstampedLog(const QString &stampMark = QString()) const {
        QStringList lines;
        for (const QString &line : logLines)
            lines << unstamped(line, stampMark);
        return lines;
    }
};
