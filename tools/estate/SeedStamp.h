#pragma once

#include "estate/EstateDb.h"

#include <QDate>
#include <QString>

// Who changed a seeded row, where and when: the DTODate, DTOTime, DTOUser and DTOMacID columns.
namespace estate {

struct Stamp {
    QString date;
    QString time;
    QString user;
    QString macId;
};

// A change made at head office, or at the first till of a store.
Stamp headOfficeStamp(const QDate &date, const QString &time = QStringLiteral("08:30:00"));
Stamp tillStamp(int store, const QDate &date, const QString &time = QStringLiteral("10:15:00"));
// The machine name of a store's first till.
QString tillMacId(int store);

// The row with the four stamp columns appended.
Row stamped(Row row, const Stamp &stamp);

} // namespace estate
