/*
 * Builds activity log lines and passes them to the installed UiHost. Both public functions share
 * memoLine and differ in the stamp: one formats a given time, the other takes the machine's
 * current stamp.
 */
#include "base/SysServerUtils.h"

#include "base/ClockText.h"
#include "base/MachineClock.h"
#include "base/UiHost.h"

#include <QDateTime>

namespace {

QString memoLine(const QString &xMessage, TLogMessageType type, TLogDirection direction,
                 const QString &stamp) {
    // Indexed by the enum values, so the order must match theirs: lmtError with ldOut starts a
    // line with "! -> [".
    static const char *const typePrefix[] = {" ", "? ", "! "};
    static const char *const directionPrefix[] = {" ", "<- ", "-> "};
    return QLatin1String(typePrefix[type]) + QLatin1String(directionPrefix[direction]) + QLatin1Char('[') +
           stamp + QStringLiteral("]  ") + xMessage;
}

} // namespace

QString syss_FormatMemoLine(const QString &xMessage, TLogMessageType type, TLogDirection direction,
                            const QDateTime &at) {
    return memoLine(xMessage, type, direction, logStampText(at));
}

void syss_WriteMemo(const QString &xMessage, TLogMessageType LogMessageType, TLogDirection LogDirection) {
    uiHost().appendLogLine(memoLine(xMessage, LogMessageType, LogDirection, machineLogStamp()));
    uiHost().processMessages();
}
