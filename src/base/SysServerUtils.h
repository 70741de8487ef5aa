#pragma once

#include <QDateTime>
#include <QString>

// Activity log.

enum TLogMessageType { lmtInformation = 0, lmtWarning = 1, lmtError = 2 };
enum TLogDirection { ldNone = 0, ldIn = 1, ldOut = 2 };

// The log line for a message at the given local time:
// type prefix + direction prefix + "[MM/dd-HH:mm:ss]  " + message.
QString syss_FormatMemoLine(const QString &xMessage, TLogMessageType type, TLogDirection direction,
                            const QDateTime &at);

// Appends one line to the activity log and lets the window handle pending events.
void syss_WriteMemo(const QString &xMessage, TLogMessageType LogMessageType, TLogDirection LogDirection);
