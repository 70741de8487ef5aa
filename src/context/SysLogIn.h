#pragma once

#include <QString>

// Company and branch login: the company, branch and branch-sharing records, the suite settings,
// currency and default bank of the local store database. Database errors are shown in the error
// dialog and passed on to the caller.

// Company record (SysCompany); gCO itself takes the stored letter case.
inline QString gCOName;
inline QString gCOBusAdd1;
inline QString gCOBusAdd2;
inline QString gCOBusAdd3;
inline QString gCOBusAdd4;
inline QString gCOPostAdd1;
inline QString gCOPostAdd2;
inline QString gCOPostAdd3;
inline QString gCOPostAdd4;
inline QString gCOPhone;
inline QString gCOFax;
inline QString gCOEMail;
inline QString gCORegNo;
inline QString gCOVatNo;
inline QString gCOWebSite;
inline QString gCOBankName;
inline QString gCOBranchName;
inline QString gCOBranchCode;
inline QString gCOAccNo;
inline QString gCOAccName;

// Branch record (SysBranch); gBranch itself takes the stored letter case.
inline QString gBRName;
inline QString gBRBusAdd1;
inline QString gBRBusAdd2;
inline QString gBRBusAdd3;
inline QString gBRBusAdd4;
inline QString gBRPostAdd1;
inline QString gBRPostAdd2;
inline QString gBRPostAdd3;
inline QString gBRPostAdd4;
inline QString gBRPhone;
inline QString gBREMail;
inline QString gBRFax;
inline QString gBRWebSite;
inline QString gBRRegNo;
inline QString gBRVATNo;
inline QString gBROnline;
inline QString gBRType;
inline QString gBRTrading;
inline QString gBRCategory;
inline QString gBRShortName;
inline QString gBRBankName;
inline QString gBRBranchName;
inline QString gBRBranchCode;
inline QString gBRAccNo;
inline QString gBRAccName;
inline QString gBRStatusBarColor;

// Company and branch whose data each module uses (SysBRShare).
inline QString gStkCO;
inline QString gCrdCO;
inline QString gDebCO;
inline QString gGlgCO;
inline QString gPurCO;
inline QString gVIPCO;
inline QString gStkBranch;
inline QString gCrdBranch;
inline QString gDebBranch;
inline QString gGlgBranch;
inline QString gPurBranch;
inline QString gVIPBranch;

// Currency (company parameters, then SysCurrencyMst).
inline QString gCCYActive;
inline QString gCCY;
inline QString gCCYDesc;
inline QString gCCYSymbol;
inline int gCCYNumCode = 0;
inline QString gCCYCode1;
inline QString gCCYCOde2;
inline QString gCCYCode3;
inline QString gCCYCode4;
inline QString gCCYCode5;

// Settings from company parameters; kept from an earlier login where a login does not set them.
inline int gCostDecimal = 0;
inline QString gGLSubAcc;
inline int gGLAccLen = 0;
inline int gGLSubAccLen = 0;
inline bool gMainRefresh = false;

// Asks the store, in one request where it is a request away, for what the login of gCO, gBranch
// reads there and that no other read of it decides: the company, branch, accounting period,
// shared branches, parameters, tax rates and access rules. The routines below then find them
// read; each still reads, and reports, for itself what was not.
void sli_ReadAhead();
// True when the company row of gCO was found; else false with gErrorMsg set.
bool sli_LoadCompany();
// True when the branch row of gCO, gBranch was found; else false with gErrorMsg set.
bool sli_LoadBranch();
// Each module's company is gCO and its branch the SysBRShare column, gBranch without a row.
// Always true when it returns.
bool sli_SharedBranches();
// Loads parameters, access rules, currency, general-ledger shape and default bank, and with
// parameter "BRANCH" 149 = "Y" the branch's details over the company's. Always true when it
// returns; a parameter "CO" 40, "GLG" 29 or "GLG" 30 that is not a whole number throws
// EConvertError and leaves the later settings unloaded.
bool sli_LoadKorvaneSettings();
// The bank of parameter "CO" 69 in GLGBankMaster over the company's bank; unchanged when absent.
void sli_LoadDefaultBank();
// True when the currency row of gCCY was found; else false with the globals unchanged.
bool sli_LoadCCYDetails();
