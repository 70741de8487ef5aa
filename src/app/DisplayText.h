#pragma once

#include "base/UiHost.h"

#include <QString>

// The system separates lines of a message with CR alone; a widget or a terminal needs line feeds.
inline QString crAsLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The text on one line: line breaks inside a message would split one event over several lines.
inline QString oneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

// Every field of the error dialog on one line, for where no dialog can be shown.
inline QString errorDialogLine(const ErrorDialogContent &c) {
    QString text = QStringLiteral("System Error %1: %2 | Program Name: %3 | Routine: %4 | %5")
                       .arg(c.errorNo, oneLine(c.message), c.prgName, c.routine, c.versionPanel);
    if (!c.comment.isEmpty())
        text += QStringLiteral(" | Suggestions / Solutions: ") + oneLine(c.comment);
    if (!c.logMessage.isEmpty())
        text += QStringLiteral(" | Log Message: ") + oneLine(c.logMessage);
    return text;
}
