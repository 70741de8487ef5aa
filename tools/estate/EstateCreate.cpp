/*
 * Turns a set of options into a folder holding a settings file, a common database, a head-office
 * database and one database per store. Options and folder are checked in full before anything is
 * written. Each database then gets its schema and its seeds, with the demo and benchmark queues
 * last because their triggers refer to rows seeded before them. One date, read once, is passed to
 * all the seeding.
 */
#include "estate/EstateCreate.h"

#include "base/SysGlobals.h"
#include "estate/BenchScenario.h"
#include "estate/CommonSeed.h"
#include "estate/CompanySeed.h"
#include "estate/DemoScenario.h"
#include "estate/EstateDb.h"
#include "estate/MemberSeed.h"
#include "estate/ReferenceSeed.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace estate {
namespace {

[[noreturn]] void refuse(const QString &why) {
    throw std::runtime_error(why.toStdString());
}

// Runs before the folder is touched, so a refused request leaves nothing behind.
void validate(const EstateOptions &options) {
    if (options.stores < 1 || options.stores > kMaxStores)
        refuse(u"the number of stores must be between 1 and %1"_s.arg(kMaxStores));
    if (options.members < 1 || options.members > kMaxMembers)
        refuse(u"the number of members per store must be between 1 and %1"_s.arg(kMaxMembers));
    if (options.interval < 0)
        refuse(u"the interval cannot be negative"_s);
    // Zero means as many as there are stores. With 3 stores, 2 is refused while 0 and 3 up to
    // kMaxListedStores pass.
    if (options.listedStores != 0 &&
        (options.listedStores < options.stores || options.listedStores > kMaxListedStores))
        refuse(u"the number of listed stores must be between the number of stores and %1"_s.arg(
            kMaxListedStores));
    if (const QString problem = benchProblem(options); !problem.isEmpty())
        refuse(problem);
    // createDatabase would also fail on a missing schema, but only after the folder and some of
    // the files had been made.
    for (const QString &file : {u"common.sql"_s, u"korvane.sql"_s})
        if (!QFileInfo(QDir(options.schemaDir).filePath(file)).isFile())
            refuse(u"no %1 in the schema folder %2"_s.arg(file, options.schemaDir));
}

// Opening for writing empties an existing file; createEstate has already refused a folder that
// holds one. DBName is relative, and the report resolves it against the estate folder.
void writeSettings(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        refuse(u"cannot write "_s + path);
    file.write("; Embedded estate made by korvane-estate. Database names are files in this folder.\n"
               "[Common]\n"
               "Connector=SQLite\n"
               "DBName=common.db\n"
               "\n"
               "[Service]\n"
               "OdbcDriver=FreeTDS\n");
}

// Every seed of one database commits together.
template <typename Seed>
void seed(const QString &path, const QString &schemaDir, const QString &schema, Seed fill) {
    // The schema is committed through its own connection, closed before the next one opens. If
    // fill throws, the connection closes without a commit and SQLite drops the seeded rows, but
    // the tables stay.
    createDatabase(path, schemaDir, schema);
    Database db(path);
    db.begin();
    fill(db);
    db.commit();
}

} // namespace

QStringList createEstate(const QString &dir, const EstateOptions &options) {
    validate(options);
    // One list serves both the check for existing files and the return value, so a new kind of
    // file added here is covered by both.
    QStringList files = {kSettingsFile, kCommonFile, kHeadOfficeFile};
    for (int store = 1; store <= options.stores; ++store)
        files << storeFile(store);
    const QDir folder(dir);
    // Files already written stay in place when a later step throws, and this check then refuses
    // the folder until they are removed.
    for (const QString &file : files)
        if (QFileInfo::exists(folder.filePath(file)))
            refuse(u"%1 already holds %2: give a new or empty folder"_s.arg(dir, file));
    if (!QDir().mkpath(dir))
        refuse(u"cannot create the folder "_s + dir);

    // The machine clock hook wins when it is set. Reading the date once keeps all databases on the
    // same day, even when the run passes midnight.
    const QDate today = gMachineClock ? gMachineClock().date() : QDate::currentDate();
    QList<int> stores;
    for (int store = 1; store <= options.stores; ++store)
        stores << store;
    const int listed = options.listedStores == 0 ? options.stores : options.listedStores;

    writeSettings(folder.filePath(kSettingsFile));
    seed(folder.filePath(kCommonFile), options.schemaDir, u"common.sql"_s,
         [&](Database &db) { seedCommon(db, options, today); });
    // Head office gets the branches and members of all stores, while a store gets its own branch
    // and the members memberStoresOf names.
    seed(folder.filePath(kHeadOfficeFile), options.schemaDir, u"korvane.sql"_s, [&](Database &db) {
        seedCompany(db, stores, true, today);
        seedReferenceTables(db, Side::HeadOffice, true, today);
        seedStoreList(db, Side::HeadOffice, listed);
        seedRewardSchemes(db, stores, true, today);
        for (int store : stores)
            seedMembers(db, Side::HeadOffice, store, options.members, today);
        if (options.demo)
            seedDemoHeadOffice(db, options, today);
        seedBenchHeadOffice(db, options, today);
    });
    // In the demo the stores are one reference change behind head office.
    for (int store : stores)
        seed(folder.filePath(storeFile(store)), options.schemaDir, u"korvane.sql"_s, [&](Database &db) {
            seedCompany(db, {store}, false, today);
            // False in the demo, which leaves the store without the newest reference change; the
            // reward schemes below follow the same flag. The head-office triggers of the demo
            // depend on that gap.
            seedReferenceTables(db, Side::Store, !options.demo, today);
            seedStoreList(db, Side::Store, listed);
            seedRewardSchemes(db, {store}, !options.demo, today);
            for (int owner : memberStoresOf(options, store))
                seedMembers(db, Side::Store, owner, options.members, today);
            if (options.demo)
                seedDemoStore(db, options, store, today);
            seedBenchStore(db, options, store, today);
        });
    return files;
}

} // namespace estate
