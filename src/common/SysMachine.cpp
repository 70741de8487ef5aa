#include "common/SysMachine.h"

#include "common/SysFuncGlobal.h"

#include <QSysInfo>

QString sm_GetPCName() {
    return QSysInfo::machineHostName().left(20);
}

QString sm_FormatVersion(int major, int minor, int release) {
    return QString::number(major) + QLatin1Char('.') + sfg_PADL(QString::number(minor), QLatin1Char('0'), 2) +
           QLatin1Char('.') + sfg_PADL(QString::number(release), QLatin1Char('0'), 2);
}

QString sm_Version() {
    return sm_FormatVersion(KORVANE_VERSION_MAJOR, KORVANE_VERSION_MINOR, KORVANE_VERSION_PATCH);
}
