#include "db/platform/FreeTdsSection.h"

#include "base/SysGlobals.h"
#include "db/platform/DbError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

const QString kSection = QStringLiteral("korvane");

// FreeTDS reads a value up to ";" or "#", folds runs of blanks, and reads lines of 255 bytes.
QString confValue(const QString &value, const char *what) {
    bool fits = !value.isEmpty() && value == value.trimmed() && value.toUtf8().size() <= 200;
    for (qsizetype i = 0; fits && i < value.size(); ++i) {
        const QChar c = value.at(i);
        fits = c.unicode() >= 0x20 && c != QLatin1Char(';') && c != QLatin1Char('#') &&
               !(c.isSpace() && i > 0 && value.at(i - 1).isSpace());
    }
    if (!fits)
        throw DbError(
            QStringLiteral("%1 \"%2\" cannot be checked: FreeTDS cannot read it from its settings file "
                           "(no \";\", \"#\", control characters or double blanks, at most 200 bytes)")
                .arg(QLatin1String(what), value));
    return value;
}

QString sectionText(const QString &server, const QString &caFile) {
    QString host = server;
    QString place;
    if (const qsizetype slash = server.indexOf(QLatin1Char('\\')); slash >= 0) {
        host = server.left(slash);
        place = QStringLiteral("\tinstance = %1\n")
                    .arg(confValue(server.mid(slash + 1), "The SQL Server instance"));
    } else if (const qsizetype comma = server.indexOf(QLatin1Char(',')); comma >= 0) {
        host = server.left(comma);
        bool ok = false;
        const int port = server.mid(comma + 1).trimmed().toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            throw DbError(QStringLiteral("The SQL Server \"%1\" names no port FreeTDS can use").arg(server));
        place = QStringLiteral("\tport = %1\n").arg(port);
    }
    return QStringLiteral(
               "; Written by the Korvane service: its connections to %1 check the server's certificate.\n"
               "[%2]\n"
               "\thost = %3\n"
               "%4"
               "\tca file = %5\n"
               "\tcheck certificate hostname = yes\n")
        .arg(server.simplified(), kSection, confValue(host.trimmed(), "The SQL Server host"), place,
             confValue(caFile, "The CA file"));
}

} // namespace

QString freeTdsCheckedSection(const QString &server, const QString &caFile) {
    const QString text = sectionText(server, caFile);
    // One file per server and CA file: instances that share a home write the same bytes to it.
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const QString folder = gEXEPath + QStringLiteral("freetds");
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".conf"));
    QFile existing(path);
    if (!existing.open(QIODevice::ReadOnly) || existing.readAll() != text.toUtf8()) {
        existing.close();
        QSaveFile file(path);
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 ||
            !file.commit())
            throw DbError(
                QStringLiteral("Cannot write %1, which tells FreeTDS to check the server's certificate: %2")
                    .arg(path, file.errorString()));
    }
    qputenv("FREETDSCONF", QFile::encodeName(path));
    return kSection;
}
