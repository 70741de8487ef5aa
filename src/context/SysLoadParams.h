#pragma once

#include "common/SysDataModel.h"

#include <QString>

class Query;

#include <array>

// Company parameters (the suite's catalogue overridden by the company, branch, module and user
// group values of the local store database) and the tax rates. Failures set gErrorMsg and give
// false; nothing is shown or logged.

using TParamDict = TContextDict<TParameter>;

// Parameter values by number 1..300, for code that addresses parameters by array.
class TParamArray {
public:
    static constexpr int Low = 1;
    static constexpr int High = 300;

    QString &operator[](int xParamNo) { return m_values.at(static_cast<size_t>(xParamNo - Low)); }
    const QString &operator[](int xParamNo) const { return m_values.at(static_cast<size_t>(xParamNo - Low)); }

private:
    std::array<QString, High - Low + 1> m_values;
};

// Never cleared: an entry that a load does not set keeps the value of an earlier load.
inline TParamArray gParam_CO;
inline TParamArray gParam_Branch;
inline TParamArray gParam_CRD;
inline TParamArray gParam_STK;
inline TParamArray gParam_DEB;
inline TParamArray gParam_POS;
inline TParamArray gParam_PUR;
inline TParamArray gParam_REP;
inline TParamArray gParam_GSM;
inline TParamArray gParam_UTL;
inline TParamArray gParam_GLG;
inline TParamArray gParam_COF;
inline TParamArray gParam_SYS;
inline TParamArray gParam_TIL;
inline TParamArray gParam_VIP;

// Company and branch of the last load.
inline QString par_CO;
inline QString par_Branch;

// Refills gParameters (catalogue, then overrides for gUserGroup), the legacy arrays and gVatRates.
// True when every step succeeded; on a failure the entries loaded so far stay in gParameters and
// the arrays and tax rates are not refreshed.
bool par_LoadParameters(const QString &xCO, const QString &xBranch);

// Refills gParameters from vcSysParmControl of gSuite on the common database.
bool par_Load_ParamControl();

// Applies the stored values of the company, branch, modules and user group, lowest priority
// first, through par_UpdateOrAddParamInDict. xUserCode is not used by the stored-value query.
bool par_LoadAllParam_Overrides(TParamDict &xDict, const QString &xCO, const QString &xBranch,
                                const QString &xUserGroup, const QString &xUserCode);

// Replaces the value of the entry with this exact code and number, or appends a new unnamed entry.
void par_UpdateOrAddParamInDict(TParamDict &xDict, const QString &xParamCode, int xParamNo,
                                const QString &xParamValue);

// Copies gParameters with numbers 1..300 and a known module code (letter case ignored) into the
// legacy arrays; later entries win.
void par_PopulateLegacyArrays();

// Refills gVatRates from SysTax in SeqNo order; false with "NO VAT Rates Found." when it is empty.
bool par_LoadVATRates();

// Give xQuery the statements of par_LoadAllParam_Overrides and par_LoadVATRates.
void par_OverridesQuery(Query &xQuery, const QString &xCO, const QString &xBranch, const QString &xUserGroup);
void par_VATRatesQuery(Query &xQuery);
