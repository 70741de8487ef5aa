/*
 * Loads a company and branch's parameters into gParameters and the VAT rates into gVatRates.
 * par_LoadParameters takes the catalogue's defaults first, overlays the stored values through a
 * dictionary pointing into gParameters, and then copies the outcome into the per-module arrays, so
 * both forms carry the overridden values. The VAT rates come last and do not depend on the
 * parameters. A failing step sets gErrorMsg and returns false, so the steps after it do not run.
 */
#include "context/SysLoadParams.h"

#include "common/SysFuncGlobal.h"
#include "context/SysContextErrors.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/SqlValues.h"
#include "db/platform/DbError.h"
#include "db/platform/Query.h"

namespace {

const QString kUnit = QStringLiteral("SysLoadParams");

// Creditors, head-office loyalty and general ledger keep their parameters per company, every
// other module per branch.
const QString kOverrideSQL = QStringLiteral(
    "SELECT 'CO' AS [ParamCode], [ParamNo], [ParamValue], 1 AS [Priority]   FROM SYSParameter WITH (NOLOCK)  "
    "WHERE [CO] = :CO AND [Branch] = '' AND [ModCode] = '' AND UserCode = ''  "
    "UNION ALL SELECT 'BRANCH' AS [ParamCode], [ParamNo], [ParamValue], 2 AS [Priority]   "
    "FROM SYSParameter WITH (NOLOCK)  "
    "WHERE [CO] = :CO AND [Branch] = :Branch AND [ModCode] = '' AND [UserCode] = ''  "
    "UNION ALL SELECT [ModCode], [ParamNo], [ParamValue], 3 AS [Priority]   FROM SYSParameter WITH (NOLOCK)  "
    "WHERE [CO] = :CO AND [Branch] = '' AND [ModCode] IN ( 'CRD','GSM','GLG') AND [UserCode] = ''  "
    "UNION ALL SELECT [ModCode], [ParamNo], [ParamValue], 4 AS [Priority]   FROM SYSParameter WITH (NOLOCK)  "
    "WHERE [CO] = :CO AND [Branch] = :Branch AND [ModCode] NOT IN ( 'CRD','GSM','GLG')  AND [UserCode] = ''  "
    "UNION ALL SELECT 'USER' AS [ParamCode], [ParamNo], [ParamValue], 5 AS [Priority]   "
    "FROM SYSGrpParam WITH (NOLOCK)  WHERE [CO] = :CO AND [UserGroup] = :UserGroup  ORDER BY [Priority]");

// Shared by database errors and malformed catalogue rows, so both reach gErrorMsg in the same
// form.
bool catalogueFailure(const QString &xError) {
    gErrorMsg = ctx_ReadErrorMsg(kUnit, QStringLiteral("par_Load_ParamControl"),
                                 QStringLiteral("vcSysParmControl"), xError);
    return false;
}

// The parameter code of a catalogue row: the first character of ParmType names the level.
QString codeOfCatalogueRow(QChar xType, const QString &xModCode) {
    // The level letters are matched in upper case only. Type 'C' with number 40 gives code "CO"
    // and later the key "CO_40", whatever the row's ModCode holds.
    if (xType == QLatin1Char('B'))
        return QStringLiteral("BRANCH");
    if (xType == QLatin1Char('C'))
        return QStringLiteral("CO");
    if (xType == QLatin1Char('U'))
        return QStringLiteral("USER");
    // Any other type belongs to a module. Blanks around the code are removed because dictionary
    // keys compare exactly: "STK " would not meet an override for "STK".
    return xModCode.trimmed();
}

} // namespace

// gSuite, gUserGroup and gUserCode must be set beforehand. par_CO and par_Branch are stored before
// anything is read, so they name the new company and branch even when the load fails.
bool par_LoadParameters(const QString &xCO, const QString &xBranch) {
    par_CO = xCO;
    par_Branch = xBranch;
    if (!par_Load_ParamControl())
        return false;
    // The index must follow the catalogue load, which destroys the entries any earlier index
    // pointed to. It is needed only while the overrides are applied.
    TParamDict dict =
        ctx_BuildDict(gParameters, [](const TParameter &p) { return ctx_Key(p.ParamCode, p.ParamNo); });
    if (!par_LoadAllParam_Overrides(dict, par_CO, par_Branch, gUserGroup, gUserCode))
        return false;
    // Has to wait for the overrides, since the arrays receive copies of the values and do not
    // follow later changes to gParameters.
    par_PopulateLegacyArrays();
    return par_LoadVATRates();
}

bool par_Load_ParamControl() {
    gParameters.clear();
    Query q(QStringLiteral("qryParamControl"), &cData->KorvaneCommon);
    q.sql() << QStringLiteral("SELECT * FROM vcSysParmControl WITH (NOLOCK)");
    q.sql() << QStringLiteral(" WHERE [Suite] = ") + QuotedStr(gSuite);
    q.sql() << QStringLiteral(" ORDER BY [ParmType], [ModCode], [ParmNo]");
    try {
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const QString parmType = q.fieldByName(QStringLiteral("ParmType")).asString();
            const QString modCode = q.fieldByName(QStringLiteral("ModCode")).asString();
            const int parmNo = q.fieldByName(QStringLiteral("ParmNo")).asInteger();
            // front() below needs at least one character. One row without a type fails the whole
            // load rather than being skipped, and the message names its module and number.
            if (parmType.isEmpty())
                return catalogueFailure(
                    QStringLiteral("ParmType is empty for ModCode '%1', ParmNo %2").arg(modCode).arg(parmNo));
            // The entry starts with the catalogue's DefaultValue, which remains in force for a
            // parameter that no override row names.
            gParameters.push_back(std::make_unique<TParameter>(
                TParameter{codeOfCatalogueRow(parmType.front(), modCode), parmNo,
                           q.fieldByName(QStringLiteral("ParmName")).asString(),
                           q.fieldByName(QStringLiteral("DefaultValue")).asString()}));
        }
    } catch (const DbError &e) {
        return catalogueFailure(e.message());
    }
    return true;
}

// One statement gathers company, branch, module and group values, giving company, branch and group
// rows the fixed codes that codeOfCatalogueRow also produces, so their keys meet. ORDER BY applies
// to the whole union, and rows are applied in ascending Priority, so a later source replaces an
// earlier one under the same key.
void par_OverridesQuery(Query &xQuery, const QString &xCO, const QString &xBranch,
                        const QString &xUserGroup) {
    xQuery.sql() << kOverrideSQL;
    xQuery.setParam(QStringLiteral(":CO"), xCO);
    xQuery.setParam(QStringLiteral(":Branch"), xBranch);
    xQuery.setParam(QStringLiteral(":UserGroup"), xUserGroup);
}

// SeqNo decides the order of gVatRates, as the rows are appended in the order read.
void par_VATRatesQuery(Query &xQuery) {
    xQuery.sql() << QStringLiteral("SELECT * FROM SysTax WITH (NOLOCK) ORDER BY [SeqNo]");
}

// xDict must index gParameters, because values without a catalogue entry are appended there. Rows
// applied before a database error stay in place, so a false result can leave the list partly
// overridden.
bool par_LoadAllParam_Overrides(TParamDict &xDict, const QString &xCO, const QString &xBranch,
                                const QString &xUserGroup, [[maybe_unused]] const QString &xUserCode) {
    Query q(QStringLiteral("qryParamOverrides"), &gData->Korvane);
    par_OverridesQuery(q, xCO, xBranch, xUserGroup);
    try {
        q.open();
        for (q.first(); !q.eof(); q.next())
            par_UpdateOrAddParamInDict(xDict, q.fieldByName(QStringLiteral("ParamCode")).asString(),
                                       q.fieldByName(QStringLiteral("ParamNo")).asInteger(),
                                       q.fieldByName(QStringLiteral("ParamValue")).asString());
    } catch (const DbError &e) {
        gErrorMsg = ctx_OverrideErrorMsg(kUnit, QStringLiteral("par_LoadAllParam_Overrides"),
                                         QStringLiteral("parameter"), e.message());
        return false;
    }
    return true;
}

// With a catalogue entry for "STK" number 12, a row ("STK", 12, "7") finds the key "STK_12" and
// changes only its value, keeping the name. Without one, an entry with an empty name is appended
// and then given "7".
void par_UpdateOrAddParamInDict(TParamDict &xDict, const QString &xParamCode, int xParamNo,
                                const QString &xParamValue) {
    ctx_FindOrAppend(xDict, gParameters, ctx_Key(xParamCode, xParamNo), [&] {
        return std::make_unique<TParameter>(TParameter{xParamCode, xParamNo, QString(), QString()});
    }).ParamValue = xParamValue;
}

// Spreads gParameters over one array per module, using ParamNo as the index. Entries whose code is
// not in the table stay in the list only, and slots for which there is no entry are not written
// here and keep what they held.
void par_PopulateLegacyArrays() {
    const std::pair<QLatin1String, TParamArray *> arrays[] = {
        {QLatin1String("CO"), &gParam_CO},   {QLatin1String("BRANCH"), &gParam_Branch},
        {QLatin1String("CRD"), &gParam_CRD}, {QLatin1String("STK"), &gParam_STK},
        {QLatin1String("DEB"), &gParam_DEB}, {QLatin1String("POS"), &gParam_POS},
        {QLatin1String("PUR"), &gParam_PUR}, {QLatin1String("REP"), &gParam_REP},
        {QLatin1String("GSM"), &gParam_GSM}, {QLatin1String("UTL"), &gParam_UTL},
        {QLatin1String("GLG"), &gParam_GLG}, {QLatin1String("COF"), &gParam_COF},
        {QLatin1String("SYS"), &gParam_SYS}, {QLatin1String("TIL"), &gParam_TIL},
        {QLatin1String("VIP"), &gParam_VIP}};
    for (const auto &p : gParameters) {
        // Low and High are both valid indexes. A number outside them is left out of the arrays but
        // remains in gParameters.
        if (p->ParamNo < TParamArray::Low || p->ParamNo > TParamArray::High)
            continue;
        for (const auto &[code, array] : arrays) {
            // Letter case is ignored here although it counts in the dictionary keys, so entries
            // coded "stk" and "STK" with one number share a slot, and the one later in the list
            // wins.
            if (p->ParamCode.compare(code, Qt::CaseInsensitive) == 0) {
                (*array)[p->ParamNo] = p->ParamValue;
                break;
            }
        }
    }
}

bool par_LoadVATRates() {
    gVatRates.clear();
    Query q(QStringLiteral("qryVATRates"), &gData->Korvane);
    par_VATRatesQuery(q);
    try {
        q.open();
        // Unlike an absence of overrides, an empty tax table fails the load, and with it
        // par_LoadParameters, although the parameters are already in place by then.
        if (q.isEmpty()) {
            gErrorMsg = QStringLiteral("NO VAT Rates Found.");
            return false;
        }
        for (q.first(); !q.eof(); q.next())
            gVatRates.push_back(
                std::make_unique<TVatRate>(TVatRate{q.fieldByName(QStringLiteral("TaxCode")).asString(),
                                                    q.fieldByName(QStringLiteral("TaxDesc")).asString(),
                                                    q.fieldByName(QStringLiteral("TaxRate")).asFloat(),
                                                    q.fieldByName(QStringLiteral("FromDate")).asString(),
                                                    q.fieldByName(QStringLiteral("ToDate")).asString()}));
    } catch (const DbError &e) {
        gErrorMsg = ctx_ReadErrorMsg(kUnit, QStringLiteral("par_LoadVATRates"), QStringLiteral("SysTax"),
                                     e.message());
        return false;
    }
    return true;
}
