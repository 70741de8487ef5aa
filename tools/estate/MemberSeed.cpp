/*
 * Writes invented loyalty members and their history into one database, each value either fixed or
 * worked out from the numbers and dates passed in. Nothing is random and no state is kept, so
 * seeding head office and a store with the same numbers and the same today gives matching rows;
 * side only selects table names. seedMembers drives the run: insertMember and insertSale for each
 * member, then the two redemptions of member 1. Sales and redemptions make one document number and
 * hand it to the helpers that write the rows, which ties the rows of one event together.
 */
#include "estate/MemberSeed.h"

#include "base/ClockText.h"
#include "estate/EstateLayout.h"
#include "estate/SeedStamp.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace estate {
namespace {

// Rounds to cents, with half a cent going away from zero: 35 / 1.15 = 30.4348 becomes 30.43.
double money(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Names, address and contact details follow from the member number, so both sides agree.
struct Person {
    // title and gender are set as a pair by person(): Ms with F, Mr with M.
    QString first, last, title, gender;
};

// Picks names by remainder, so store and member must not be negative, or the index would be too.
// Store 1, member 1 gives first name 4 and last name 3: Ms Elena Duarte. Within a store a full
// name comes back after 20 members, because first names cycle after 10 and last names after 4.
Person person(int store, int member) {
    static const char16_t *const firsts[] = {u"Anna",  u"Ben",   u"Carla", u"David", u"Elena",
                                             u"Farid", u"Grace", u"Hugo",  u"Ines",  u"Jonas"};
    static const char16_t *const lasts[] = {u"Adler", u"Brandt",   u"Castell", u"Duarte",
                                            u"Evers", u"Fontaine", u"Greer",   u"O'Hara"};
    // The moduli 10 and 8 are the array lengths and must change with them.
    const int f = (store * 3 + member) % 10;
    // Women's names stand at the even places of firsts, so names added there must keep the
    // alternation.
    const bool female = f % 2 == 0;
    return {QString::fromUtf16(firsts[f]), QString::fromUtf16(lasts[(store + member * 2) % 8]),
            female ? u"Ms"_s : u"Mr"_s, female ? u"F"_s : u"M"_s};
}

// Twelve digits for member numbers of up to ten digits: 10001 becomes 900000010001. A longer
// number is not cut; the card number grows instead.
QString cardNo(qint64 vipNo) {
    return u"90"_s + QStringLiteral("%1").arg(vipNo, 10, 10, QLatin1Char('0'));
}

// The points transaction of a document.
void insertTransaction(Database &db, Side side, int store, qint64 vipNo, const QString &type,
                       const QString &docNo, const QDate &date, const QString &time, const QString &details,
                       const QString &reference, const QString &drCr, int points) {
    // points is positive in both directions: drCr tells them apart, C for points earned and D for
    // points redeemed. The stamp takes the date and time of the event itself, not of the seeding
    // run.
    db.insert(vipTable(side, u"Txan"_s), stamped({{u"CO"_s, kCompany},
                                                  {u"VIPNo"_s, vipNo},
                                                  {u"TranDate"_s, dateText(date)},
                                                  {u"TxTp"_s, type},
                                                  {u"Details"_s, details},
                                                  {u"DocNo"_s, docNo},
                                                  {u"Reference"_s, reference},
                                                  {u"DrCr"_s, drCr},
                                                  {u"Points"_s, points}},
                                                 tillStamp(store, date, time)) +
                                             Row{{u"SourceBranch"_s, storeBranch(store)}});
}

// The loyalty summary of a document: its totals at 60% cost, the house figures the same.
void insertDocument(Database &db, Side side, int store, qint64 vipNo, const QString &type,
                    const QString &docNo, const QDate &date, const QString &time, double totalIncl,
                    int points) {
    // Each figure is rounded before the next is built on it, so the stored columns add up to the
    // cent. For 35.00: 30.43 without tax, cost 18.26 without and 21.00 with tax, profit 12.17, GP
    // 39.99.
    const double excl = money(totalIncl / 1.15);
    const double costExcl = money(excl * 0.6);
    const double costIncl = money(costExcl * 1.15);
    const double profit = money(excl - costExcl);
    // A document with a zero total gets a GP of 0 instead of a division by zero.
    const double gp = excl > 0 ? money(profit / excl * 100.0) : 0.0;
    // This row goes in without stamp columns; the time of the document is kept in its own
    // TranTime.
    db.insert(vipTable(side, u"Docs"_s), {{u"CO"_s, kCompany},
                                          {u"VIPNo"_s, vipNo},
                                          {u"SourceBranch"_s, storeBranch(store)},
                                          {u"TxTp"_s, type},
                                          {u"DocNo"_s, docNo},
                                          {u"TranDate"_s, dateText(date)},
                                          {u"TotCostExcl"_s, costExcl},
                                          {u"TotCostIncl"_s, costIncl},
                                          {u"DocTotalExcl"_s, excl},
                                          {u"DocTotalIncl"_s, totalIncl},
                                          {u"Profit"_s, profit},
                                          {u"GP"_s, gp},
                                          {u"HouseExcl"_s, excl},
                                          {u"HouseIncl"_s, totalIncl},
                                          {u"HouseCostExcl"_s, costExcl},
                                          {u"HouseCostIncl"_s, costIncl},
                                          {u"HouseProfit"_s, profit},
                                          {u"HouseGP"_s, gp},
                                          {u"Points"_s, points},
                                          {u"TranTime"_s, time}});
}

// Takes no side, because the DOC tables have one name everywhere. The header and its lines are
// written from the same key, so they agree on branch, type, till, number, account and date.
void insertStockDocument(Database &db, int store, int member, const QString &docNo, const QDate &date,
                         const QString &time) {
    const Person p = person(store, member);
    const qint64 vipNo = memberNo(store, member);
    const Stamp stamp = tillStamp(store, date, time);
    const Row key = {{u"CO"_s, kCompany},
                     {u"Branch"_s, storeBranch(store)},
                     {u"TxTp"_s, kItemRedemptionType},
                     {u"TillNo"_s, u"01"_s},
                     {u"DocNo"_s, docNo},
                     {u"Account"_s, QString::number(vipNo)},
                     {u"TranDate"_s, dateText(date)}};
    // The totals are typed in, not summed, and must change together with the lines below: 20.00 +
    // 15.00 = 35.00 with tax, 17.39 + 13.04 = 30.43 without, 2.61 + 1.96 = 4.57 tax and 100 + 50 =
    // 150 points. The cost and profit figures are the ones insertDocument works out for 35.00.
    db.insert(u"DOCHeader"_s, stamped(key + Row{{u"TranTime"_s, time},
                                                {u"Name"_s, p.title + u" "_s + p.first + u" "_s + p.last},
                                                {u"Reference"_s, u"Loyalty item redemption"_s},
                                                {u"VATIndicator"_s, u"I"_s},
                                                {u"TotalVAT"_s, 4.57},
                                                {u"TotalExcl"_s, 30.43},
                                                {u"TotalIncl"_s, 35.0},
                                                {u"TotalCostExcl"_s, 18.26},
                                                {u"TotalCostIncl"_s, 21.0},
                                                {u"Profit"_s, 12.17},
                                                {u"AP"_s, 7},
                                                {u"WH"_s, u"01"_s},
                                                {u"Status"_s, u"C"_s},
                                                {u"DrCr"_s, u"D"_s},
                                                {u"DetailLines"_s, 2},
                                                {u"FinalTotal"_s, 35.0},
                                                {u"SourceBranch"_s, storeBranch(store)},
                                                {u"LoyaltyPnts"_s, 150},
                                                {u"CashierID"_s, u"C01"_s}},
                                      stamp));
    struct Line {
        QString stockCode, description;
        double priceIncl;
        int points;
    };
    // DetailLines in the header counts these entries. Each is a quantity of one, which is why
    // priceIncl serves as both price and line total.
    const Line lines[] = {{u"MUG-100"_s, u"Meridale Travel Mug"_s, 20.0, 100},
                          {u"TOTE-200"_s, u"Canvas Tote Bag"_s, 15.0, 50}};
    int lineNo = 0;
    for (const Line &l : lines) {
        // The tax is taken as the difference from the rounded price, so both parts add up to the
        // price again: 17.39 + 2.61 = 20.00.
        const double excl = money(l.priceIncl / 1.15);
        db.insert(u"DOCDetails"_s, key + Row{{u"LineNo"_s, ++lineNo},
                                             {u"StockCode"_s, l.stockCode},
                                             {u"Description1"_s, l.description},
                                             {u"Quantity"_s, 1.0},
                                             {u"Price"_s, l.priceIncl},
                                             {u"PriceExcl"_s, excl},
                                             {u"PriceIncl"_s, l.priceIncl},
                                             {u"LineVAT"_s, money(l.priceIncl - excl)},
                                             {u"LineTotal"_s, l.priceIncl},
                                             {u"LineTotalExcl"_s, excl},
                                             {u"LineTotalIncl"_s, l.priceIncl},
                                             {u"VATCode"_s, u"S"_s},
                                             {u"VATRate"_s, 15.0},
                                             {u"Wh"_s, u"01"_s},
                                             {u"Units"_s, 1},
                                             {u"AP"_s, 7},
                                             {u"Status"_s, u"C"_s},
                                             {u"DrCr"_s, u"D"_s},
                                             {u"SourceBranch"_s, storeBranch(store)},
                                             {u"LoyaltyPnts"_s, l.points}});
    }
}

} // namespace

// The last digit is the sale, so sale must stay within 0 to 9: member 3, sale 2 gives 32, but sale
// 11 of member 1 would give 21, the number of member 2's sale 1.
QString saleNo(int store, int member, int sale) {
    return documentNo(u"INV"_s, store, member * 10 + sale);
}

// Redemptions are numbered per store, not per member, so the caller has to pass a sequence not yet
// used for that store and kind.
QString pointsRedemptionNo(int store, int sequence) {
    return documentNo(u"RR"_s, store, sequence);
}

QString itemRedemptionNo(int store, int sequence) {
    return documentNo(u"RI"_s, store, sequence);
}

// The member, category and card rows share one stamp, the till's on the day of joining. The
// package, grade and category codes used here are ones seedReferenceTables writes even without the
// newest rows, so a store that is one change behind still knows them.
void insertMember(Database &db, Side side, int store, int member, const QDate &joinedOn) {
    static const char16_t *const streets[] = {u"Harbour Road", u"Church Street", u"Station Lane",
                                              u"Park Avenue", u"Mill Close"};
    const Person p = person(store, member);
    const qint64 vipNo = memberNo(store, member);
    // The year runs from 1950 to 1999, and the day stops at 28 so that the date is valid in
    // February too.
    const QDate born(1950 + int(vipNo * 7 % 50), 1 + member % 12, 1 + member % 28);
    const Stamp stamp = tillStamp(store, joinedOn);
    // Small remainders spread the variants: every third member is SILVER, every fourth L2, every
    // fifth has a DEBAccount. Member 1 lives at 8 Church Street (1 * 7 % 200 + 1, street 1). The
    // e-mail address drops the apostrophe of O'Hara and adds the member number, since names
    // repeat. IDNo is six digits of birth date, five of the member number and 08, 13 in all.
    db.insert(
        vipTable(side, u"Members"_s),
        stamped(
            {{u"CO"_s, kCompany},
             {u"VIPNo"_s, vipNo},
             {u"SourceBranch"_s, storeBranch(store)},
             {u"VIPCardNo"_s, cardNo(vipNo)},
             {u"Name"_s, p.first + u" "_s + p.last},
             {u"Title"_s, p.title},
             {u"Address1"_s,
              QString::number(member * 7 % 200 + 1) + u" "_s + QString::fromUtf16(streets[member % 5])},
             {u"Address2"_s, u"Central"_s},
             {u"Address3"_s, storeName(store)},
             {u"Address4"_s, u""_s},
             {u"PostCode"_s, u"4"_s + storeBranch(store)},
             {u"CellNo"_s, u"082 555 "_s + QStringLiteral("%1").arg(vipNo % 10000, 4, 10, QLatin1Char('0'))},
             {u"Telephone"_s, u""_s},
             {u"EMail"_s, (p.first + u"."_s + p.last).toLower().remove(QLatin1Char('\'')) +
                              QString::number(vipNo) + u"@mail.example"_s},
             {u"DateJoined"_s, dateText(joinedOn)},
             {u"BirthDate"_s, dateText(born)},
             {u"IDNo"_s, born.toString(u"yyMMdd"_s) +
                             QStringLiteral("%1").arg(vipNo % 100000, 5, 10, QLatin1Char('0')) + u"08"_s},
             {u"Gender"_s, p.gender},
             {u"Status"_s, u"A"_s},
             {u"VIPPackCode"_s, member % 3 == 0 ? u"SILVER"_s : u"BRONZE"_s},
             {u"VIPGradeCode"_s, member % 4 == 0 ? u"L2"_s : u"L1"_s},
             {u"VendorCardNo"_s, u""_s},
             {u"DEBAccount"_s, member % 5 == 0 ? u"D"_s + QString::number(vipNo) : u""_s}},
            stamp));
    // Everyone is in GEN; even member numbers are also in STF, odd ones in SNR.
    for (const QString &category : {u"GEN"_s, member % 2 == 0 ? u"STF"_s : u"SNR"_s})
        db.insert(vipTable(side, u"MemCats"_s),
                  stamped({{u"CO"_s, kCompany}, {u"VIPNo"_s, vipNo}, {u"VIPCatCode"_s, category}}, stamp));
    // A first card replaces none, so OldCardNo is empty; NewCardNo equals VIPCardNo of the member
    // row.
    db.insert(vipTable(side, u"MemCards"_s), stamped({{u"CO"_s, kCompany},
                                                      {u"VIPNo"_s, vipNo},
                                                      {u"OldCardNo"_s, u""_s},
                                                      {u"NewCardNo"_s, cardNo(vipNo)},
                                                      {u"SourceBranch"_s, storeBranch(store)}},
                                                     stamp));
}

void insertSale(Database &db, Side side, int store, int member, int sale, const QDate &date) {
    const qint64 vipNo = memberNo(store, member);
    const QString docNo = saleNo(store, member, sale);
    // Sale 1 falls in the hour of 10, sale 2 in that of 11; the minute follows from the member.
    // Member 1, sale 1 is at 10:07:00.
    const QString time =
        QStringLiteral("%1:%2:00").arg(9 + sale).arg(member * 7 % 60, 2, 10, QLatin1Char('0'));
    // Totals lie between 100.95 and 499.95. Member 1, sale 1 gives 100 + 50 + 0.95 = 150.95.
    const double total = 100.0 + (member * 37 + sale * 13) % 400 + 0.95;
    // One point for each full 10 of the total, the rest cut off: 150.95 earns 15. The same value
    // goes into the document and the transaction.
    const int points = int(total / 10.0);
    insertDocument(db, side, store, vipNo, kSaleType, docNo, date, time, total, points);
    insertTransaction(db, side, store, vipNo, kSaleType, docNo, date, time, u"Points earned on sale"_s,
                      u"TILL01"_s, u"C"_s, points);
}

void insertPointsRedemption(Database &db, Side side, int store, int member, int sequence, const QDate &date) {
    insertTransaction(db, side, store, memberNo(store, member), kPointsRedemptionType,
                      pointsRedemptionNo(store, sequence), date, u"15:20:00"_s,
                      u"Points redeemed for a voucher"_s, u"VOUCHER"_s, u"D"_s, 100);
}

// Number, date and time are made once and passed to all three writes, so the stock document, the
// transaction and the summary describe one event.
void insertItemRedemption(Database &db, Side side, int store, int member, int sequence, const QDate &date) {
    const QString docNo = itemRedemptionNo(store, sequence);
    const QString time = u"16:05:00"_s;
    insertStockDocument(db, store, member, docNo, date, time);
    insertTransaction(db, side, store, memberNo(store, member), kItemRedemptionType, docNo, date, time,
                      u"Items redeemed for points"_s, u"TILL01"_s, u"D"_s, 150);
    // 35.0 and 150 repeat the header totals of insertStockDocument and must change with them.
    insertDocument(db, side, store, memberNo(store, member), kItemRedemptionType, docNo, date, time, 35.0,
                   150);
}

// The request columns take the till's stamp under their own Req_ names, so stamped() is not used
// here. Status 0 and the empty Res_ columns mark a request that has no answer yet.
void insertDeviceNotice(Database &db, int store, int member, const QDate &date) {
    const Stamp requested = tillStamp(store, date, u"11:40:00"_s);
    db.insert(u"POSVIPDeviceTriggers"_s,
              {{u"CO"_s, kCompany},
               {u"Branch"_s, storeBranch(store)},
               {u"Action"_s, u"PUSH"_s},
               {u"Action_Type"_s, u"POINTS_BALANCE"_s},
               {u"VIPNo"_s, memberNo(store, member)},
               {u"Title"_s, u"Your points balance"_s},
               {u"Description"_s, u"Thank you for shopping at "_s + storeName(store) +
                                      u". Your new balance is waiting in the app."_s},
               {u"Param1"_s, u"balance"_s},
               {u"Param2"_s, u""_s},
               {u"Param3"_s, u""_s},
               {u"Param4"_s, u""_s},
               {u"Param5"_s, u""_s},
               {u"Status"_s, u"0"_s},
               {u"Req_Date"_s, requested.date},
               {u"Req_Time"_s, requested.time},
               {u"Req_User"_s, requested.user},
               {u"Req_MacID"_s, requested.macId},
               {u"Res_Code"_s, u""_s},
               {u"Res_Msg"_s, u""_s},
               {u"Res_Date"_s, u""_s},
               {u"Res_Time"_s, u""_s},
               {u"Res_User"_s, u""_s},
               {u"Res_MacID"_s, u""_s}});
}

// The redemptions go to member 1 whatever the count, so members has to be at least 1 for them to
// belong to a member row.
void seedMembers(Database &db, Side side, int store, int members, const QDate &today) {
    for (int member = 1; member <= members; ++member) {
        // Joining dates lie 30 to 729 days back; member 1 joined 83 days ago.
        insertMember(db, side, store, member, today.addDays(-(30 + member * 53 % 700)));
        // Sales lie 1 to 120 days back, never today. Sale numbers do not follow the dates: member
        // 1 has sale 1 at 29 days ago and sale 2 at 46.
        for (int sale = 1; sale <= 2; ++sale)
            insertSale(db, side, store, member, sale, today.addDays(-((member * 11 + sale * 17) % 120 + 1)));
    }
    // Both redemptions can use sequence 1 because their numbers have different prefixes, RR and
    // RI. Later redemptions for this store must start at 2.
    insertPointsRedemption(db, side, store, 1, 1, today.addDays(-5));
    insertItemRedemption(db, side, store, 1, 1, today.addDays(-4));
}

} // namespace estate
