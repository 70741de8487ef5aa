/*
 * Builds the date, time, user and machine that mark who wrote a row, for head office or a till,
 * and adds them to rows.
 */
#include "estate/SeedStamp.h"

#include "base/ClockText.h"
#include "estate/EstateLayout.h"

namespace estate {

Stamp headOfficeStamp(const QDate &date, const QString &time) {
    return {dateText(date), time, QStringLiteral("ADMIN"), QStringLiteral("HQ-SRV01")};
}

Stamp tillStamp(int store, const QDate &date, const QString &time) {
    return {dateText(date), time, QStringLiteral("TILL01"), tillMacId(store)};
}

QString tillMacId(int store) {
    return QStringLiteral("POS-") + storeBranch(store) + QStringLiteral("-01");
}

// Works on its own copy of the row, so a key passed in stays reusable; the four columns go at the
// end.
Row stamped(Row row, const Stamp &stamp) {
    row << qMakePair(QStringLiteral("DTODate"), QVariant(stamp.date))
        << qMakePair(QStringLiteral("DTOTime"), QVariant(stamp.time))
        << qMakePair(QStringLiteral("DTOUser"), QVariant(stamp.user))
        << qMakePair(QStringLiteral("DTOMacID"), QVariant(stamp.macId));
    return row;
}

} // namespace estate
