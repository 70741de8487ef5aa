#pragma once

#include "base/SysGlobals.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>

// The common functions on dates, times and texts.

// A text that does not convert to the number or date asked for.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Whole number of a text; throws EConvertError ("'x' is not a valid integer value").
int sfg_StrToInt(const QString &text);

// Sets up the globals, empty lists and the program's sub-folders.
void sfg_InitGlobalVars();

// The common database server's date plus xAddDays, "yyyy/mm/dd". Database errors pass on.
// The server is asked once, on the first call after sfg_ForgetServerDate (or ever): work that
// calls sfg_ForgetServerDate as it begins sees one date throughout, even across midnight.
QString sfg_Date(int xAddDays);

// Makes the next sfg_Date ask the server again. Called as each batch of triggers and each
// service row begins.
void sfg_ForgetServerDate();

// This machine's local time, "HH:mm:ss".
QString sfg_Time();

// This machine's date and time: the clock tests set (gMachineClock), else the machine's.
QDateTime sfg_Now();

// The common database server's date part, or "Not Found".
QString sfg_GetServerDate();

// The text before the first blank.
QString sfg_StripCodeSpace(const QString &xString);

// xString padded on the left with xChar to xLength characters; never cut.
QString sfg_PADL(const QString &xString, QChar xChar, int xLength);

// "RESET", "BUSY", "HAND", "SQL" (any letter case), then lets the window handle pending events.
void sfg_SetCursor(const QString &xType);

// Seconds of an "H:mm:ss" text; blank gives 0; throws EConvertError when it does not convert.
int sfg_TimeToSec(const QString &xTime);
