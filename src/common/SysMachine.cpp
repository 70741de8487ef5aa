/*
 * Gives the machine's name and the program's version as short texts; padding only ever lengthens a
 * version part, so 2, 5, 123 becomes "2.05.123".
 */
#include "common/SysMachine.h"

#include "base/TextCut.h"

#include <QSysInfo>

QString sm_GetPCName() {
    return sfg_CutText(QSysInfo::machineHostName(), 20);
}

QString sm_FormatVersion(int major, int minor, int release) {
    // Padded, never cut: a part of three digits stays whole.
    return QString::number(major) + QLatin1Char('.') +
           QString::number(minor).rightJustified(2, QLatin1Char('0')) + QLatin1Char('.') +
           QString::number(release).rightJustified(2, QLatin1Char('0'));
}

QString sm_Version() {
    return sm_FormatVersion(KORVANE_VERSION_MAJOR, KORVANE_VERSION_MINOR, KORVANE_VERSION_PATCH);
}
