#pragma once

#include "estate/EstateDb.h"
#include "estate/EstateLayout.h"

#include <QDate>
#include <QList>
#include <QString>

// The benchmark workloads: pending triggers for store 1 only (the benchmark runs the service on
// that one service row), sized by EstateOptions::count.
// The side a workload reads from has changed its members since the other side last heard, and the
// side it writes to lacks some rows, so that what the service writes shows in the rows it leaves.
//   CardTypes       count "GSMVCT" at head office: a card-type download, three rows each (the
//                   store lacks one);
//   MemberDownload  count "VIPVMX" at head office for the members of store 2 (new to store 1), in turn;
//   MemberUpload    count "VIPVMU" in store 1's queue for its own (changed) members, in turn, each
//                   fanned out to every other store of the store list (--listed-stores);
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
