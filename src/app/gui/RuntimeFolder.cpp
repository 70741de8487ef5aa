/*
 * Points XDG_RUNTIME_DIR at a per-user folder when it is unset or empty; every early return leaves
 * the environment as it was.
 */
#include "app/gui/RuntimeFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

void provideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t user = geteuid();
    const QByteArray path =
        QFile::encodeName(QDir::tempPath()) + "/korvane-runtime-" + QByteArray::number(user);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat folder {};
    // lstat does not follow a symbolic link, so a link of that name fails S_ISDIR.
    if (lstat(path.constData(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != user ||
        (folder.st_mode & 0777) != 0700)
        return;
    qputenv("XDG_RUNTIME_DIR", path);
}
