#pragma once

#include <QString>

// The naming rules of an estate, shared by the creator, the report, the tests and scripts/demo.
namespace estate {

// The benchmark workloads an estate can queue, all for store 1 (see BenchScenario.h).
enum class Bench { None, CardTypes, MemberDownload, MemberUpload, FullUpload, FullDownload };

// What `korvane-estate create` builds.
struct EstateOptions {
    int stores = 3;
    int members = 5;  // members per store
    int interval = 1; // RunInterval0 of every service row, in seconds
    bool demo = false;
    Bench bench = Bench::None;
    int count = 1;        // triggers a benchmark workload queues
    int listedStores = 0; // stores in the loyalty store lists (the fan-out); 0: as many as stores
    QString schemaDir;    // folder holding common.sql and korvane.sql
};

inline constexpr int kMaxStores = 999;
// Stores a store list may name without a database of their own: four-digit branch codes.
inline constexpr int kMaxListedStores = 9999;
inline constexpr int kMaxBenchTriggers = 1000000;
inline constexpr int kMaxMembers = 99998; // leaves room for the member the demo enrols

inline const QString kCompany = QStringLiteral("01");
inline const QString kCompanyName = QStringLiteral("Meridale Outfitters Ltd");
inline const QString kHeadOfficeBranch = QStringLiteral("000");
inline const QString kCommonFile = QStringLiteral("common.db");
inline const QString kHeadOfficeFile = QStringLiteral("hq.db");
inline const QString kSettingsFile = QStringLiteral("Korvane.ini");
inline const QString kSuite = QStringLiteral("KORVANE");
inline const QString kServiceName = QStringLiteral("PLOXARD");
inline const QString kProgramName = QStringLiteral("Morvelintaxis");

// The schema/sqlite folder installed beside the running program (<prefix>/share/korvane/sqlite
// for <prefix>/bin), else the one in this source tree.
QString defaultSchemaDir();

// Which side's loyalty tables: head office's "GSMVIP..." or a store's "POSVIP...".
enum class Side { HeadOffice, Store };
QString vipTable(Side side, const QString &name);

// Store 1 is branch "001" in "store01.db".
QString storeBranch(int store);
QString storeFile(int store);
QString storeName(int store);

// Member i (from 1) of a store: store * 100000 + i, so numbers never collide across stores.
qint64 memberNo(int store, int member);
// The member the demo enrols at each store, one past the store's seeded members.
qint64 enrolledMemberNo(int store, int members);

// The store after this one, wrapping round: the origin of what head office sends a store in the demo.
int nextStore(int store, int stores);

// Document numbers: prefix, branch and sequence ("INV001-000012").
QString documentNo(const QString &prefix, int store, int sequence);

} // namespace estate
