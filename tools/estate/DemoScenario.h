#pragma once

#include "estate/EstateDb.h"
#include "estate/EstateLayout.h"

#include <QDate>
#include <QStringList>

// The demo: pending triggers of every transaction type in both queues, each naming rows that
// exist, so that one run of the service has work of every kind.
namespace estate {

// The types the demo queues at head office for every store, and in every store's own queue.
const QStringList &headOfficeTriggerTypes();
const QStringList &branchTriggerTypes();

// Head-office queue: for each store, what head office changed and what the next store sent up.
void seedDemoHeadOffice(Database &hq, const EstateOptions &options, const QDate &today);

// A store's queue and the work of its tills behind it: a member enrolled, members changed and
// cancelled, a sale, a phone notice, a points and an item redemption.
void seedDemoStore(Database &db, const EstateOptions &options, int store, const QDate &today);

} // namespace estate
