#include "estate/BenchScenario.h"

#include "estate/SeedStamp.h"
#include "estate/TriggerSeed.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace estate {
namespace {

const std::pair<Bench, const char *> kNames[] = {{Bench::CardTypes, "bench-card-types"},
                                                 {Bench::MemberDownload, "bench-member-download"},
                                                 {Bench::MemberUpload, "bench-member-upload"},
                                                 {Bench::FullUpload, "bench-full-upload"},
                                                 {Bench::FullDownload, "bench-full-download"}};

constexpr int kBenchStore = 1;

// The member the k-th trigger (from 0) names: the store's members in turn.
QString memberInTurn(int store, int k, int members) {
    return QString::number(memberNo(store, k % members + 1));
}

// What the source side changed since the other side last heard, so that every update a transfer
// makes shows in the rows: a new phone number, a category and a card re-stamped or re-issued,
// a point more on every sale.
void changeSource(Database &db, Side side) {
    db.exec(u"UPDATE %1 SET [CellNo] = '083' || substr([CellNo], 4), [DTOTime] = '12:00:00'"_s.arg(
        vipTable(side, u"Members"_s)));
    db.exec(u"UPDATE %1 SET [DTOTime] = '12:00:00'"_s.arg(vipTable(side, u"MemCats"_s)));
    db.exec(u"UPDATE %1 SET [NewCardNo] = [NewCardNo] || 'R', [DTOTime] = '12:00:00'"_s.arg(
        vipTable(side, u"MemCards"_s)));
    for (const QString &table : {u"Docs"_s, u"Txan"_s})
        db.exec(u"UPDATE %1 SET [Points] = [Points] + 1"_s.arg(vipTable(side, table)));
}

// What the target side has not heard of at all, so that the inserts show too: every tenth member
// and the history of every other member.
void dropFromTarget(Database &db, Side side) {
    db.exec(u"DELETE FROM %1 WHERE [VIPNo] % 10 = 0"_s.arg(vipTable(side, u"Members"_s)));
    for (const QString &table : {u"MemCats"_s, u"MemCards"_s, u"Docs"_s, u"Txan"_s})
        db.exec(u"DELETE FROM %1 WHERE [VIPNo] % 2 = 0"_s.arg(vipTable(side, table)));
}

} // namespace

Bench benchByName(const QString &name) {
    for (const auto &[bench, text] : kNames)
        if (name == QLatin1String(text))
            return bench;
    return Bench::None;
}

QString benchName(Bench bench) {
    for (const auto &[b, text] : kNames)
        if (b == bench)
            return QLatin1String(text);
    return {};
}

QString benchProblem(const EstateOptions &options) {
    if (options.bench == Bench::None)
        return {};
    if (options.demo)
        return u"a benchmark workload and the demo cannot share an estate"_s;
    if (options.count < 1 || options.count > kMaxBenchTriggers)
        return u"--count must be between 1 and %1"_s.arg(kMaxBenchTriggers);
    if (options.bench == Bench::MemberDownload && options.stores < 2)
        return u"bench-member-download takes the members of store 2: give --stores 2 or more"_s;
    return {};
}

QList<int> memberStoresOf(const EstateOptions &options, int store) {
    if (options.bench != Bench::FullUpload || store != kBenchStore)
        return {store};
    QList<int> all;
    for (int s = 1; s <= options.stores; ++s)
        all << s;
    return all;
}

void seedBenchHeadOffice(Database &hq, const EstateOptions &options, const QDate &today) {
    const Stamp by = headOfficeStamp(today);
    switch (options.bench) {
    case Bench::CardTypes:
        for (int k = 0; k < options.count; ++k)
            insertTrigger(hq, kBenchStore, {u"GSMVCT"_s, u"STD"_s, {}, {}, {}, {}}, by);
        break;
    case Bench::MemberDownload:
        for (int k = 0; k < options.count; ++k)
            insertTrigger(hq, kBenchStore, {u"VIPVMX"_s, {}, {}, memberInTurn(2, k, options.members), {}, {}},
                          by);
        break;
    case Bench::FullDownload:
        changeSource(hq, Side::HeadOffice);
        insertTrigger(hq, kBenchStore, {u"VIPALM"_s, {}, {}, {}, {}, {}}, by);
        break;
    case Bench::FullUpload:
        dropFromTarget(hq, Side::HeadOffice);
        break;
    default:
        break;
    }
}

void seedBenchStore(Database &db, const EstateOptions &options, int store, const QDate &today) {
    if (store != kBenchStore)
        return;
    const Stamp by = tillStamp(store, today);
    switch (options.bench) {
    case Bench::CardTypes:
        // The store lacks a card type head office has: each download brings it.
        db.exec(u"DELETE FROM POSVIPCardTypes WHERE [CardType] = 'PLT'"_s);
        break;
    case Bench::MemberUpload:
        changeSource(db, Side::Store);
        for (int k = 0; k < options.count; ++k)
            insertTrigger(db, store, {u"VIPVMU"_s, {}, {}, memberInTurn(store, k, options.members), {}, {}},
                          by);
        break;
    case Bench::FullUpload:
        changeSource(db, Side::Store);
        insertTrigger(db, store, {u"VIPBUM"_s, {}, {}, {}, {}, {}}, by);
        break;
    case Bench::FullDownload:
        dropFromTarget(db, Side::Store);
        break;
    default:
        break;
    }
}

} // namespace estate
