#pragma once

#include <QString>

// Company and branch login: the company, branch and branch-sharing records, the suite settings,
// currency and default bank of the local store database. Database errors are reported and
// passed on to the caller.

inline QString gBRName;

// True when the company row of gCO was found.
bool sli_LoadCompany();
// True when the branch row of gCO, gBranch was found.
bool sli_LoadBranch();
// Always true when it returns.
bool sli_SharedBranches();
// Loads parameters, access rules, currency and default bank; always true when it returns.
bool sli_LoadKorvaneSettings();
void sli_LoadDefaultBank();
// True when the currency row of gCCY was found.
bool sli_LoadCCYDetails();
