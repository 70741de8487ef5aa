#pragma once

#include <QString>

#include <functional>

class GuiHost;
class MainWindow;
class QPixmap;

// A window run that only takes a picture (--screenshot): nobody is there to answer a box, so the
// run never waits for one.
// - Once start-up (and an AUTO run) has ended, the window, if still open, is pictured into file
//   and closed.
// - The first box or dialog instead is pictured over the window into file and closed, its text
//   handed to sayWhy, and the window closes, which ends the run (a running loop stops at its next
//   safe point).
// A picture that cannot be saved is said on stderr.
class ScreenshotRun {
public:
    // Installs itself in host for the boxes; window and host must outlive it.
    ScreenshotRun(MainWindow &window, GuiHost &host, QString file,
                  std::function<void(const QString &)> sayWhy);

    // True once a box has ended the run.
    bool endedByBox() const { return m_endedByBox; }

private:
    void save(const QPixmap &picture) const;

    MainWindow &m_window;
    QString m_file;
    std::function<void(const QString &)> m_sayWhy;
    bool m_endedByBox = false;
};
