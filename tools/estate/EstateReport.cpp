/*
 * Reads an estate back and renders it as text. The settings file leads to the common database,
 * whose service rows name the other databases; each of those gets a section of row counts,
 * followed by one section per requested member. A problem with the settings or the common database
 * throws, while another database that is missing or not embedded only gets a line saying so. File
 * existence is tested before opening, because SQLite would otherwise create an empty database.
 */
#include "estate/EstateReport.h"

#include "db/IniFile.h"
#include "db/platform/Connection.h"
#include "estate/EstateDb.h"
#include "estate/EstateLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace estate {
namespace {

// Lines with a deeper indent or a narrower column subtract 2 from this width, so change those
// places with it.
constexpr int kLabelWidth = 24;

// One database that the service rows name.
struct Named {
    // Also the text shown in the report and the key by which duplicates are recognised.
    QString file; // as the row names it
    QString path; // resolved against the estate folder
    // False for a database reached through another connector, which the report lists without
    // opening.
    bool embedded;
    Side side;
    // Taken from the first service row that names the file; for a store they look up its branch
    // name.
    QString co, branch;
};

QString countLine(const QString &label, qint64 value, const QString &note = {}) {
    // A label longer than the column is not cut and pushes the number to the right.
    QString line = u"  "_s + label.leftJustified(kLabelWidth) + QString::number(value).rightJustified(6);
    if (!note.isEmpty())
        line += u"   "_s + note;
    return line + u"\n"_s;
}

// An absolute path in the settings or a service row is used as it stands, so a database may lie
// outside the estate folder.
QString resolve(const QString &dir, const QString &file) {
    return QFileInfo(file).isRelative() ? QDir(dir).filePath(file) : file;
}

QString commonSection(Database &db, const QString &file) {
    QString out = file + u"  (common database)\n"_s;
    // No matching row gives an invalid value, which is printed as "missing" below and not treated
    // as an error.
    const QVariant version =
        db.scalar(u"SELECT [Version] FROM vcVersions WHERE [PgmName] = ?"_s, {kProgramName});
    out += countLine(u"services"_s, db.count(u"vcServicesIC"_s));
    out += countLine(u"program versions"_s, db.count(u"vcVersions"_s),
                     version.isValid() ? kProgramName + u" "_s + version.toString()
                                       : kProgramName + u" missing"_s);
    out += countLine(u"menu entries"_s, db.count(u"vcMainMenu"_s));
    out += countLine(u"parameter catalogue"_s, db.count(u"vcSysParmControl"_s));
    out += countLine(u"access catalogue"_s, db.count(u"vcSysAccess"_s));
    return out;
}

QString triggerLines(Database &db) {
    // The nested maps sort by type and then by status text, so the report does not depend on the
    // order in which the grouped rows arrive.
    QMap<QString, QMap<QString, qint64>> byType;
    for (const QVariantMap &r :
         db.rows(u"SELECT [TxTp], [Status], COUNT(*) AS [N] FROM SVRTrig GROUP BY [TxTp], [Status]"_s))
        byType[r.value(u"TxTp"_s).toString()][r.value(u"Status"_s).toString()] = r.value(u"N"_s).toLongLong();
    if (byType.isEmpty())
        return u"  triggers                none\n"_s;
    QString out = u"  triggers (status:count)\n"_s;
    for (auto type = byType.cbegin(); type != byType.cend(); ++type) {
        QMap<QString, qint64> statuses = type.value();
        // Reading an absent key gives 0, so these two lines keep a present count and add a zero
        // for an absent one. A type with four rows in status 0 alone prints "0:4 9:0".
        statuses.insert(u"0"_s, statuses.value(u"0"_s));
        statuses.insert(u"9"_s, statuses.value(u"9"_s));
        QStringList cells;
        for (auto s = statuses.cbegin(); s != statuses.cend(); ++s)
            cells << s.key() + u":"_s + QString::number(s.value());
        out += u"    "_s + type.key().leftJustified(kLabelWidth - 2) + cells.join(u" "_s) + u"\n"_s;
    }
    return out;
}

QString databaseSection(Database &db, const Named &n) {
    QString title;
    if (n.side == Side::HeadOffice) {
        title = n.file + u"  (head office)\n"_s;
    } else {
        // The name comes from the store's own database. Without a matching SysBranch row the title
        // shows company and branch alone, such as "(store 01/001)".
        const QString name =
            db.scalar(u"SELECT [BRName] FROM SysBranch WHERE [CO] = ? AND [Branch] = ?"_s, {n.co, n.branch})
                .toString();
        title = n.file + u"  (store "_s + n.co + u"/"_s + n.branch +
                (name.isEmpty() ? u""_s : u" "_s + name) + u")\n"_s;
    }
    // Picks the table family by side, so one list of lines serves head office and stores: Members
    // becomes GSMVIPMembers or POSVIPMembers. Tables written out in full below have the same name
    // on both sides.
    auto vip = [&n](const QString &name) { return vipTable(n.side, name); };
    auto withStatus = [&db](const QString &table, const QString &status) {
        // A table name cannot be bound as a value, so it goes into the text in brackets; only the
        // status is bound.
        return db.scalar(u"SELECT COUNT(*) FROM [%1] WHERE [Status] = ?"_s.arg(table), {status}).toLongLong();
    };
    QString out = title;
    out += countLine(u"members"_s, db.count(vip(u"Members"_s)));
    out += countLine(u"member categories"_s, db.count(vip(u"MemCats"_s)));
    out += countLine(u"member cards"_s, db.count(vip(u"MemCards"_s)));
    out += countLine(u"documents"_s, db.count(vip(u"Docs"_s)));
    out += countLine(u"transactions"_s, db.count(vip(u"Txan"_s)));
    out += countLine(u"stock documents"_s, db.count(u"DOCHeader"_s),
                     QString::number(db.count(u"DOCDetails"_s)) + u" lines"_s);
    out += countLine(u"device notices"_s, db.count(u"POSVIPDeviceTriggers"_s),
                     QString::number(withStatus(u"POSVIPDeviceTriggers"_s, u"0"_s)) + u" pending"_s);
    out += countLine(u"card types"_s, db.count(vip(u"CardTypes"_s)));
    out += countLine(u"categories"_s, db.count(vip(u"Category"_s)));
    out += countLine(u"contracts"_s, db.count(vip(u"Contracts"_s)));
    out += countLine(u"packages"_s, db.count(vip(u"Package"_s)));
    out += countLine(u"progress levels"_s, db.count(vip(u"Progress"_s)),
                     QString::number(db.count(vip(u"ProgressSub"_s))) + u" sub-levels"_s);
    out += countLine(u"stores"_s, db.count(vip(u"Stores"_s)),
                     QString::number(withStatus(vip(u"Stores"_s), u"A"_s)) + u" active"_s);
    out += countLine(u"reward schemes"_s, db.count(u"POSVIPRewardHdr"_s),
                     QString::number(db.count(u"POSVIPRewardDet"_s)) + u" lines, "_s +
                         QString::number(db.count(u"POSVIPRewardCats"_s)) + u" categories"_s);
    // Triggers come last because their number of lines varies with the types queued.
    out += triggerLines(db);
    return out;
}

QString memberSection(qint64 vipNo, const QList<Named> &named) {
    // Runs parallel to tables below: entry c is the heading for the count from table c. Add or
    // move entries in both, and keep members first, as the presence test relies on index 0.
    const QStringList columns = {u"members"_s, u"categories"_s, u"cards"_s, u"documents"_s,
                                 u"transactions"_s};
    const QStringList tables = {u"Members"_s, u"MemCats"_s, u"MemCards"_s, u"Docs"_s, u"Txan"_s};
    QStringList foundIn;
    QString rowsText;
    for (const Named &n : named) {
        // Skipped databases get no line here; their state was already given in the main part of
        // the report.
        if (!n.embedded || !QFileInfo(n.path).isFile())
            continue;
        Database db(n.path);
        QString line = u"  "_s + n.file.leftJustified(kLabelWidth - 2);
        bool present = false;
        for (int c = 0; c < tables.size(); ++c) {
            const qint64 count =
                db.scalar(u"SELECT COUNT(*) FROM [%1] WHERE [VIPNo] = ?"_s.arg(vipTable(n.side, tables[c])),
                          {vipNo})
                    .toLongLong();
            // Only a row in the members table counts as being found. A database with documents but
            // no member row still shows its counts, yet is left out of "found in".
            present = present || (c == 0 && count > 0);
            // Two wider than the heading, as in the header line below, so "members" gives a column
            // of 9 and the numbers end under its last letter.
            line += QString::number(count).rightJustified(columns[c].size() + 2);
        }
        if (present)
            foundIn << n.file;
        rowsText += line + u"\n"_s;
    }
    // Put together after the loop because the "found in" line precedes the table but is known only
    // once all databases have been read.
    QString out = u"Member "_s + QString::number(vipNo) + u"\n"_s;
    out += u"  "_s + u"found in"_s.leftJustified(kLabelWidth - 2) +
           (foundIn.isEmpty() ? u"no database"_s : foundIn.join(u", "_s)) + u"\n"_s;
    QString header = u"  "_s + u"database"_s.leftJustified(kLabelWidth - 2);
    for (const QString &c : columns)
        header += c.rightJustified(c.size() + 2);
    return out + header + u"\n"_s + rowsText;
}

// Head office first, then the stores in the order of the service rows; each database once.
QList<Named> namedDatabases(Database &common, const QString &dir) {
    QList<Named> headOffices, stores;
    QStringList seen;
    // Sorting by RecID fixes the order of the stores in the report.
    const auto rows = common.rows(u"SELECT [CO], [Branch], [LocDBConnector], [LocDBDBase], [RemDBConnector], "
                                  u"[RemDBDBase] FROM vcServicesIC ORDER BY [RecID]"_s);
    for (const QVariantMap &r : rows) {
        const QString co = r.value(u"CO"_s).toString();
        const QString branch = r.value(u"Branch"_s).toString();
        // In each service row the remote database is taken as head office and the local one as the
        // store, which decides the table names used later.
        const Named remote = {r.value(u"RemDBDBase"_s).toString(),
                              {},
                              Connection::isEmbeddedConnector(r.value(u"RemDBConnector"_s).toString()),
                              Side::HeadOffice,
                              co,
                              branch};
        const Named local = {r.value(u"LocDBDBase"_s).toString(),
                             {},
                             Connection::isEmbeddedConnector(r.value(u"LocDBConnector"_s).toString()),
                             Side::Store,
                             co,
                             branch};
        // Taken by value because the path is filled in on the copy. Remote goes first, so a file
        // that one row names on both sides is listed as head office.
        for (Named n : {remote, local}) {
            // Three rows that share hq.db yield one entry. Names are compared as written, so two
            // spellings of one path count as two databases.
            if (seen.contains(n.file))
                continue;
            seen << n.file;
            n.path = resolve(dir, n.file);
            (n.side == Side::HeadOffice ? headOffices : stores) << n;
        }
    }
    return headOffices + stores;
}

} // namespace

QString estateReport(const QString &dir, const QList<qint64> &members) {
    const QString settings = QDir(dir).filePath(kSettingsFile);
    IniFile ini;
    if (!ini.load(settings))
        throw std::runtime_error(("cannot read " + settings).toStdString());
    // Tested before the name is used as a file, since DBName is treated as a path only for an
    // embedded connector.
    if (!Connection::isEmbeddedConnector(ini.value(u"Common"_s, u"Connector"_s)))
        throw std::runtime_error(
            ("the common database of " + settings + " is not an embedded one").toStdString());
    const QString commonFile = ini.value(u"Common"_s, u"DBName"_s);
    const QString commonPath = resolve(dir, commonFile);
    if (!QFileInfo(commonPath).isFile())
        throw std::runtime_error(("no common database " + commonPath).toStdString());

    QString out = u"Korvane estate "_s + QDir(dir).absolutePath() + u"\n\n"_s;
    QList<Named> named;
    {
        // The block closes the common database before the others are opened. The list outlives it
        // because its entries hold plain values and no open query.
        Database common(commonPath);
        out += commonSection(common, commonFile);
        named = namedDatabases(common, dir);
    }
    for (const Named &n : named) {
        out += u"\n"_s;
        if (!n.embedded) {
            out += n.file + u"  (SQL Server database, not read)\n"_s;
        } else if (!QFileInfo(n.path).isFile()) {
            out += n.file + u"  (missing)\n"_s;
        } else {
            Database db(n.path);
            out += databaseSection(db, n);
        }
    }
    // A number that no database knows still gets its section, with "no database" and zero counts.
    for (qint64 vipNo : members)
        out += u"\n"_s + memberSection(vipNo, named);
    return out;
}

} // namespace estate
