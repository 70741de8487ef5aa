#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Process-wide state of the service, shared by every layer.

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

// "S", "I", "D", "B" clear one group of result slots, "" all of them; anything else nothing.
void sfg_ResetParamFields(const QString &xType);
