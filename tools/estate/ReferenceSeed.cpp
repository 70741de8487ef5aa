/*
 * Fills the loyalty reference tables from short fixed lists, on either side of the estate. The
 * lists with a newest row go through seedList, which hands each row to a lambda that inserts it
 * and leaves out the last row when withNewest is false; that is how a store is put one change
 * behind head office. newestReference names those last rows, so the order of each list matters and
 * both must be changed together. The store list has no newest row and is written in full. Stamps
 * and scheme dates are counted from the today passed in.
 */
#include "estate/ReferenceSeed.h"

#include "base/ClockText.h"
#include "estate/EstateLayout.h"
#include "estate/SeedStamp.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace estate {
namespace {

// Rows older than the newest ones carry a stamp of a month ago.
Stamp referenceStamp(bool newest, const QDate &today) {
    // The newest row is stamped today at 07:45, the others 30 days earlier at the default time, so
    // a row's stamp tells which of the two it is.
    return newest ? headOfficeStamp(today, u"07:45:00"_s) : headOfficeStamp(today.addDays(-30));
}

// Each list ends with its newest row.
template <typename T, size_t N>
void seedList(const T (&items)[N], bool withNewest, const std::function<void(const T &, bool)> &insert) {
    // Without the newest row the loop stops one short: the four categories give GEN, STF and SNR
    // but not STU. A list of one row would then write nothing.
    for (size_t i = 0; i < N; ++i) {
        const bool newest = i + 1 == N;
        if (newest && !withNewest)
            break;
        // The flag is passed on so that the lambda can choose the stamp.
        insert(items[i], newest);
    }
}

// contract must be a code from seedContracts. PLT names PREM, and both are the last of their
// lists, so they are left out together and no card type points at an absent contract.
void seedCardTypes(Database &db, Side side, bool withNewest, const QDate &today) {
    struct CardType {
        QString code, description, contract;
    };
    const CardType rows[] = {{u"STD"_s, u"Standard Card"_s, u"BASIC"_s},
                             {u"GLD"_s, u"Gold Card"_s, u"BASIC"_s},
                             {u"PLT"_s, u"Platinum Card"_s, u"PREM"_s}};
    // The row type is spelled out because it cannot be deduced from a lambda passed as
    // std::function; the list length still is.
    seedList<CardType>(rows, withNewest, [&](const CardType &r, bool newest) {
        db.insert(vipTable(side, u"CardTypes"_s), stamped({{u"CO"_s, kCompany},
                                                           {u"CardType"_s, r.code},
                                                           {u"Description"_s, r.description},
                                                           {u"VIPContCode"_s, r.contract}},
                                                          referenceStamp(newest, today)));
    });
}

// STU has to stay last. insertMember gives members only GEN, STF and SNR, which are written in
// either case.
void seedCategories(Database &db, Side side, bool withNewest, const QDate &today) {
    const std::pair<QString, QString> rows[] = {{u"GEN"_s, u"General"_s},
                                                {u"STF"_s, u"Staff"_s},
                                                {u"SNR"_s, u"Senior Citizen"_s},
                                                {u"STU"_s, u"Student"_s}};
    seedList<std::pair<QString, QString>>(rows, withNewest, [&](const auto &r, bool newest) {
        db.insert(vipTable(side, u"Category"_s),
                  stamped({{u"CO"_s, kCompany}, {u"VIPCatCode"_s, r.first}, {u"Description"_s, r.second}},
                          referenceStamp(newest, today)));
    });
}

void seedContracts(Database &db, Side side, bool withNewest, const QDate &today) {
    struct Contract {
        QString code, description, device;
        double rate;
        int term;
    };
    // BASIC is the contract the older card types and packages rely on; PREM is used only by their
    // newest rows.
    const Contract rows[] = {{u"BASIC"_s, u"Basic Loyalty"_s, u"Card"_s, 0.0, 12},
                             {u"PREM"_s, u"Premium Loyalty"_s, u"Mobile App"_s, 7.5, 24}};
    seedList<Contract>(rows, withNewest, [&](const Contract &r, bool newest) {
        db.insert(vipTable(side, u"Contracts"_s), stamped({{u"CO"_s, kCompany},
                                                           {u"VIPContCode"_s, r.code},
                                                           {u"Description"_s, r.description},
                                                           {u"DeviceName"_s, r.device},
                                                           {u"ContractRate"_s, r.rate},
                                                           {u"ContractTerm"_s, r.term}},
                                                          referenceStamp(newest, today)));
    });
}

// A package names both a card type and a contract. GOLD, the last, is the only one to use PLT and
// PREM, which are missing whenever it is; BRONZE and SILVER, the ones members hold, need just the
// older codes.
void seedPackages(Database &db, Side side, bool withNewest, const QDate &today) {
    struct Package {
        QString code, description, cardType;
        double charge;
        QString method, contract;
    };
    const Package rows[] = {{u"BRONZE"_s, u"Bronze Package"_s, u"STD"_s, 0.0, u"P"_s, u"BASIC"_s},
                            {u"SILVER"_s, u"Silver Package"_s, u"GLD"_s, 20.0, u"P"_s, u"BASIC"_s},
                            {u"GOLD"_s, u"Gold Package"_s, u"PLT"_s, 49.5, u"V"_s, u"PREM"_s}};
    seedList<Package>(rows, withNewest, [&](const Package &r, bool newest) {
        db.insert(vipTable(side, u"Package"_s), stamped({{u"CO"_s, kCompany},
                                                         {u"VIPPackCode"_s, r.code},
                                                         {u"Description"_s, r.description},
                                                         {u"CardType"_s, r.cardType},
                                                         {u"CardCharge"_s, r.charge},
                                                         {u"RewardMthd"_s, r.method},
                                                         {u"VIPContCode"_s, r.contract}},
                                                        referenceStamp(newest, today)));
    });
}

// Each level has two sub-levels, "A" and "B".
void seedProgress(Database &db, Side side, bool withNewest, const QDate &today) {
    // maxLevel rises from row to row; the level number itself is not stored here but counted from
    // the position in the list.
    struct Level {
        QString code, description;
        int maxLevel;
    };
    const Level rows[] = {{u"L1"_s, u"Starter"_s, 999},
                          {u"L2"_s, u"Regular"_s, 4999},
                          {u"L3"_s, u"Frequent"_s, 9999},
                          {u"L4"_s, u"Ambassador"_s, 99999}};
    // Lives outside the lambda, which captures it by reference, so the count carries on from row
    // to row.
    int level = 0;
    seedList<Level>(rows, withNewest, [&](const Level &r, bool newest) {
        // Raised before use, so levels start at 1 and SeqNo runs 10, 20, 30, 40. Inserting a row
        // in the middle of the list renumbers those after it.
        ++level;
        const Stamp stamp = referenceStamp(newest, today);
        db.insert(vipTable(side, u"Progress"_s), stamped({{u"CO"_s, kCompany},
                                                          {u"Code"_s, r.code},
                                                          {u"Description"_s, r.description},
                                                          {u"Level"_s, level},
                                                          {u"MaxLevel"_s, r.maxLevel}},
                                                         stamp) +
                                                     Row{{u"SeqNo"_s, level * 10}});
        // The sub-levels are written with their level and share its stamp, so leaving out L4
        // leaves out its A and B as well: 3 levels and 6 sub-levels instead of 4 and 8. L1 gives
        // "Starter A" and "Starter B", both with level 1.
        for (const QString &sub : {u"A"_s, u"B"_s})
            db.insert(vipTable(side, u"ProgressSub"_s),
                      stamped({{u"CO"_s, kCompany},
                               {u"Code"_s, r.code},
                               {u"SubCode"_s, sub},
                               {u"Description"_s, r.description + u" "_s + sub},
                               {u"Level"_s, level}},
                              stamp));
    });
}

} // namespace

// Kept by hand: the values stand in the field order of NewestReference, and each must equal the
// code of the last row in its list. A row added at the end of a list needs its code entered here.
NewestReference newestReference() {
    return {u"PLT"_s, u"STU"_s, u"PREM"_s, u"GOLD"_s, u"L4"_s, u"WINTER"_s};
}

// Contracts go in before the card types that name them, and packages follow both, so each row
// comes after those it refers to.
void seedReferenceTables(Database &db, Side side, bool withNewest, const QDate &today) {
    seedContracts(db, side, withNewest, today);
    seedCardTypes(db, side, withNewest, today);
    seedCategories(db, side, withNewest, today);
    seedPackages(db, side, withNewest, today);
    seedProgress(db, side, withNewest, today);
}

// Stores are numbered from 1, and a count of 0 writes nothing. These rows carry no stamp columns.
void seedStoreList(Database &db, Side side, int stores) {
    for (int store = 1; store <= stores; ++store)
        db.insert(vipTable(side, u"Stores"_s), {{u"CO"_s, kCompany},
                                                {u"COName"_s, kCompanyName},
                                                {u"Branch"_s, storeBranch(store)},
                                                {u"BRName"_s, storeName(store)},
                                                {u"Status"_s, u"A"_s}});
}

// Every store gets its own copy of each scheme, told apart by Branch. With the newest scheme that
// makes 2 headers, 4 lines and 3 categories per store, without it 1, 2 and 1. A store listed twice
// would have its rows inserted twice.
void seedRewardSchemes(Database &db, const QList<int> &stores, bool withNewest, const QDate &today) {
    struct Line {
        QString stockCode, description;
        double fromQty, toQty;
        int points;
    };
    struct Scheme {
        QString code, description, type;
        QDate from, to;
        QList<Line> lines;
        QStringList categories;
    };
    // Counting from the first of the month makes each scheme cover whole months, and taking a day
    // off a first of the month gives the last day of the month before, whatever its length. Seeded
    // in mid-March, WELCOME runs from 1 September to 31 August and WINTER from 1 March to 31 May.
    const QDate month = QDate(today.year(), today.month(), 1);
    // WINTER must stay last, being the scheme newestReference names. The first two numbers of a
    // line are its quantity range, the third its points.
    const Scheme schemes[] = {
        {u"WELCOME"_s,
         u"Welcome Bonus"_s,
         u"P"_s,
         month.addMonths(-6),
         month.addMonths(6).addDays(-1),
         {{u"SHIRT-001"_s, u"Oxford Shirt"_s, 1, 2.5, 10}, {u"JEANS-002"_s, u"Straight Jeans"_s, 1, 999, 25}},
         {u"GEN"_s}},
        {u"WINTER"_s,
         u"Winter Double Points"_s,
         u"D"_s,
         month,
         month.addMonths(3).addDays(-1),
         {{u"COAT-010"_s, u"Wool Coat"_s, 1, 999, 50}, {u"SCARF-011"_s, u"Knit Scarf"_s, 2, 999, 15}},
         {u"GEN"_s, u"SNR"_s}}};
    for (int store : stores) {
        seedList<Scheme>(schemes, withNewest, [&](const Scheme &s, bool newest) {
            const Stamp stamp = referenceStamp(newest, today);
            // The header, lines and categories all start with this key, which is what ties them to
            // one scheme of one store.
            const Row key = {
                {u"CO"_s, kCompany}, {u"Branch"_s, storeBranch(store)}, {u"VIPRewardCode"_s, s.code}};
            db.insert(u"POSVIPRewardHdr"_s, stamped(key + Row{{u"Description"_s, s.description},
                                                              {u"FromDate"_s, dateText(s.from)},
                                                              {u"ToDate"_s, dateText(s.to)},
                                                              {u"VRType"_s, s.type},
                                                              {u"Source"_s, u"HQ"_s}},
                                                    stamp));
            for (const Line &l : s.lines)
                db.insert(u"POSVIPRewardDet"_s, stamped(key + Row{{u"StockCode"_s, l.stockCode},
                                                                  {u"LinkCode"_s, u""_s},
                                                                  {u"Description1"_s, l.description},
                                                                  {u"FromQty"_s, l.fromQty},
                                                                  {u"ToQty"_s, l.toQty},
                                                                  {u"Points"_s, l.points}},
                                                        stamp));
            // The description joins scheme and category, as in "Winter Double Points - SNR".
            for (const QString &category : s.categories)
                db.insert(u"POSVIPRewardCats"_s,
                          stamped(key + Row{{u"VIPCatCode"_s, category},
                                            {u"Description"_s, s.description + u" - "_s + category}},
                                  stamp));
        });
    }
}

} // namespace estate
