#pragma once

#include <QFile>
#include <QString>

// A text file to which activity-log lines are appended, each flushed at once so that nothing
// is lost when the program ends abruptly.
class ActivityLogFile {
public:
    // An empty path means no file. False when the file cannot be opened for appending.
    bool open(const QString &path);
    void append(const QString &line);

private:
    QFile m_file;
};
