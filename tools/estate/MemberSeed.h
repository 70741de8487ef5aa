#pragma once

#include "estate/EstateDb.h"
#include "estate/ReferenceSeed.h"

#include <QDate>
#include <QString>

// Loyalty members and their history: categories, card, sales with the points they earned, and the
// points and item redemptions. The same member reads the same on both sides: head office holds
// the copies of what the stores sent up.
namespace estate {

inline const QString kSaleType = QStringLiteral("POSINV");
inline const QString kPointsRedemptionType = QStringLiteral("POSVRR");
inline const QString kItemRedemptionType = QStringLiteral("POSVRI");

QString saleNo(int store, int member, int sale);
QString pointsRedemptionNo(int store, int sequence);
QString itemRedemptionNo(int store, int sequence);

// The member row with its two categories and its first card.
void insertMember(Database &db, Side side, int store, int member, const QDate &joinedOn);
// A sale (document and its points transaction).
void insertSale(Database &db, Side side, int store, int member, int sale, const QDate &date);
// Points redeemed for a voucher: a points transaction only.
void insertPointsRedemption(Database &db, Side side, int store, int member, int sequence, const QDate &date);
// Goods redeemed for points: the stock document with two lines, the points transaction and the
// document summary.
void insertItemRedemption(Database &db, Side side, int store, int member, int sequence, const QDate &date);
// A pending request for a notice on the member's phone (store side).
void insertDeviceNotice(Database &db, int store, int member, const QDate &date);

// Members 1..members of the store, two sales each; member 1 has also redeemed points and items.
void seedMembers(Database &db, Side side, int store, int members, const QDate &today);

} // namespace estate
