#include "db/platform/TextCollation.h"

#include "db/platform/SqliteHandle.h"

#include <QChar>
#include <QList>
#include <QString>

#include <sqlite3.h>

#include <algorithm>

namespace {

QByteArrayView withoutTrailingBlanks(QByteArrayView s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return s.first(n);
}

unsigned char asciiLower(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

int collate(void *, int la, const void *a, int lb, const void *b) {
    return compareText(QByteArrayView(static_cast<const char *>(a), la),
                       QByteArrayView(static_cast<const char *>(b), lb));
}

} // namespace

int compareText(QByteArrayView a, QByteArrayView b) {
    a = withoutTrailingBlanks(a);
    b = withoutTrailingBlanks(b);
    // Up to the first byte that is not ASCII, folding ASCII letters is all the full folding does:
    // a difference there, or the end of either text, decides.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i < n; ++i) {
        if ((static_cast<unsigned char>(a[i]) | static_cast<unsigned char>(b[i])) >= 0x80)
            break;
        const unsigned char x = asciiLower(a[i]);
        const unsigned char y = asciiLower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i == n)
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    // Full case folding per code point, so that every alphabet folds and no accent is lost.
    const QList<uint> x = QString::fromUtf8(a).toCaseFolded().toUcs4();
    const QList<uint> y = QString::fromUtf8(b).toCaseFolded().toUcs4();
    const auto [ix, iy] = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
    if (ix == x.end())
        return iy == y.end() ? 0 : -1;
    if (iy == y.end())
        return 1;
    return *ix < *iy ? -1 : 1;
}

bool registerTextCollation(sqlite3 *db) {
    return sqlite3_create_collation(db, "TSQL_CI", SQLITE_UTF8, nullptr, collate) == SQLITE_OK;
}

bool registerTextCollation(const QSqlDatabase &db) {
    sqlite3 *raw = sqliteHandle(db);
    return raw && registerTextCollation(raw);
}
