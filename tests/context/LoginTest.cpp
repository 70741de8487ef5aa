/*
 * Loads company and branch records, shared branches and settings from a seeded store database into
 * global variables, and compares the globals with what was seeded. The loaders take their keys
 * from gCO and gBranch, and a successful load writes the stored spelling back, so a loop that logs
 * in again first resets both. Settings come after the records because default bank details or the
 * branch's own details may replace company values already loaded. A missing record is reported by
 * a false result and gErrorMsg, while a database error shows a dialog and then throws.
 */
#include "context/ContextEstate.h"
#include "context/SysLogIn.h"
#include "db/platform/DbError.h"

#include <QMap>

#include <functional>
#include <utility>

namespace {

using Columns = std::vector<std::pair<const char *, const QString *>>;

// Every column of the company and branch records holds its own name, so a value read into the
// wrong global shows.
const Columns kCompanyColumns{{"COName", &gCOName},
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
                              {"COAccName", &gCOAccName}};

// Column and global names do not always match, and the column name is what ends up in the global:
// gBRPhone is expected to hold "BRTel", and gBRType "BranchType".
const Columns kBranchColumns{{"BRName", &gBRName},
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
                             {"BRStatusBarColor", &gBRStatusBarColor}};

// Builds one INSERT from leading columns plus every column of named, whose value is its own name.
// Leading values go in as raw SQL, so the caller must quote them; named values are quoted here.
// For SysCompany with CO and 'Co1' the result starts INSERT INTO SysCompany (CO,COName, with the
// values 'Co1','COName'. Both lists are taken by value, so the caller's copies stay unchanged.
QString insertNamed(const QString &table, QStringList columns, QStringList values, const Columns &named) {
    for (const auto &[column, global] : named) {
        columns << QLatin1String(column);
        values << QuotedStr(QLatin1String(column));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(u','), values.join(u','));
}

// Adds the login rows to the fixture's store and gives the service keys in lower case, so each
// lookup also has to ignore letter case.
class LoginTest : public ContextEstate {
protected:
    void SetUp() override {
        // Has to run first: it creates storeDb, which the seeding needs, and sets gCO and gBranch
        // to upper case, which the lines below replace.
        ContextEstate::SetUp();
        seedLoginRows(storeDb);
        gCO = QStringLiteral("co1");
        gBranch = QStringLiteral("br1");
    }

    // Company "Co1" and branch "Br1" stored in other letter case than the service's, a bank and a currency.
    static void seedLoginRows(const QString &db) {
        // The database is a parameter because the database error test seeds a new store for each
        // case instead of the fixture's.
        estate::exec(db, insertNamed(QStringLiteral("SysCompany"), {QStringLiteral("CO")},
                                     {QStringLiteral("'Co1'")}, kCompanyColumns));
        estate::exec(db, insertNamed(QStringLiteral("SysBranch"),
                                     {QStringLiteral("CO"), QStringLiteral("Branch")},
                                     {QStringLiteral("'Co1'"), QStringLiteral("'Br1'")}, kBranchColumns));
        // The row gives no account name, so with this bank as default gCOAccName is expected to
        // keep the company's value. Its company is spelled CO1, unlike the record's Co1.
        estate::exec(
            db, QStringLiteral("INSERT INTO GLGBankMaster (CO, BankCode, BankName, BranchCode, BankAccNo) "
                               "VALUES ('CO1', 'B1', 'GLG bank', 'GLG branch', 'GLG acc')"));
        estate::exec(db,
                     QStringLiteral("INSERT INTO SysCurrencyMst (CCYCode, CCYName, CCYSymbol, CCYNumCode) "
                                    "VALUES ('ZAR', 'South African Rand', 'R', 710)"));
    }

    // An empty branch and module code make the row a company-level value.
    static QString coParam(int no, const QString &value) {
        return stored(QStringLiteral("CO1"), QString(), QString(), no, value);
    }
    // Same as a company value but with the branch filled in, which is how parameter 149 is stored
    // for BR1 alone.
    static QString branchParam(int no, const QString &value) {
        return stored(QStringLiteral("CO1"), QStringLiteral("BR1"), QString(), no, value);
    }
    // A module value held at company level: the module is GLG and the branch stays empty.
    static QString glgParam(int no, const QString &value) {
        return stored(QStringLiteral("CO1"), QString(), QStringLiteral("GLG"), no, value);
    }

    // A failed ASSERT_TRUE leaves only this helper, not the test that called it, so after a failed
    // company load the branch load is skipped but the caller's checks still run.
    void login() {
        ASSERT_TRUE(sli_LoadCompany());
        ASSERT_TRUE(sli_LoadBranch());
    }
};

TEST_F(LoginTest, CompanyAndBranchRecordsFillTheirGlobals) {
    login();
    // The key went in as co1 and must come back as the record spells it, Co1; the branch likewise
    // goes from br1 to Br1.
    EXPECT_EQ(gCO, QStringLiteral("Co1"));
    EXPECT_EQ(gBranch, QStringLiteral("Br1"));
    // The tables hold pointers to the globals, so the values are read here, after the load. The
    // streamed column name tells which pair failed.
    for (const Columns *columns : {&kCompanyColumns, &kBranchColumns})
        for (const auto &[column, global] : *columns)
            EXPECT_EQ(*global, QLatin1String(column)) << column;
}

// One lookup that finds no row: the keys to set, the loader to call and the exact error text,
// which quotes the keys as given.
struct NotFoundCase {
    const char *name;
    QString co;
    QString branch;
    std::function<bool()> load;
    QString message;
};

TEST_F(LoginTest, MissingRecordFailsTheLogin) {
    // The last case uses a branch code that exists, but under Co1, so it proves that the branch is
    // looked up by company and branch together.
    const std::vector<NotFoundCase> cases{
        {"company", "XX", "br1", sli_LoadCompany, "Company Data NOT FOUND for Company: XX"},
        {"branch", "co1", "BR9", sli_LoadBranch, "Branch Data NOT FOUND for Branch : [co1] - BR9"},
        {"branch of another company", "CO2", "br1", sli_LoadBranch,
         "Branch Data NOT FOUND for Branch : [CO2] - br1"},
    };
    for (const NotFoundCase &c : cases) {
        SCOPED_TRACE(c.name);
        gCO = c.co;
        gBranch = c.branch;
        EXPECT_FALSE(c.load());
        EXPECT_EQ(gErrorMsg, c.message);
        // A failed load must leave both keys as they were given, since the stored spelling is
        // written back only when a record is found.
        EXPECT_EQ(gCO, c.co);
        EXPECT_EQ(gBranch, c.branch);
    }
    // A missing record is an ordinary result, so no dialog may appear, unlike the database errors
    // tested further down.
    EXPECT_TRUE(host.dialogs.empty());
}

// The rows to put into SysBRShare and the six branches expected afterwards.
struct ShareCase {
    const char *name;
    QStringList rows;
    QStringList branches; // STK, CRD, DEB, GLG, PUR, VIP
};

TEST_F(LoginTest, SharedBranchesDefaultToTheBranch) {
    login();
    // The fallback to Br1 applies when the branch has no row at all, not column by column: in the
    // last case the empty SHCRD and the NULL SHVIP both give an empty branch, not Br1.
    const std::vector<ShareCase> cases{
        {"no sharing row", {}, {"Br1", "Br1", "Br1", "Br1", "Br1", "Br1"}},
        {"another branch's row",
         {"INSERT INTO SysBRShare (CO, Branch, SHSTK, SHCRD, SHDEB, SHGLG, SHPUR, SHVIP) "
          "VALUES ('CO1', 'BR2', 'X', 'X', 'X', 'X', 'X', 'X')"},
         {"Br1", "Br1", "Br1", "Br1", "Br1", "Br1"}},
        {"sharing row",
         {"INSERT INTO SysBRShare (CO, Branch, SHSTK, SHCRD, SHDEB, SHGLG, SHPUR, SHVIP) "
          "VALUES ('CO1', 'BR1', 'HQ', '', 'D1', 'G1', 'P1', NULL)"},
         {"HQ", "", "D1", "G1", "P1", ""}},
    };
    for (const ShareCase &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so the row of the case before has to go first.
        seedStore({QStringLiteral("DELETE FROM SysBRShare")});
        seedStore(c.rows);
        EXPECT_TRUE(sli_SharedBranches());
        EXPECT_EQ(QStringList({gStkBranch, gCrdBranch, gDebBranch, gGlgBranch, gPurBranch, gVIPBranch}),
                  c.branches);
        // Sharing changes only the branch; the company stays the logged-in one in all three cases,
        // with or without a row.
        for (const QString *co : {&gStkCO, &gCrdCO, &gDebCO, &gGlgCO, &gPurCO, &gVIPCO})
            EXPECT_EQ(*co, QStringLiteral("Co1"));
    }
}

// Takes a snapshot of the settings as text, keyed by the global's name, so a case can list just
// the values it cares about. The five currency codes are joined into one entry, such as
// USD|EUR|GBP|JPY|CHF.
QMap<QString, QString> settings() {
    return {{"gCostDecimal", QString::number(gCostDecimal)},
            {"gCCYActive", gCCYActive},
            {"gCCY", gCCY},
            {"gCCYDesc", gCCYDesc},
            {"gCCYSymbol", gCCYSymbol},
            {"gCCYNumCode", QString::number(gCCYNumCode)},
            {"gCCYCodes", QStringList({gCCYCode1, gCCYCOde2, gCCYCode3, gCCYCode4, gCCYCode5}).join(u'|')},
            {"gGLSubAcc", gGLSubAcc},
            {"gGLAccLen", QString::number(gGLAccLen)},
            {"gGLSubAccLen", QString::number(gGLSubAccLen)},
            {"gCOName", gCOName},
            {"gCOPhone", gCOPhone},
            {"gCOBankName", gCOBankName},
            {"gCOBranchCode", gCOBranchCode},
            {"gCOAccNo", gCOAccNo},
            {"gCOAccName", gCOAccName},
            {"gMainRefresh", gMainRefresh ? "true" : "false"}};
}

// Values an earlier login left behind.
void presetSettings() {
    // These values differ from the fallbacks the cases expect (N, 4 and 0 for the ledger shape),
    // so a setting that was kept can be told from one that was set. A cost decimals result of 7,
    // for example, means the parameter was ignored.
    gCostDecimal = 7;
    gCCY = QStringLiteral("PRE");
    gCCYSymbol = QStringLiteral("old");
    gCCYNumCode = 1;
    gGLSubAcc = QStringLiteral("X");
    gGLAccLen = 9;
    gGLSubAccLen = 9;
    gMainRefresh = true;
}

// Only the keys listed in expected are compared; other settings may hold anything.
struct SettingsCase {
    const char *name;
    QStringList parameters;
    QMap<QString, QString> expected;
};

TEST_F(LoginTest, SettingsFollowTheCompanyParameters) {
    // Fallbacks differ by setting. Cost decimals of 12 or blank keep the earlier 7, while a blank
    // or absent ledger shape is reset to N, 4 and 0. The currency code is trimmed, and a found
    // currency's name replaces the text of parameter 29, which otherwise serves as the
    // description. The default bank replaces the company's bank details, but a branch flag of
    // exactly Y puts the branch's details over both; y and " Y" do not count.
    const std::vector<SettingsCase> cases{
        {"cost decimals 3", {coParam(40, "3")}, {{"gCostDecimal", "3"}, {"gMainRefresh", "false"}}},
        {"cost decimals 12 kept", {coParam(40, "12")}, {{"gCostDecimal", "7"}}},
        {"cost decimals blank kept", {coParam(40, " ")}, {{"gCostDecimal", "7"}}},
        {"cost decimals padded", {coParam(40, " 5 ")}, {{"gCostDecimal", "5"}}},
        {"ledger shape absent", {}, {{"gGLSubAcc", "N"}, {"gGLAccLen", "4"}, {"gGLSubAccLen", "0"}}},
        {"ledger shape blank",
         {glgParam(28, " "), glgParam(29, ""), glgParam(30, " ")},
         {{"gGLSubAcc", "N"}, {"gGLAccLen", "4"}, {"gGLSubAccLen", "0"}}},
        {"ledger shape set",
         {glgParam(28, " y "), glgParam(29, "6"), glgParam(30, "2")},
         {{"gGLSubAcc", " y "}, {"gGLAccLen", "6"}, {"gGLSubAccLen", "2"}}},
        {"currency found",
         {coParam(30, " Y"), coParam(32, " ZAR "), coParam(29, "Rand")},
         {{"gCCYActive", " Y"},
          {"gCCY", "ZAR"},
          {"gCCYDesc", "South African Rand"},
          {"gCCYSymbol", "R"},
          {"gCCYNumCode", "710"}}},
        {"currency blank",
         {coParam(29, " Rand ")},
         {{"gCCY", ""}, {"gCCYDesc", "Rand"}, {"gCCYSymbol", "old"}, {"gCCYNumCode", "1"}}},
        {"currency unknown",
         {coParam(32, "XYZ"), coParam(29, "Other")},
         {{"gCCY", "XYZ"}, {"gCCYDesc", "Other"}}},
        {"currency codes",
         {coParam(80, " USD "), coParam(81, "EUR"), coParam(82, "GBP"), coParam(83, "JPY"),
          coParam(84, " CHF")},
         {{"gCCYCodes", "USD|EUR|GBP|JPY|CHF"}}},
        {"default bank",
         {coParam(69, "B1")},
         {{"gCOBankName", "GLG bank"},
          {"gCOBranchCode", "GLG branch"},
          {"gCOAccNo", "GLG acc"},
          {"gCOAccName", "COAccName"}}},
        {"default bank missing",
         {coParam(69, "B9")},
         {{"gCOBankName", "COBankName"}, {"gCOBranchCode", "COBranchCode"}, {"gCOAccNo", "COAccNo"}}},
        {"branch trades as itself",
         {coParam(69, "B1"), branchParam(149, "Y")},
         {{"gCOName", "BRName"},
          {"gCOPhone", "BRTel"},
          {"gCOBankName", "BRBankName"},
          {"gCOBranchCode", "BRBranchCode"},
          {"gCOAccNo", "BRAccNo"},
          {"gCOAccName", "BRAccName"}}},
        {"branch flag y", {branchParam(149, "y")}, {{"gCOName", "COName"}, {"gCOPhone", "COPhone"}}},
        {"branch flag padded",
         {branchParam(149, " Y")},
         {{"gCOName", "COName"}, {"gCOBankName", "COBankName"}}},
    };
    for (const SettingsCase &c : cases) {
        SCOPED_TRACE(c.name);
        seedStore({QStringLiteral("DELETE FROM SYSParameter")});
        seedStore(c.parameters);
        // The login of the previous case left Co1 and Br1 here, so the lower-case keys are set
        // again to give every case the same start.
        gCO = QStringLiteral("co1");
        gBranch = QStringLiteral("br1");
        // Reloading the records also undoes what the previous case's settings wrote over them,
        // such as gCOName holding BRName.
        login();
        // Has to come before the settings load, which then either keeps or replaces these values.
        presetSettings();
        EXPECT_TRUE(sli_LoadKorvaneSettings());
        const QMap<QString, QString> actual = settings();
        // Keys must be spelled as in settings(), because value() returns an empty string for a key
        // it does not know.
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(actual.value(it.key()).toStdString(), it.value().toStdString())
                << it.key().toStdString();
    }
    // Even an unknown currency or a missing default bank passes without a dialog.
    EXPECT_TRUE(host.dialogs.empty());
}

// A parameter that cannot be converted, and the currency expected after the throw. PRE means the
// currency step was not reached, ZAR that it had already run.
struct ConversionCase {
    const char *name;
    QString parameter;
    QString ccyAfter;
};

// The conversion error leaves the settings at its step; later steps keep the earlier login's values.
TEST_F(LoginTest, ParameterThatIsNoWholeNumberStopsTheSettings) {
    // The cases show the order of the steps: cost decimals are converted before the currency is
    // loaded, the two ledger lengths after it.
    const std::vector<ConversionCase> cases{
        {"cost decimals x", coParam(40, "x"), "PRE"},
        {"account length abc", glgParam(29, "abc"), "ZAR"},
        {"sub-account length 1.5", glgParam(30, "1.5"), "ZAR"},
    };
    for (const ConversionCase &c : cases) {
        SCOPED_TRACE(c.name);
        seedStore({QStringLiteral("DELETE FROM SYSParameter")});
        // B1 and Y are valid and would change the bank and company names, so finding the record's
        // own names below proves that the bank and branch steps did not run.
        seedStore({c.parameter, coParam(32, "ZAR"), coParam(69, "B1"), branchParam(149, "Y")});
        gCO = QStringLiteral("co1");
        gBranch = QStringLiteral("br1");
        login();
        presetSettings();
        EXPECT_THROW(sli_LoadKorvaneSettings(), EConvertError);
        EXPECT_EQ(gCCY, c.ccyAfter);
        EXPECT_EQ(gCOBankName, QStringLiteral("COBankName"));
        EXPECT_EQ(gCOName, QStringLiteral("COName"));
    }
}

// A table to drop, the call that then fails, and the fields the error dialog must show.
struct DbErrorCase {
    const char *name;
    QString dropTable;
    std::function<void()> run;
    QString errorNo;
    QString prefix;
    QString prgName;
    QString routine;
};

TEST_F(LoginTest, DatabaseErrorsAreShownAndPassedOn) {
    // The bank and currency are read inside the settings load, so the records are loaded first.
    // Its result is dropped because only the exception matters here.
    const auto settingsWithBank = [] {
        ASSERT_TRUE(sli_LoadCompany());
        ASSERT_TRUE(sli_LoadBranch());
        sli_LoadKorvaneSettings();
    };
    const std::vector<DbErrorCase> cases{
        {"company", "SysCompany", [] { sli_LoadCompany(); }, "999999",
         "SQL Error on Table: SysCompany:", "DataUKRV", "sli_LoadCompany"},
        {"branch", "SysBranch", [] { sli_LoadBranch(); }, "999999",
         "SQL Error on Table: SysBranch:", "DataUKRV", "sli_LoadBranch"},
        {"sharing", "SysBRShare", [] { sli_SharedBranches(); }, "500007", "SQL Error on Table: SysBRShare",
         "SysLogIn", "sli_SharedBranches"},
        {"bank", "GLGBankMaster", settingsWithBank, "999999", "SQL Error on Table: GLGBankMaster :-",
         "DataUKRV", "sli_LoadDefaultBank"},
        {"currency", "SysCurrencyMst", settingsWithBank, "999999", "SQL Error on Table: SysCurrencyMst :-",
         "DataUKRV", "sli_LoadCCYDetails"},
    };
    for (const DbErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case drops a table that others need, so it gets its own store; the bank case, for
        // instance, could not load its company after SysCompany was dropped.
        const QString store = newStoreDb(QStringLiteral("store_") + QLatin1String(c.name));
        seedLoginRows(store);
        // Names a default bank so that the settings load reads GLGBankMaster. No currency code is
        // stored, yet the currency case still expects SysCurrencyMst to be read.
        estate::exec(store, coParam(69, "B1"));
        estate::exec(store, QStringLiteral("DROP TABLE ") + c.dropTable);
        connectStore(store);
        // Dialogs add up over the loop, and the count below must cover this case alone.
        host.dialogs.clear();

        EXPECT_THROW(c.run(), DbError);
        // An assertion that ends the test, because the next line reads the first element.
        ASSERT_EQ(host.dialogs.size(), 1u);
        const ErrorDialogContent &dialog = host.dialogs[0];
        EXPECT_EQ(dialog.errorNo, c.errorNo);
        // The message is the prefix between two carriage returns, followed by the database's own
        // text, which differs by error and is therefore only required not to be empty.
        const QString shown = QStringLiteral("\r") + c.prefix + QStringLiteral("\r");
        EXPECT_TRUE(dialog.message.startsWith(shown)) << dialog.message.toStdString();
        EXPECT_GT(dialog.message.size(), shown.size()) << "the database's text follows";
        EXPECT_EQ(dialog.prgName, c.prgName);
        EXPECT_EQ(dialog.routine, c.routine);
    }
}

} // namespace
