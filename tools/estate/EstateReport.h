#pragma once

#include <QList>
#include <QString>

namespace estate {

// The counts a person checks after a run, for the estate whose settings file is dir/Korvane.ini:
// the common database, then every database its service rows name (head office, then the stores
// in row order): members with their categories, cards, documents and transactions, the
// reference tables, and the triggers by type and status ("VIPVMA  0:1 9:0": status "0" pending,
// "2" failed, "5" no job, "9" processed; 0 and 9 always shown, others when present).
// For each member number given, which databases hold it and with how many rows.
// Reads embedded databases only; throws std::runtime_error when the estate cannot be read.
QString estateReport(const QString &dir, const QList<qint64> &members = {});

} // namespace estate
