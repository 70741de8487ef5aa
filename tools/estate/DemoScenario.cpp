/*
 * Builds the demo's pending work in both directions. The head-office half writes only triggers,
 * whose keys name reference rows, members and documents that createEstate seeds beforehand. The
 * store half first changes and inserts the rows its tills would have made, then queues triggers
 * whose keys come from the same numbering functions, so key and row agree. Neither half opens a
 * transaction; the caller does.
 */
#include "estate/DemoScenario.h"

#include "base/ClockText.h"
#include "estate/MemberSeed.h"
#include "estate/ReferenceSeed.h"
#include "estate/SeedStamp.h"
#include "estate/TriggerSeed.h"

using namespace Qt::StringLiterals;

namespace estate {
namespace {

QString number(qint64 vipNo) {
    return QString::number(vipNo);
}

// Which of its seeded members a store changes, cancels and serves in the demo.
int updatedMember(int members) {
    // The changed member is 2 and the cancelled one is the last, so with 5 members they are 2 and
    // 5, and member 1 stays free for the sale and redemptions. With 2 members they are 1 and 2;
    // with a single member both are member 1.
    return members >= 3 ? 2 : 1;
}
int cancelledMember(int members) {
    return members;
}

} // namespace

const QStringList &headOfficeTriggerTypes() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The list repeats the types of the keys array in seedDemoHeadOffice; a type
    // added to one belongs in the other.
    static const QStringList types = {u"VIPSTO"_s, u"GSMVCT"_s, u"GSMVCA"_s, u"GSMVCR"_s,
                                      u"GSMVPK"_s, u"GSMVPL"_s, u"VIPPRM"_s, u"VIPVMX"_s,
                                      u"VIPVDD"_s, u"VIPVRX"_s, u"GSMVRI"_s, u"VIPALM"_s};
    return types;
}

const QStringList &branchTriggerTypes() {
    // Same arrangement as the head-office list, matched by hand to the keys array in
    // seedDemoStore.
    static const QStringList types = {u"VIPVMA"_s, u"VIPVMU"_s, u"VIPVMD"_s, u"VIPVDC"_s,
                                      u"VIPPUS"_s, u"VIPVRR"_s, u"VIPBUM"_s, u"VIPVRI"_s};
    return types;
}

// What the next store sent up earlier is already at head office: its first member, that member's
// first sale, points redemption and item redemption. Head office now passes them on to this store.
void seedDemoHeadOffice(Database &hq, const EstateOptions &options, const QDate &today) {
    // The newest reference rows are the ones demo stores are seeded without, so these triggers
    // carry something the store still lacks.
    const NewestReference newest = newestReference();
    for (int store = 1; store <= options.stores; ++store) {
        // With 3 stores, store 1 receives from store 2 and store 3 from store 1. A lone store is
        // its own origin.
        const int origin = nextStore(store, options.stores);
        const QString member = number(memberNo(origin, 1));
        // Each value's position decides which key field it fills, so a key that a type does not
        // use is written as an empty string to keep the later ones in place.
        const TriggerKeys keys[] = {
            {u"VIPSTO"_s, u""_s, u""_s, u""_s, u""_s, u""_s},
            {u"GSMVCT"_s, newest.cardType, u""_s, u""_s, u""_s, u""_s},
            {u"GSMVCA"_s, newest.category, u""_s, u""_s, u""_s, u""_s},
            {u"GSMVCR"_s, newest.contract, u""_s, u""_s, u""_s, u""_s},
            {u"GSMVPK"_s, newest.package, u""_s, u""_s, u""_s, u""_s},
            {u"GSMVPL"_s, newest.progressLevel, u""_s, u""_s, u""_s, u""_s},
            {u"VIPPRM"_s, newest.rewardScheme, u""_s, u""_s, u""_s, u""_s},
            {u"VIPVMX"_s, u""_s, u""_s, member, u""_s, u""_s},
            {u"VIPVDD"_s, kCompany, storeBranch(origin), member, kSaleType, saleNo(origin, 1, 1)},
            {u"VIPVRX"_s, kPointsRedemptionType, u""_s, member, u""_s, pointsRedemptionNo(origin, 1)},
            {u"GSMVRI"_s, u""_s, u""_s, member, u""_s, itemRedemptionNo(origin, 1)},
            {u"VIPALM"_s, u""_s, u""_s, u""_s, u""_s, u""_s}};
        for (const TriggerKeys &k : keys)
            insertTrigger(hq, store, k, headOfficeStamp(today));
    }
}

void seedDemoStore(Database &db, const EstateOptions &options, int store, const QDate &today) {
    // One past the seeded members: with 5 members, store 2 enrols 200006. The limit kMaxMembers
    // keeps this number inside the store's own block.
    const int enrolled = options.members + 1;
    insertMember(db, Side::Store, store, enrolled, today);
    db.exec(u"UPDATE POSVIPMembers SET [CellNo] = ?, [DTODate] = ? WHERE [VIPNo] = ?"_s,
            {u"083 555 0199"_s, dateText(today), memberNo(store, updatedMember(options.members))});
    db.exec(u"UPDATE POSVIPMembers SET [Status] = ?, [DTODate] = ? WHERE [VIPNo] = ?"_s,
            {u"C"_s, dateText(today), memberNo(store, cancelledMember(options.members))});
    // The 3 given here, and the 2 given to both redemptions, are repeated in the VIPVDC, VIPVRR
    // and VIPVRI keys below. Change them together, or the triggers name documents that do not
    // exist.
    insertSale(db, Side::Store, store, 1, 3, today);
    insertDeviceNotice(db, store, 1, today);
    insertPointsRedemption(db, Side::Store, store, 1, 2, today);
    insertItemRedemption(db, Side::Store, store, 1, 2, today);

    const QString first = number(memberNo(store, 1));
    const TriggerKeys keys[] = {
        {u"VIPVMA"_s, u""_s, u""_s, number(memberNo(store, enrolled)), u""_s, u""_s},
        {u"VIPVMU"_s, u""_s, u""_s, number(memberNo(store, updatedMember(options.members))), u""_s, u""_s},
        {u"VIPVMD"_s, u""_s, u""_s, number(memberNo(store, cancelledMember(options.members))), u""_s, u""_s},
        {u"VIPVDC"_s, u""_s, u""_s, first, kSaleType, saleNo(store, 1, 3)},
        {u"VIPPUS"_s, u""_s, u""_s, first, u""_s, u""_s},
        {u"VIPVRR"_s, u""_s, u""_s, first, u""_s, pointsRedemptionNo(store, 2)},
        {u"VIPBUM"_s, u""_s, u""_s, u""_s, u""_s, u""_s},
        {u"VIPVRI"_s, u""_s, u""_s, first, u""_s, itemRedemptionNo(store, 2)}};
    for (const TriggerKeys &k : keys)
        insertTrigger(db, store, k, tillStamp(store, today));
}

} // namespace estate
