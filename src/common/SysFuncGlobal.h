#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>

// Process-wide state of the service and the common functions on dates, times and texts.

inline QString gEXEPath; // program folder, ends with "/"
inline QString gEXEName;
inline QString gEXETitle;
inline QString gVersion;
inline QString gSystemVersion;
inline QString gPCName;
inline QString gSuite;
inline QString gUserCode;
inline QString gUserGroup;
inline QString gModCode;
inline QString gSvrName;
inline QString gErrorMsg;
inline QString gCO;
inline QString gBranch;
inline QString gAP;
inline QString gAPFrom;
inline QString gAPTo;

// Comment and pending log text of the error dialog; nothing in the service sets them yet.
inline QString gErrorComment;
inline QString gPendingLogMsg;

// This machine's clock, read by sfg_Time; local time unless a test sets it.
inline std::function<QDateTime()> gMachineClock;

// Program folder given on the command line; empty means the executable's folder.
inline QString gHomeDir;

// Online-store and file-transfer settings of the service row being processed; kept for the
// suite's features of that kind, which this service does not use.
inline QString gAppType;
inline QString gAppName;
inline QString gAppActive;
inline QString gStoreURL;
inline QString gOAuthConsumerKey;
inline QString gOAuthConsumerSecret;
inline QString gFileURL;
inline QString gFileLocation;
inline QString gFTPHost;
inline QString gFTPUsername;
inline QString gFTPPassword;
inline int gAppID = 0;
inline int gFTPPort = 0;

// General-purpose result slots.
inline QString gSParam1;
inline QString gSParam2;
inline QString gSParam3;
inline QString gSParam4;
inline QString gSParam5;
inline QString gSParam6;
inline QString gSParam7;
inline QString gSParam8;
inline QString gSParam9;
inline QString gSParam10;
inline QString gSParam11;
inline QString gSParam12;
inline QString gSParam13;
inline QString gSParam14;
inline QString gSParam15;
inline int gIParam1 = 0;
inline int gIParam2 = 0;
inline int gIParam3 = 0;
inline int gIParam4 = 0;
inline int gIParam5 = 0;
inline int gIParam6 = 0;
inline int gIParam7 = 0;
inline int gIParam8 = 0;
inline int gIParam9 = 0;
inline int gIParam10 = 0;
inline int gIParam11 = 0;
inline int gIParam12 = 0;
inline double gDParam1 = 0.0;
inline double gDParam2 = 0.0;
inline double gDParam3 = 0.0;
inline double gDParam4 = 0.0;
inline double gDParam5 = 0.0;
inline double gDParam6 = 0.0;
inline double gDParam7 = 0.0;
inline double gDParam8 = 0.0;
inline double gDParam9 = 0.0;
inline double gDParam10 = 0.0;
inline double gDParam11 = 0.0;
inline double gDParam12 = 0.0;
inline bool gBParam1 = false;
inline bool gBParam2 = false;
inline bool gBParam3 = false;
inline bool gBParam4 = false;
inline bool gBParam5 = false;
inline bool gBParam6 = false;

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
QString sfg_Date(int xAddDays);

// This machine's local time, "HH:mm:ss".
QString sfg_Time();

// The common database server's date part, or "Not Found".
QString sfg_GetServerDate();

// The text before the first blank.
QString sfg_StripCodeSpace(const QString &xString);

// xString padded on the left with xChar to xLength characters; never cut.
QString sfg_PADL(const QString &xString, QChar xChar, int xLength);

// "S", "I", "D", "B" clear one group of result slots, "" all of them; anything else nothing.
void sfg_ResetParamFields(const QString &xType);

// "RESET", "BUSY", "HAND", "SQL" (any letter case), then lets the window handle pending events.
void sfg_SetCursor(const QString &xType);

// Seconds of an "H:mm:ss" text; blank gives 0; throws EConvertError when it does not convert.
int sfg_TimeToSec(const QString &xTime);
