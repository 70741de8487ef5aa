#pragma once

#include <QString>

// The system separates lines of a message with CR alone; a widget or a terminal needs line feeds.
inline QString crAsLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
