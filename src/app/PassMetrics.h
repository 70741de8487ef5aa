#pragma once

#include "queue/SysQueueCounters.h"

#include <QDateTime>
#include <QMap>
#include <QString>

// The last figures of every service row this process served, written in the Prometheus text
// format for node_exporter's textfile collector. The file is replaced whole by an atomic rename,
// so a collector never reads half of it.
class PassMetrics {
public:
    // Records one row's figures (replacing the row's earlier ones).
    void record(const QString &co, const QString &branch, const TQueueCounters &headOffice,
                const TQueueCounters &store, qint64 elapsedMs, const QDateTime &finished);
    // The whole file's text.
    QString text() const;
    // Writes text() to path; false, with the reason in error, when it cannot.
    bool write(const QString &path, QString &error) const;

private:
    struct Row {
        TQueueCounters headOffice;
        TQueueCounters store;
        qint64 elapsedMs = 0;
        qint64 finishedSecs = 0;
    };
    QMap<QPair<QString, QString>, Row> m_rows;
};
