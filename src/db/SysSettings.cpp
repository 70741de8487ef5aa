#include "db/SysSettings.h"

#include "common/SysFuncGlobal.h"
#include "db/IniFile.h"
#include "db/platform/PlatformSettings.h"

#include <QFileInfo>

QString sfg_SettingsFilePath() {
    if (!gIniFile.isEmpty())
        return gIniFile;
    const QString env = qEnvironmentVariable("KORVANE_INI");
    return env.isEmpty() ? QStringLiteral("/etc/korvane/Korvane.ini") : env;
}

bool sfg_ReadSysReg() {
    const QString path = sfg_SettingsFilePath();
    if (!QFileInfo(path).isFile())
        return false;
    IniFile ini;
    if (!ini.load(path))
        return false;
    auto read = [&ini](const char *section, const char *key, const char *fallback = "") {
        return ini.value(QLatin1String(section), QLatin1String(key), QString::fromLatin1(fallback));
    };
    gRegFmt = read("System", "Format", "A");
    gCmnConnector = read("Common", "Connector");
    gCmnHost = read("Common", "Host");
    gCmnUser = read("Common", "User");
    gCmnPswd = read("Common", "Pswd");
    gCmnDBName = read("Common", "DBName");
    gCmnAzure = read("Common", "OnAzure", "N");
    gSvrCatCode = read("Common", "SvrCat");
    gLocConnector = read("Local", "Connector");
    gLocHost = read("Local", "Host");
    gLocUser = read("Local", "User");
    gLocPswd = read("Local", "Pswd");
    gLocDBName = read("Local", "DBName");
    gLocStandAlone = read("Local", "StandAloneTill", "Y");
    gLocAzure = read("Local", "OnAzure", "N");
    gKRVConnector = read("Till", "Connector");
    gTillHost = read("Till", "Host");
    gTillUser = read("Till", "User");
    gTillPswd = read("Till", "Pswd");
    gTillDBName = read("Till", "DBName");
    gTillAllowDBConnect = read("Till", "AllowDBConnect", "N");
    gTillAzure = read("Till", "OnAzure", "N");
    gCO = read("Till", "Company");
    gBranch = read("Till", "Branch");
    gFixIP = read("Till", "FixIP", "N");
    gOdbcDriver = read("Service", "OdbcDriver", "FreeTDS");
    gEmbeddedBaseDir = QFileInfo(path).absolutePath();
    return true;
}
