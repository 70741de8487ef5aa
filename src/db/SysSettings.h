#pragma once

#include <QString>

// The machine settings file, shared with the suite's other programs on the machine.

// Location: the --ini option, else $KORVANE_INI, else /etc/korvane/Korvane.ini.
inline QString gIniFile;
QString sfg_SettingsFilePath();

inline QString gRegFmt;
inline QString gCmnConnector, gCmnHost, gCmnUser, gCmnPswd, gCmnDBName, gCmnAzure, gSvrCatCode;
inline QString gLocConnector, gLocHost, gLocUser, gLocPswd, gLocDBName, gLocStandAlone, gLocAzure;
inline QString gKRVConnector, gTillHost, gTillUser, gTillPswd, gTillDBName, gTillAllowDBConnect, gTillAzure;
inline QString gFixIP;

// [Service] MetricsFile: where the per-row counters are written for a metrics collector; empty
// writes none.
inline QString gMetricsFile;

// [Service] PurgeAfterDays: triggers processed ("9", "5") more than this many days before the
// server's date are deleted; 0 (the default) keeps them all.
inline int gPurgeAfterDays = 0;

// Reads the settings file into the globals above (and gCO, gBranch, the ODBC driver name, the
// drivers' waits of [Service] LoginTimeout, QueryTimeout and BusyTimeout, PurgeAfterDays, and the
// embedded engine's base folder). False when the file is not there.
bool sfg_ReadSysReg();
