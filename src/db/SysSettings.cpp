/*
 * Finds the settings file and copies its values into the program's globals, which the connection
 * code reads later. Text values go through a table that pairs each key with its default and its
 * target, while numbers are checked one by one. Relative paths are resolved last, against the
 * folder of the settings file.
 */
#include "db/SysSettings.h"

#include "base/SysGlobals.h"
#include "db/IniFile.h"
#include "db/platform/PlatformSettings.h"

#include <QDir>
#include <QFileInfo>

QString sfg_SettingsFilePath() {
    // A path already in gIniFile wins, then the environment variable, then the fixed default; a
    // variable set to an empty string counts as not set.
    if (!gIniFile.isEmpty())
        return gIniFile;
    const QString env = qEnvironmentVariable("KORVANE_INI");
    return env.isEmpty() ? QStringLiteral("/etc/korvane/Korvane.ini") : env;
}

bool sfg_ReadSysReg() {
    const QString path = sfg_SettingsFilePath();
    // Both early returns come before the first assignment, so a missing or unreadable file leaves
    // the globals as they were.
    if (!QFileInfo(path).isFile())
        return false;
    IniFile ini;
    if (!ini.load(path))
        return false;
    // One row of the table: where a value stands in the file, what replaces it when missing, and
    // the global it is written to.
    struct Key {
        const char *section;
        const char *key;
        const char *fallback;
        QString *global;
    };
    // In the file's documented order; a missing key yields its default.
    const Key keys[] = {
        {"System", "Format", "A", &gRegFmt},
        {"Common", "Connector", "", &gCmnConnector},
        {"Common", "Host", "", &gCmnHost},
        {"Common", "User", "", &gCmnUser},
        {"Common", "Pswd", "", &gCmnPswd},
        {"Common", "DBName", "", &gCmnDBName},
        {"Common", "OnAzure", "N", &gCmnAzure},
        {"Common", "SvrCat", "", &gSvrCatCode},
        {"Local", "Connector", "", &gLocConnector},
        {"Local", "Host", "", &gLocHost},
        {"Local", "User", "", &gLocUser},
        {"Local", "Pswd", "", &gLocPswd},
        {"Local", "DBName", "", &gLocDBName},
        {"Local", "StandAloneTill", "Y", &gLocStandAlone},
        {"Local", "OnAzure", "N", &gLocAzure},
        {"Till", "Connector", "", &gKRVConnector},
        {"Till", "Host", "", &gTillHost},
        {"Till", "User", "", &gTillUser},
        {"Till", "Pswd", "", &gTillPswd},
        {"Till", "DBName", "", &gTillDBName},
        {"Till", "AllowDBConnect", "N", &gTillAllowDBConnect},
        {"Till", "OnAzure", "N", &gTillAzure},
        {"Till", "Company", "", &gCO},
        {"Till", "Branch", "", &gBranch},
        {"Till", "FixIP", "N", &gFixIP},
        {"Service", "OdbcDriver", "FreeTDS", &gOdbcDriver},
        {"Service", "MetricsFile", "", &gMetricsFile},
        {"Service", "Encrypt", "require", &gOdbcEncrypt},
        {"Service", "CAFile", "", &gOdbcCAFile},
    };
    // Each global is overwritten on every read, so a key removed from the file goes back to its
    // default instead of keeping the earlier value.
    for (const Key &k : keys)
        *k.global =
            ini.value(QLatin1String(k.section), QLatin1String(k.key), QString::fromLatin1(k.fallback));
    // Driver waits in whole seconds, the purge age in whole days; a value that is not one keeps its
    // default.
    const auto wholeNumber = [&ini](const char *key, int fallback) {
        // toInt rejects text such as "30s" or "2.5", and a missing key arrives as an empty string,
        // which fails too. With a fallback of 30, "-5" gives 30, while "0" is accepted and gives
        // 0.
        bool ok = false;
        const int value = ini.value(QStringLiteral("Service"), QLatin1String(key), QString()).toInt(&ok);
        return ok && value >= 0 ? value : fallback;
    };
    gLoginTimeout = wholeNumber("LoginTimeout", 30);
    gQueryTimeout = wholeNumber("QueryTimeout", 300);
    gBusyTimeout = wholeNumber("BusyTimeout", 10);
    gPurgeAfterDays = wholeNumber("PurgeAfterDays", 0);
    // Must be set before the certificate path below is resolved against it; RowClaim also uses it
    // to place its lock files.
    gEmbeddedBaseDir = QFileInfo(path).absolutePath();
    // An empty path counts as relative, so it needs its own test or it would turn into the folder
    // itself. With the default settings file, "certs/ca.pem" becomes "/etc/korvane/certs/ca.pem",
    // while "system" in any letter case stays as written.
    if (QFileInfo(gOdbcCAFile).isRelative() && !gOdbcCAFile.isEmpty() &&
        gOdbcCAFile.compare(QLatin1String("system"), Qt::CaseInsensitive) != 0)
        gOdbcCAFile = QDir(gEmbeddedBaseDir).filePath(gOdbcCAFile);
    return true;
}
