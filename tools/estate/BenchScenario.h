#pragma once

#include "estate/EstateDb.h"
#include "estate/EstateLayout.h"

#include <QDate>
#include <QList>
#include <QString>

// The benchmark workloads: pending triggers for store 1 only (the benchmark runs the service on
// that one service row), sized by EstateOptions::count.
//   CardTypes       count "GSMVCT" at head office: a card-type download, three rows each;
//   MemberDownload  count "VIPVMX" at head office for the members of store 2, in turn;
//   MemberUpload    count "VIPVMU" in store 1's queue for its own members, in turn, each fanned out
//                   to every other store of the store list (--listed-stores);
//   FullUpload      one "VIPBUM" in store 1's queue; store 1 holds the members of every store, as
//                   after a full download, so the upload walks stores x members members;
//   FullDownload    one "VIPALM" at head office: every member of head office into store 1.
namespace estate {

// The workload named on the command line ("bench-card-types", ...); Bench::None for any other name.
Bench benchByName(const QString &name);
QString benchName(Bench bench);

// Empty when the options suit the workload, else why not.
QString benchProblem(const EstateOptions &options);

// The stores whose members the database of this store holds.
QList<int> memberStoresOf(const EstateOptions &options, int store);

void seedBenchHeadOffice(Database &hq, const EstateOptions &options, const QDate &today);
void seedBenchStore(Database &db, const EstateOptions &options, int store, const QDate &today);

} // namespace estate
