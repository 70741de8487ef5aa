#pragma once

#include <QString>

// The two queue passes of one service row. Each job a trigger selects is found in the dispatch
// tables of SysICSSVIPJobTable.h.

// Set by the service loop before the passes run.
inline QString sicssVIP_CO;
inline QString sicssVIP_Branch;
inline QString sicssVIP_LocalHost;
inline QString sicssVIP_LocalDB;
inline QString sicssVIP_RemoteHost;
inline QString sicssVIP_RemoteDB;

// Head-office pass: reads through remQryTrig at most 200 pending head-office triggers addressed to
// sicssVIP_CO / sicssVIP_Branch (lowest RecID first; branch-queue codes left out), and processes
// them. An error while reading or processing is logged and ends the pass; unreached rows stay
// pending.
void sicssVIP_HQ_Triggers();

// Processes the open result of remQryTrig row by row: a scheduled row whose moment has not come
// is left pending; any other row runs the job its type selects and is marked "2" (job failed,
// an error escaped it, or its schedule does not parse), or "9" (job succeeded, or no job for the
// type). A row whose job met a transient database error (locked, deadlock victim, lost link,
// timeout), or whose outcome could not be written for such a reason, stays "0" and ends the pass:
// the next pass starts again at it, so no later row overtakes it.
void sicssVIP_HQ_Process_Records();

// Writes the outcome into the head-office row xRecID in a transaction of its own (ReturnMsg cut
// to 200 characters; program version, process stamp, "Travonelle" and machine name). On a
// database error: rolled back, statement saved to "SQL/SQLError-RemoteDB.TXT", "SQL Error" box,
// false.
bool sicssVIP_HQ_Update_Trig(const QString &xStatus, const QString &xMsg, qint64 xRecID,
                             const QString &xAPIReq, const QString &xAPIResp);

// Branch pass: reads through vQryTrig every pending local trigger of sicssVIP_CO /
// sicssVIP_Branch whose type contains "VIP" (lowest RecID first) and processes them. An error
// while reading or processing is logged and ends the pass; unreached rows stay pending.
void sicssVIP_LOCAL_Triggers();

// Processes the open result of vQryTrig row by row: each row is marked "9" (job succeeded),
// "2" (job failed, or an error escaped it) or "5" (no job for the type). A transient database
// error leaves the row "0" and ends the pass, as for the head-office pass.
void sicssVIP_LOCAL_Process_Records();

// Writes the outcome into the local row xRecID in a transaction of its own (ReturnMsg cut to 200
// characters; process stamp and "Travonelle"). On a database error: rolled back, statement saved
// to "SQL/SQLError-SVRTrig.TXT", "SQL Error" box, false.
bool sicssVIP_LOCAL_Update_Trig(const QString &xStatus, const QString &xMsg, qint64 xRecID,
                                const QString &xAPIReq, const QString &xAPIResp);
