/*
 * Writes the text of a failed batch below the program folder, creating missing folders first.
 */
#include "db/SqlErrorFile.h"

#include "base/SysGlobals.h"
#include "db/platform/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void sfg_SaveSQLErrorFile(const QString &relativePath, const QString &text) {
    const QString path = gEXEPath + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The flush brings out a late write error, such as a full disk, while it can still be thrown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        file.write(text.toUtf8()) < 0 || !file.flush())
        throw DbError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}
