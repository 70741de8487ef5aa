#include "base/SysServerUtils.h"

#include "base/ClockText.h"
#include "base/MachineClock.h"
#include "base/UiHost.h"

#include <QDateTime>

QString syss_FormatMemoLine(const QString &xMessage, TLogMessageType type, TLogDirection direction,
                            const QDateTime &at) {
    static const char *const typePrefix[] = {" ", "? ", "! "};
    static const char *const directionPrefix[] = {" ", "<- ", "-> "};
    return QLatin1String(typePrefix[type]) + QLatin1String(directionPrefix[direction]) + QLatin1Char('[') +
           logStampText(at) + QStringLiteral("]  ") + xMessage;
}

void syss_WriteMemo(const QString &xMessage, TLogMessageType LogMessageType, TLogDirection LogDirection) {
    uiHost().appendLogLine(syss_FormatMemoLine(xMessage, LogMessageType, LogDirection, machineNow()));
    uiHost().processMessages();
}
