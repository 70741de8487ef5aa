/*
 * Keeps the latest figures of each service row in memory and renders them as Prometheus text.
 * Recording a row overwrites its entry, so nothing accumulates between passes and the metrics are
 * gauges, not counters. Rendering walks a table of queue metrics, then adds the duration and end
 * time of each row, and writing renders afresh and replaces the target file.
 */
#include "app/PassMetrics.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Label values escape backslash, double quote and line feed.
QString labelValue(const QString &value) {
    QString out = value;
    // The backslash goes first: done later, it would double the backslashes that the other two
    // replacements insert.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The pointer to member lets one loop in text() read the same figure from either queue's counters.
struct Metric {
    const char *name;
    const char *help;
    qint64 TQueueCounters::*field; // null: a figure of the row, not of a queue
};

// A new queue metric needs just an entry here. text() reads through field, so the entry must name
// a counter.
const Metric kQueueMetrics[] = {
    {"korvane_triggers_taken", "Triggers the last pass over the service row read from the queue.",
     &TQueueCounters::taken},
    {"korvane_triggers_processed", "Triggers the last pass marked 9 (processed).",
     &TQueueCounters::processed},
    {"korvane_triggers_failed", "Triggers the last pass marked 2 (failed).", &TQueueCounters::failed},
    {"korvane_triggers_unhandled", "Triggers the last pass marked 5 (no job for the type).",
     &TQueueCounters::noJob},
    {"korvane_queue_backlog", "Triggers still pending (0) after the last pass; -1 when unknown.",
     &TQueueCounters::backlog},
    {"korvane_triggers_purged",
     "Old processed (9 and 5) triggers of the service row the last pass deleted from the queue's "
     "database.",
     &TQueueCounters::purged},
};

} // namespace

void PassMetrics::record(const QString &co, const QString &branch, const TQueueCounters &headOffice,
                         const TQueueCounters &store, qint64 elapsedMs, const QDateTime &finished) {
    // The map is sorted by company, then branch, so the rows keep the same order from one file to
    // the next.
    m_rows[{co, branch}] = Row{headOffice, store, elapsedMs, finished.toSecsSinceEpoch()};
}

QString PassMetrics::text() const {
    QString out;
    const auto rowLabels = [](const QPair<QString, QString> &key) -> QString {
        return QStringLiteral("co=") + labelValue(key.first) + QStringLiteral(",branch=") +
               labelValue(key.second);
    };
    // Metrics form the outer loop because the format wants one HELP and TYPE header followed by
    // that metric's samples together. A store backlog of 5 for company 01, branch 02 ends as
    // korvane_queue_backlog{co="01",branch="02",queue="store"} 5.
    for (const Metric &m : kQueueMetrics) {
        out += QStringLiteral("# HELP %1 %2\n# TYPE %1 gauge\n")
                   .arg(QLatin1String(m.name), QLatin1String(m.help));
        for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
            for (const auto &[queue, counters] :
                 {std::pair{"head_office", &it.value().headOffice}, std::pair{"store", &it.value().store}})
                out += QStringLiteral("%1{%2,queue=\"%3\"} %4\n")
                           .arg(QLatin1String(m.name), rowLabels(it.key()), QLatin1String(queue))
                           .arg(counters->*m.field);
        }
    }
    out +=
        QStringLiteral("# HELP korvane_row_duration_seconds Time the last pass over the service row took.\n"
                       "# TYPE korvane_row_duration_seconds gauge\n");
    // Milliseconds become seconds with three decimals: 1234 is written as 1.234.
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        out += QStringLiteral("korvane_row_duration_seconds{%1} %2\n")
                   .arg(rowLabels(it.key()),
                        QString::number(static_cast<double>(it.value().elapsedMs) / 1000.0, 'f', 3));
    out += QStringLiteral(
        "# HELP korvane_row_last_run_timestamp_seconds When the last pass over the service row "
        "ended.\n# TYPE korvane_row_last_run_timestamp_seconds gauge\n");
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        out += QStringLiteral("korvane_row_last_run_timestamp_seconds{%1} %2\n")
                   .arg(rowLabels(it.key()))
                   .arg(it.value().finishedSecs);
    return out;
}

bool PassMetrics::write(const QString &path, QString &error) const {
    QSaveFile file(path);
    // The target is replaced only by commit(), so a failed open or write leaves the earlier file
    // in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text().toUtf8()) < 0 ||
        !file.commit()) {
        error = file.errorString();
        return false;
    }
    // The collector usually runs as another user.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    return true;
}
