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
        insertTrigger(hq, kBenchStore, {u"VIPALM"_s, {}, {}, {}, {}, {}}, by);
        break;
    default:
        break;
    }
}

void seedBenchStore(Database &db, const EstateOptions &options, int store, const QDate &today) {
    if (store != kBenchStore)
        return;
    const Stamp by = tillStamp(store, today);
    if (options.bench == Bench::MemberUpload)
        for (int k = 0; k < options.count; ++k)
            insertTrigger(db, store, {u"VIPVMU"_s, {}, {}, memberInTurn(store, k, options.members), {}, {}},
                          by);
    else if (options.bench == Bench::FullUpload)
        insertTrigger(db, store, {u"VIPBUM"_s, {}, {}, {}, {}, {}}, by);
}

} // namespace estate
