#pragma once

#include "estate/EstateDb.h"
#include "estate/SeedStamp.h"

#include <QString>

// Pending triggers as a till or head office queues them in SVRTrig.
namespace estate {

// The key fields a job reads from its trigger; the rest of the row is the writer's stamp.
struct TriggerKeys {
    QString type;
    QString stockCode;
    QString linkCode;
    QString account;
    QString subAccount;
    QString docNo;
};

// One pending ("0") trigger for the store's branch, queued by the writer of the stamp at the
// moment the estate is made.
void insertTrigger(Database &db, int store, const TriggerKeys &k, const Stamp &by);

} // namespace estate
