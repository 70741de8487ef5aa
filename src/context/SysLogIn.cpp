/*
 * Fills the login globals from SQL statements run on the store database. The builder functions
 * turn the current globals into statement text, which the read-ahead requests use in bulk and the
 * loading routines use again one at a time. The routines run their text through readStore, which
 * reports database errors, and copy the row found into globals through copyColumns. Order matters:
 * the settings step overwrites company details with those of the default bank, and possibly of the
 * branch, so the company and branch records have to be loaded before it.
 */
#include "context/SysLogIn.h"

#include "common/SysFuncGlobal.h"
#include "common/SysFuncKorvane.h"
#include "common/SysLoadData.h"
#include "context/SysLoadAccess.h"
#include "context/SysLoadParams.h"
#include "db/CMN001.h"
#include "db/DataUKRV.h"
#include "db/SqlValues.h"
#include "db/platform/DbError.h"
#include "db/platform/Query.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// What the error dialog shows when a statement of a routine fails.
struct ReadReport {
    QString errorNo;
    // Goes before the database's own message in the dialog, parted from it by a carriage return.
    QString prefix;
    QString prgName;
    // Names the Query as well as the routine shown in the dialog.
    QString routine;
};

const QString kDataModule = QStringLiteral("DataUKRV");

// Runs the statement lines on the store database and hands the open query to read; a database
// error is shown in the error dialog and passed on.
template <class Read> auto readStore(const TQueryLines &xLines, const ReadReport &xReport, Read read) {
    // The query lives only for this call, so read has to copy out what it needs and must not keep
    // the reference it is given.
    Query q(xReport.routine, &gData->Korvane);
    q.sql() = xLines;
    try {
        q.open();
        // Reading stays inside the try, so a DbError raised while fields are fetched is reported
        // like one from opening. Other exceptions, such as EConvertError, leave without a dialog
        // from here.
        return read(q);
    } catch (const DbError &e) {
        sfg_ErrorDlg(xReport.errorNo, xReport.prefix + QStringLiteral("\r") + e.message(), xReport.prgName,
                     xReport.routine);
        // Rethrowing keeps a failed statement apart from a missing row: a false result from the
        // loading routines means that no row was found, while a database failure reaches the
        // caller as an exception.
        throw;
    }
}

using ColumnMap = std::initializer_list<std::pair<const char *, QString *>>;

// Reads the current row and does not test for one, so callers check isEmpty first. Each global is
// overwritten with whatever its column gives, in list order.
void copyColumns(const Query &q, ColumnMap xColumns) {
    for (const auto &[column, global] : xColumns)
        *global = q.fieldByName(QLatin1String(column)).asString();
}

// The branch details that replace the company's when the branch trades as its own business.
const std::pair<QString *, const QString *> kBranchOverCompany[] = {{&gCOName, &gBRName},
                                                                    {&gCOBusAdd1, &gBRBusAdd1},
                                                                    {&gCOBusAdd2, &gBRBusAdd2},
                                                                    {&gCOBusAdd3, &gBRBusAdd3},
                                                                    {&gCOBusAdd4, &gBRBusAdd4},
                                                                    {&gCOPostAdd1, &gBRPostAdd1},
                                                                    {&gCOPostAdd2, &gBRPostAdd2},
                                                                    {&gCOPostAdd3, &gBRPostAdd3},
                                                                    {&gCOPostAdd4, &gBRPostAdd4},
                                                                    {&gCOPhone, &gBRPhone},
                                                                    {&gCOFax, &gBRFax},
                                                                    {&gCOEMail, &gBREMail},
                                                                    {&gCOWebSite, &gBRWebSite},
                                                                    {&gCORegNo, &gBRRegNo},
                                                                    {&gCOVatNo, &gBRVATNo},
                                                                    {&gCOBankName, &gBRBankName},
                                                                    {&gCOBranchName, &gBRBranchName},
                                                                    {&gCOBranchCode, &gBRBranchCode},
                                                                    {&gCOAccNo, &gBRAccNo},
                                                                    {&gCOAccName, &gBRAccName}};

TQueryLines companySQL() {
    // NOLOCK reads without waiting for other sessions' writes, at the price that uncommitted
    // values can be seen. Columns are later picked by name, so their order in the table does not
    // matter.
    return {QStringLiteral("SELECT * FROM SysCompany WITH (NOLOCK) "),
            QStringLiteral(" WHERE [CO] = ") + QuotedStr(gCO)};
}

TQueryLines branchSQL() {
    return {QStringLiteral("SELECT * FROM SysBranch WITH (NOLOCK) "),
            QStringLiteral(" WHERE [CO] = ") + QuotedStr(gCO),
            QStringLiteral(" AND [Branch] = ") + QuotedStr(gBranch)};
}

TQueryLines sharedBranchesSQL() {
    return {QStringLiteral("SELECT * FROM SysBRShare WITH (NOLOCK) "),
            QStringLiteral(" WHERE [CO] = ") + QuotedStr(gCO),
            QStringLiteral(" AND [Branch] = ") + QuotedStr(gBranch)};
}

// The bank code is looked up in the parameters when the text is built, so it is right only after
// par_LoadParameters. That is why this statement is missing from sli_ReadAhead and has its place
// in the second request, made by sli_LoadKorvaneSettings.
TQueryLines bankSQL() {
    return {QStringLiteral("SELECT * FROM GLGBankMaster WITH (NOLOCK) "),
            QStringLiteral(" WHERE [CO] = ") + QuotedStr(gCO),
            QStringLiteral(" AND [BankCode] = ") + QuotedStr(sfkrv_GetParam(QStringLiteral("CO"), 69))};
}

// Uses gCCY as it stands at the call; sli_LoadKorvaneSettings sets it from parameter "CO" 32
// before building this text.
TQueryLines currencySQL() {
    return {QStringLiteral("SELECT * FROM SysCurrencyMst WITH (NOLOCK) "),
            QStringLiteral(" WHERE [CCYCode] = ") + QuotedStr(gCCY)};
}

} // namespace

void sli_ReadAhead() {
    gData->Korvane.readAhead([] {
        std::vector<TSqlStatement> reads{companySQL().statement(), branchSQL().statement()};
        // Lets a routine of another module write its statement into a scratch query, then takes
        // the statement from it. The scratch query is not opened here; it only carries the text.
        const auto add = [&reads](const std::function<void(Query &)> &xFill) {
            Query q(QString(), &gData->Korvane);
            xFill(q);
            reads.push_back(q.statement());
        };
        // A server date that cannot be read leaves the period out: the period's own read asks
        // for the date again, and fails in its place.
        try {
            // The date is fetched before add runs, and add appends only as its last step, so a
            // failure in this block leaves the list with the company and branch statements intact.
            const QString today = sfg_Date(0);
            add([&today](Query &q) { sld_PeriodQuery(q, today); });
        } catch (const DbError &) {
        } catch (const EConvertError &) {
        }
        reads.push_back(sharedBranchesSQL().statement());
        // The overrides depend on the user group, and the access rules below also on the user
        // code, so gUserGroup and gUserCode must be set before the read-ahead as well as gCO and
        // gBranch.
        add([](Query &q) { par_OverridesQuery(q, gCO, gBranch, gUserGroup); });
        add(par_VATRatesQuery);
        add([](Query &q) { acc_OverridesQuery(q, gCO, gBranch, gUserGroup, gUserCode); });
        add(acc_RepLevelsQuery);
        add([](Query &q) { acc_GroupRepQuery(q, gUserGroup); });
        add([](Query &q) { acc_UserRepQuery(q, gCO, gBranch, gUserCode); });
        return reads;
    });
}

bool sli_LoadCompany() {
    return readStore(companySQL(),
                     {QStringLiteral("999999"), QStringLiteral("SQL Error on Table: SysCompany:"),
                      kDataModule, QStringLiteral("sli_LoadCompany")},
                     [](const Query &q) {
                         // Without a row the company globals keep their earlier values; only
                         // gErrorMsg changes.
                         if (q.isEmpty()) {
                             gErrorMsg = QStringLiteral("Company Data NOT FOUND for Company: ") + gCO;
                             return false;
                         }
                         // gCO is both the search key and a target. Where the database compares
                         // without regard to case, a login as "ab" finds the row "AB", and gCO is
                         // "AB" for every statement built afterwards.
                         copyColumns(q, {{"CO", &gCO},
                                         {"COName", &gCOName},
                                         {"COBusAddress1", &gCOBusAdd1},
                                         {"COBusAddress2", &gCOBusAdd2},
                                         {"COBusAddress3", &gCOBusAdd3},
                                         {"COBusAddress4", &gCOBusAdd4},
                                         {"COPostAddress1", &gCOPostAdd1},
                                         {"COPostAddress2", &gCOPostAdd2},
                                         {"COPostAddress3", &gCOPostAdd3},
                                         {"COPostAddress4", &gCOPostAdd4},
                                         {"COPhone", &gCOPhone},
                                         {"COFax", &gCOFax},
                                         {"COEMail", &gCOEMail},
                                         {"CORegNo", &gCORegNo},
                                         {"COVatNo", &gCOVatNo},
                                         {"COWebSite", &gCOWebSite},
                                         {"COBankName", &gCOBankName},
                                         {"COBranchName", &gCOBranchName},
                                         {"COBranchCode", &gCOBranchCode},
                                         {"COAccNo", &gCOAccNo},
                                         {"COAccName", &gCOAccName}});
                         return true;
                     });
}

// Searches with gCO as well as gBranch, so it is meant to follow sli_LoadCompany, which may have
// changed the spelling of gCO.
bool sli_LoadBranch() {
    return readStore(branchSQL(),
                     {QStringLiteral("999999"), QStringLiteral("SQL Error on Table: SysBranch:"), kDataModule,
                      QStringLiteral("sli_LoadBranch")},
                     [](const Query &q) {
                         if (q.isEmpty()) {
                             // For company "01" and branch "02" the text reads "Branch Data NOT
                             // FOUND for Branch : [01] - 02".
                             gErrorMsg = QStringLiteral("Branch Data NOT FOUND for Branch : [") + gCO +
                                         QStringLiteral("] - ") + gBranch;
                             return false;
                         }
                         // These values stay apart from the company's until
                         // sli_LoadKorvaneSettings decides whether they replace them.
                         copyColumns(q, {{"Branch", &gBranch},
                                         {"BRName", &gBRName},
                                         {"BRBusAddress1", &gBRBusAdd1},
                                         {"BRBusAddress2", &gBRBusAdd2},
                                         {"BRBusAddress3", &gBRBusAdd3},
                                         {"BRBusAddress4", &gBRBusAdd4},
                                         {"BRPostAddress1", &gBRPostAdd1},
                                         {"BRPostAddress2", &gBRPostAdd2},
                                         {"BRPostAddress3", &gBRPostAdd3},
                                         {"BRPostAddress4", &gBRPostAdd4},
                                         {"BRTel", &gBRPhone},
                                         {"BREmail", &gBREMail},
                                         {"BRFax", &gBRFax},
                                         {"BRWebSite", &gBRWebSite},
                                         {"BRRegNo", &gBRRegNo},
                                         {"BRVATNo", &gBRVATNo},
                                         {"Online", &gBROnline},
                                         {"BranchType", &gBRType},
                                         {"TradingBranch", &gBRTrading},
                                         {"BranchCategory", &gBRCategory},
                                         {"ShortName", &gBRShortName},
                                         {"BRBankName", &gBRBankName},
                                         {"BRBranchName", &gBRBranchName},
                                         {"BRBranchCode", &gBRBranchCode},
                                         {"BRAccNo", &gBRAccNo},
                                         {"BRAccName", &gBRAccName},
                                         {"BRStatusBarColor", &gBRStatusBarColor}});
                         return true;
                     });
}

bool sli_SharedBranches() {
    // The defaults are set before the query runs, so they hold when there is no row and also when
    // the statement fails and the exception leaves this routine. They also remove the sharing of
    // an earlier login.
    for (QString *co : {&gStkCO, &gCrdCO, &gDebCO, &gGlgCO, &gPurCO, &gVIPCO})
        *co = gCO;
    for (QString *branch : {&gStkBranch, &gCrdBranch, &gDebBranch, &gGlgBranch, &gPurBranch, &gVIPBranch})
        *branch = gBranch;
    readStore(sharedBranchesSQL(),
              {QStringLiteral("500007"), QStringLiteral("SQL Error on Table: SysBRShare"),
               QStringLiteral("SysLogIn"), QStringLiteral("sli_SharedBranches")},
              [](const Query &q) {
                  // A row replaces all six branches at once, with no return to gBranch for a
                  // single blank column. The module companies are not touched and remain gCO.
                  if (!q.isEmpty())
                      copyColumns(q, {{"SHSTK", &gStkBranch},
                                      {"SHCRD", &gCrdBranch},
                                      {"SHDEB", &gDebBranch},
                                      {"SHGLG", &gGlgBranch},
                                      {"SHPUR", &gPurBranch},
                                      {"SHVIP", &gVIPBranch}});
              });
    return true;
}

bool sli_LoadKorvaneSettings() {
    gMainRefresh = false;
    // Comes first because the settings below are taken from parameters. Its result is not tested:
    // after a false the routine carries on with the values sfkrv_GetParam then gives.
    par_LoadParameters(gCO, gBranch);
    acc_LoadAccess(gCO, gBranch, gUserCode);

    const QString costDecimal = sfkrv_GetParam(QStringLiteral("CO"), 40);
    // Only a value of one character after trimming is taken, which limits the setting to 0 to 9:
    // "2" gives 2, while "10" or a blank leaves gCostDecimal as it was.
    if (!costDecimal.trimmed().isEmpty() && costDecimal.trimmed().size() < 2)
        gCostDecimal = sfg_StrToInt(costDecimal);

    gCCYActive = sfkrv_GetParam(QStringLiteral("CO"), 30);
    gCCY = sfkrv_GetParam(QStringLiteral("CO"), 32).trimmed();
    // A provisional description: sli_LoadCCYDetails replaces it with CCYName when the currency has
    // a row, and it stands when there is none.
    gCCYDesc = sfkrv_GetParam(QStringLiteral("CO"), 29).trimmed();
    gCCYCode1 = sfkrv_GetParam(QStringLiteral("CO"), 80).trimmed();
    gCCYCOde2 = sfkrv_GetParam(QStringLiteral("CO"), 81).trimmed();
    gCCYCode3 = sfkrv_GetParam(QStringLiteral("CO"), 82).trimmed();
    gCCYCode4 = sfkrv_GetParam(QStringLiteral("CO"), 83).trimmed();
    gCCYCode5 = sfkrv_GetParam(QStringLiteral("CO"), 84).trimmed();
    // Worked out once and used both for the request and for the later calls, so the two agree on
    // which reads take place.
    const bool hasBank = !sfkrv_GetParam(QStringLiteral("CO"), 69).trimmed().isEmpty();
    const bool hasCurrency = !gCCY.trimmed().isEmpty();
    // The currency, the default bank and the currency again, as read below, in one request.
    gData->Korvane.readAhead([hasBank, hasCurrency] {
        // Mirrors the reads below in number and order. With a bank and a currency it holds three
        // statements; with neither it still holds one, because the first currency read is
        // unconditional. A change to the calls below needs the same change here.
        std::vector<TSqlStatement> reads{currencySQL().statement()};
        if (hasBank)
            reads.push_back(bankSQL().statement());
        if (hasCurrency)
            reads.push_back(currencySQL().statement());
        return reads;
    });
    // A missing currency row is no error here; the result is ignored and the parameter's
    // description is kept.
    sli_LoadCCYDetails();

    // Reset on each call, so a blank parameter gives these defaults and not an earlier login's
    // values. With "GLG" 29 blank the account length is 4; with "6" it is 6.
    gGLSubAcc = QStringLiteral("N");
    gGLAccLen = 4;
    gGLSubAccLen = 0;
    const QString subAcc = sfkrv_GetParam(QStringLiteral("GLG"), 28);
    if (!subAcc.trimmed().isEmpty())
        gGLSubAcc = subAcc;
    const QString accLen = sfkrv_GetParam(QStringLiteral("GLG"), 29);
    if (!accLen.trimmed().isEmpty())
        gGLAccLen = sfg_StrToInt(accLen);
    const QString subAccLen = sfkrv_GetParam(QStringLiteral("GLG"), 30);
    if (!subAccLen.trimmed().isEmpty())
        gGLSubAccLen = sfg_StrToInt(subAccLen);

    // Overwrites bank details that sli_LoadCompany set, so loading the company again afterwards
    // would bring the company's own back.
    if (hasBank)
        sli_LoadDefaultBank();
    if (hasCurrency)
        sli_LoadCCYDetails();

    // Must stay last. The table includes the bank fields, so the branch's bank wins over the
    // default bank just read; run earlier, it would be partly overwritten. The test is exact: "y"
    // or "Y " does not count. Blank branch details replace filled company ones too, and gCO itself
    // is not in the table.
    if (sfkrv_GetParam(QStringLiteral("BRANCH"), 149) == QLatin1String("Y")) {
        for (const auto &[company, branch] : kBranchOverCompany)
            *company = *branch;
    }
    return true;
}

void sli_LoadDefaultBank() {
    readStore(bankSQL(),
              {QStringLiteral("999999"), QStringLiteral("SQL Error on Table: GLGBankMaster :-"), kDataModule,
               QStringLiteral("sli_LoadDefaultBank")},
              [](const Query &q) {
                  // Three fields change; gCOBranchName and gCOAccName keep the company record's
                  // values.
                  if (!q.isEmpty())
                      copyColumns(q, {{"BankName", &gCOBankName},
                                      {"BranchCode", &gCOBranchCode},
                                      {"BankAccNo", &gCOAccNo}});
              });
}

bool sli_LoadCCYDetails() {
    return readStore(currencySQL(),
                     {QStringLiteral("999999"), QStringLiteral("SQL Error on Table: SysCurrencyMst :-"),
                      kDataModule, QStringLiteral("sli_LoadCCYDetails")},
                     [](const Query &q) {
                         // Unlike the company and branch routines, this one leaves gErrorMsg alone
                         // when there is no row.
                         if (q.isEmpty())
                             return false;
                         // All three columns are read into locals before any global is assigned,
                         // so an exception while reading one cannot leave the description of one
                         // currency beside the symbol or number of another.
                         const QString name = q.fieldByName(QStringLiteral("CCYName")).asString();
                         const QString symbol = q.fieldByName(QStringLiteral("CCYSymbol")).asString();
                         const int numCode = q.fieldByName(QStringLiteral("CCYNumCode")).asInteger();
                         gCCYDesc = name;
                         gCCYSymbol = symbol;
                         gCCYNumCode = numCode;
                         return true;
                     });
}
