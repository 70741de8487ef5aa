#pragma once

#include "common/SysDataModel.h"

#include <QString>

class Query;

// Access rules of the current user: the suite's catalogue of access points overridden by the
// user group's and the user's own settings, and the allowed report access levels. Failures set
// gErrorMsg and give false; later steps do not run and nothing is shown or logged.

using TAccessDict = TContextDict<TAccessRule>;

// Refills gAccessRules (catalogue, then overrides for gUserGroup and xUserCode) and
// gRepAccessRules. True when every step succeeded.
bool acc_LoadAccess(const QString &xCO, const QString &xBranch, const QString &xUserCode);

// Refills gAccessRules from vcSysAccess of gSuite on the common database, every point "N"
// except "UTL" points, which are "Y" for the users "TORVEN" and "SYSTEM" (gUserCode).
bool acc_Load_AccessControl();

// Applies the group's company-level settings, then the user's branch-level settings, through
// acc_UpdateOrAddAccessInDict.
bool acc_LoadAllAccess_Overrides(TAccessDict &xDict, const QString &xCO, const QString &xBranch,
                                 const QString &xUserGroup, const QString &xUserCode);

// Replaces the value of the entry with this exact module and number, or appends a new unnamed entry.
void acc_UpdateOrAddAccessInDict(TAccessDict &xDict, const QString &xModCode, int xAccessNo,
                                 const QString &xAccessValue);

// Refills gRepAccessRules from SysRepAccessLevel, allowed when gUserGroup's SYSGrpRepAccess names
// the level, then set by the user's own AllowAccess. A repeated level fails the load.
bool acc_Load_RepAccess(const QString &xCO, const QString &xBranch, const QString &xUserCode);

// Give xQuery the statements of acc_LoadAllAccess_Overrides and of acc_Load_RepAccess's three reads.
void acc_OverridesQuery(Query &xQuery, const QString &xCO, const QString &xBranch, const QString &xUserGroup,
                        const QString &xUserCode);
void acc_RepLevelsQuery(Query &xQuery);
void acc_GroupRepQuery(Query &xQuery, const QString &xUserGroup);
void acc_UserRepQuery(Query &xQuery, const QString &xCO, const QString &xBranch, const QString &xUserCode);
