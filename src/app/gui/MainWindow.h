#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class TfrmMAIN000;

// The service's window: header, activity log view, Start / Stop / Close and a status bar of
// three panels. It only shows things and forwards clicks and window events to the form logic.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The log view keeps this many lines; older ones drop off the top.
    static constexpr int kMaxLogLines = 100000;

    explicit MainWindow(TfrmMAIN000 &form, QWidget *parent = nullptr);

    void appendLogLine(const QString &line);
    void setStatusPanel(int index, const QString &text);
    QString statusPanel(int index) const;
    // The control with this object name, or nullptr.
    QWidget *control(const QString &name) const;

    // Runs work; an error it raises is shown in an error box, as the application's last resort.
    void runGuarded(const std::function<void()> &work);

    // A stop signal: a running loop stops as by Stop, a box waiting for the operator is dismissed,
    // and the window closes as by Close (once the loop has ended, or start-up has).
    void stopAndClose();

signals:
    // Start-up did not load the service list, for this reason; sent before the error box, if
    // any, waits for the operator.
    void startUpFailed(const QString &reason);
    // Start-up (and an automatic run) has ended.
    void startUpFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void startUp();
    // The error also goes to the activity log, so that the window still shows why once the box
    // is gone.
    void showError(const QString &text);

    TfrmMAIN000 &m_form;
    QPlainTextEdit *m_memNotes = nullptr;
    // Name, interval, version, and the last service row's figures.
    static constexpr int kPanels = 4;
    QLabel *m_panels[kPanels] = {};
    bool m_shown = false;
    // While start-up works, a close waits for it to end: it is opening the connections a close
    // shuts.
    bool m_startingUp = false;
    bool m_closeAfterStartUp = false;
};
