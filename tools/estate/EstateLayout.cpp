/*
 * Derives the names, numbers and paths of an estate from a store or member number, so that creator
 * and readers agree without storing them. Apart from the schema folder lookup, the functions are
 * pure arithmetic and formatting.
 */
#include "estate/EstateLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace estate {

QString defaultSchemaDir() {
    // An installed tool has no source tree: its schema is installed beside it.
    if (QCoreApplication::instance()) {
        // The program's folder is known only once an application object exists. A program in
        // /opt/k/bin looks in /opt/k/share/korvane/sqlite.
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../share/korvane/sqlite"));
        if (QFileInfo(installed).isDir())
            return installed;
    }
    // Fixed at compile time and returned without checking that it exists; createEstate checks for
    // the schema files.
    return QStringLiteral(KORVANE_SOURCE_DIR "/schema/sqlite");
}

QString vipTable(Side side, const QString &name) {
    return (side == Side::HeadOffice ? QStringLiteral("GSMVIP") : QStringLiteral("POSVIP")) + name;
}

QString storeBranch(int store) {
    // Three is a minimum width: 7 gives "007", while listed store 1234 keeps all four digits.
    return QStringLiteral("%1").arg(store, 3, 10, QLatin1Char('0'));
}

QString storeFile(int store) {
    return QStringLiteral("store%1.db").arg(store, 2, 10, QLatin1Char('0'));
}

QString storeName(int store) {
    static const char *const towns[] = {"Harbourside", "Eastgate",  "Millbrook", "Northcliff", "Riverside",
                                        "Westfield",   "Southport", "Hillcrest", "Lakeside",   "Oakridge"};
    constexpr int count = sizeof towns / sizeof towns[0];
    // Stores count from 1, so store 10 takes the last town and store 11 becomes "Store 011". Zero
    // or less must not be passed, as it would index before the array.
    return store <= count ? QString::fromLatin1(towns[store - 1])
                          : QStringLiteral("Store ") + storeBranch(store);
}

qint64 memberNo(int store, int member) {
    // Widened before multiplying so the product is computed in 64 bits. Each store owns a block of
    // 100000 numbers, which holds as long as member stays below 100000.
    return qint64(store) * 100000 + member;
}

qint64 enrolledMemberNo(int store, int members) {
    return memberNo(store, members + 1);
}

int nextStore(int store, int stores) {
    // With 3 stores, 1 leads to 2 and 3 leads back to 1.
    return store % stores + 1;
}

QString documentNo(const QString &prefix, int store, int sequence) {
    return prefix + storeBranch(store) + QLatin1Char('-') +
           QStringLiteral("%1").arg(sequence, 6, 10, QLatin1Char('0'));
}

} // namespace estate
