#pragma once

#include <QString>

// The two queue passes of one service row.

// Set by the service loop before the passes run.
inline QString sicssVIP_CO;
inline QString sicssVIP_Branch;
inline QString sicssVIP_LocalHost;
inline QString sicssVIP_LocalDB;
inline QString sicssVIP_RemoteHost;
inline QString sicssVIP_RemoteDB;

// Head-office pass: pending head-office triggers addressed to sicssVIP_CO / sicssVIP_Branch.
void sicssVIP_HQ_Triggers();
// Branch pass: pending triggers of the branch's own queue.
void sicssVIP_LOCAL_Triggers();
