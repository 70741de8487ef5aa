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

signals:
    // Start-up (and an automatic run) has ended.
    void startUpFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void startUp();

    TfrmMAIN000 &m_form;
    QPlainTextEdit *m_memNotes = nullptr;
    // Name, interval, version, and the last service row's figures.
    static constexpr int kPanels = 4;
    QLabel *m_panels[kPanels] = {};
    bool m_shown = false;
};
