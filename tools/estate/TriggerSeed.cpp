/*
 * Turns one trigger's key fields and its writer's stamp into a full SVRTrig insert through the
 * caller's Database. Company and branch come from the estate layout, the keys from TriggerKeys,
 * and the create columns from the stamp and the clock.
 */
#include "estate/TriggerSeed.h"

#include "base/ClockText.h"
#include "estate/EstateLayout.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace estate {

// The processing, return, SAP and API columns are written as empty strings rather than left out,
// so a new row carries no trace of having been handled. by.time is not used: CreateTime is read
// from the clock at each call, so triggers inserted one after another may differ in time while
// sharing the stamp's date.
void insertTrigger(Database &db, int store, const TriggerKeys &k, const Stamp &by) {
    db.insert(u"SVRTrig"_s, {{u"Status"_s, u"0"_s},
                             {u"CO"_s, kCompany},
                             {u"Branch"_s, storeBranch(store)},
                             {u"TxTp"_s, k.type},
                             {u"StockCode"_s, k.stockCode},
                             {u"LinkCode"_s, k.linkCode},
                             {u"Description1"_s, u""_s},
                             {u"PriceCode"_s, u""_s},
                             {u"Account"_s, k.account},
                             {u"SubAccount"_s, k.subAccount},
                             {u"DocNo"_s, k.docNo},
                             {u"Text1"_s, u""_s},
                             {u"Text2"_s, u""_s},
                             {u"Text3"_s, u""_s},
                             {u"CreateDate"_s, by.date},
                             {u"CreateTime"_s, timeText(QTime::currentTime())},
                             {u"CreateUser"_s, by.user},
                             {u"CreateMacID"_s, by.macId},
                             {u"ProcessDate"_s, u""_s},
                             {u"ProcessTime"_s, u""_s},
                             {u"ProcessUser"_s, u""_s},
                             {u"ProcessMacID"_s, u""_s},
                             {u"ReturnMsg"_s, u""_s},
                             {u"SAPRetnCode"_s, u""_s},
                             {u"SAPRetnMsg"_s, u""_s},
                             {u"SAPKey"_s, u""_s},
                             {u"APIRequest"_s, u""_s},
                             {u"APIResponse"_s, u""_s}});
}

} // namespace estate
