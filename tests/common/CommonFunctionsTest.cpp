/*
 * Exercises the shared helper functions: server date, text and number conversion, parameter
 * lookup, version text, program folders and two database lookups. Much of their input and output
 * passes through globals, such as the company code, the parameter list and the gSParam fields, so
 * a test connects its database and sets these before the call and reads them after it. Failures
 * differ by function: a database error may be shown as a dialog, thrown, or both, and the tests
 * pin down which.
 */
#include "common/SysDataModel.h"
#include "common/SysFuncGlobal.h"
#include "common/SysFuncKorvane.h"
#include "common/SysLoadCommon.h"
#include "common/SysLoadData.h"
#include "common/SysMachine.h"
#include "db/DataUCMN.h"
#include "db/DataUKRV.h"
#include "db/SqlValues.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"
#include "support/Estate.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

class CommonFunctionsTest : public EstateTest {};

TEST_F(CommonFunctionsTest, ServerDateComesFromTheCommonDatabaseClock) {
    connectCommon(newCommonDb());
    // Replaces the embedded database's clock with a fixed time two seconds before midnight, so
    // that the results do not depend on the day of the run.
    gEmbeddedClock = [] { return QDateTime(QDate(2024, 3, 1), QTime(23, 59, 58)); };
    EXPECT_EQ(sfg_GetServerDate(), QStringLiteral("2024/03/01"));
    EXPECT_EQ(sfg_Date(0), QStringLiteral("2024/03/01"));
    // 2024 is a leap year, so the day before 1 March is the 29th.
    EXPECT_EQ(sfg_Date(-1), QStringLiteral("2024/02/29"));
    EXPECT_EQ(sfg_Date(1), QStringLiteral("2024/03/02"));
    // From 1 March 2024 to 1 March 2025 is 365 days, as the leap day is already past; 366 gives
    // the 2nd.
    EXPECT_EQ(sfg_Date(366), QStringLiteral("2025/03/02"));
}

TEST_F(CommonFunctionsTest, ServerDateErrorIsShownAndPassedOn) {
    connectCommon(newCommonDb());
    // With the session closed the date query must fail, and the caller has to see both effects:
    // one recorded dialog and the exception.
    cData->KorvaneCommon.close();
    EXPECT_THROW(sfg_Date(0), DbError);
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].errorNo, QStringLiteral("999999"));
    EXPECT_TRUE(host.dialogs[0].message.startsWith(QStringLiteral("\rSQL Error on Table: XXXXX :-\r")));
}

TEST_F(CommonFunctionsTest, TextHelpers) {
    EXPECT_EQ(sfg_PADL(QStringLiteral("7"), QLatin1Char('0'), 2), QStringLiteral("07"));
    // The width is a minimum: a longer text is returned whole, not cut.
    EXPECT_EQ(sfg_PADL(QStringLiteral("123"), QLatin1Char('0'), 2), QStringLiteral("123"));
    EXPECT_EQ(sfg_StripCodeSpace(QStringLiteral("2024/03/01 10:00:00")), QStringLiteral("2024/03/01"));
    EXPECT_EQ(sfg_StripCodeSpace(QStringLiteral("\tABC DEF")), QStringLiteral("ABC"));
    EXPECT_EQ(sfg_StripCodeSpace(QStringLiteral(" lead")), QString());
    // Tabs and line feeds are dropped and the text ends at the first space, so "A", "B" and "C"
    // join and "D" is lost. A leading space therefore gives an empty result.
    EXPECT_EQ(sfg_StripCodeSpace(QStringLiteral("A\tB\nC D")), QStringLiteral("ABC"));

    // 1 * 3600 + 2 * 60 + 3 = 3723. Empty or blank text counts as 0, but text without a proper
    // time form throws.
    EXPECT_EQ(sfg_TimeToSec(QStringLiteral("01:02:03")), 3723);
    EXPECT_EQ(sfg_TimeToSec(QString()), 0);
    EXPECT_EQ(sfg_TimeToSec(QStringLiteral(" ")), 0);
    EXPECT_EQ(sfg_TimeToSec(QStringLiteral("23:59:59")), 86399);
    EXPECT_THROW(sfg_TimeToSec(QStringLiteral("0102")), EConvertError);
    EXPECT_THROW(sfg_TimeToSec(QStringLiteral("ab:cd:ef")), EConvertError);

    EXPECT_EQ(sfg_FloatToStr(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(sfg_FloatToStr(100), QStringLiteral("100"));
    EXPECT_EQ(sfg_FloatToStr(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(sfg_FloatToStr(-0.25), QStringLiteral("-0.25"));
    // As a double the sum is slightly more than 0.3, so this fails if the conversion writes out
    // all significant digits.
    EXPECT_EQ(sfg_FloatToStr(0.1 + 0.2), QStringLiteral("0.3"));
}

TEST_F(CommonFunctionsTest, ResetParamFieldsIsCaseSensitive) {
    gSParam1 = QStringLiteral("x");
    gIParam12 = 5;
    gDParam1 = 1.5;
    gBParam6 = true;
    // A lower-case "s" clears nothing, "S" clears the string field but leaves the integer, and an
    // empty selector clears the integer, double and boolean fields as well.
    sfg_ResetParamFields(QStringLiteral("s"));
    EXPECT_EQ(gSParam1, QStringLiteral("x"));
    sfg_ResetParamFields(QStringLiteral("S"));
    EXPECT_TRUE(gSParam1.isEmpty());
    EXPECT_EQ(gIParam12, 5);
    sfg_ResetParamFields(QString());
    EXPECT_EQ(gIParam12, 0);
    EXPECT_EQ(gDParam1, 0.0);
    EXPECT_FALSE(gBParam6);
}

TEST_F(CommonFunctionsTest, GetParamIgnoresLetterCaseAndReturnsTheFirstMatch) {
    // "CO" and "co" share number 40 on purpose: with letter case ignored both match "Co", and the
    // earlier entry's "3" must win over "9".
    for (auto [code, no, value] :
         {std::tuple{"CO", 40, "3"}, std::tuple{"co", 40, "9"}, std::tuple{"GLG", 28, "Y"}}) {
        auto p = std::make_unique<TParameter>();
        p->ParamCode = QString::fromLatin1(code);
        p->ParamNo = no;
        p->ParamValue = QString::fromLatin1(value);
        // Ownership moves to the global list, which holds the entries until it is emptied below.
        gParameters.push_back(std::move(p));
    }
    EXPECT_EQ(sfkrv_GetParam(QStringLiteral("Co"), 40), QStringLiteral("3"));
    EXPECT_EQ(sfkrv_GetParam(QStringLiteral("glg"), 28), QStringLiteral("Y"));
    EXPECT_EQ(sfkrv_GetParam(QStringLiteral("GLG"), 29), QString());
    sfkrv_Destroy_StringGrid();
    EXPECT_TRUE(gParameters.empty());
}

TEST_F(CommonFunctionsTest, VersionAndMachine) {
    EXPECT_EQ(sm_FormatVersion(15, 22, 41), QStringLiteral("15.22.41"));
    EXPECT_EQ(sm_FormatVersion(2, 5, 9), QStringLiteral("2.05.09"));
    // Two digits is the least width of the second and third parts; 123 is kept whole, and the
    // first part is not padded.
    EXPECT_EQ(sm_FormatVersion(1, 123, 7), QStringLiteral("1.123.07"));
    // The version the build declares, written in the program's form.
    QFile cmake(QStringLiteral(KORVANE_SOURCE_DIR "/CMakeLists.txt"));
    ASSERT_TRUE(cmake.open(QIODevice::ReadOnly));
    const auto declared = QRegularExpression(QStringLiteral(R"(project\(\w+ VERSION (\d+)\.(\d+)\.(\d+))"))
                              .match(QString::fromUtf8(cmake.readAll()));
    ASSERT_TRUE(declared.hasMatch());
    // Built from the project's own declaration, so the two cannot drift apart: a declared 1.2.3
    // must appear as 1.02.03.
    EXPECT_EQ(sm_Version(), declared.captured(1) + QLatin1Char('.') +
                                declared.captured(2).rightJustified(2, u'0') + QLatin1Char('.') +
                                declared.captured(3).rightJustified(2, u'0'));
    EXPECT_LE(sm_GetPCName().size(), 20);
    EXPECT_FALSE(sm_GetPCName().isEmpty());
}

TEST_F(CommonFunctionsTest, InitCreatesTheProgramSubFolders) {
    // The test makes no call of its own, so the folders must exist once the fixture's set-up is
    // done.
    for (const char *folder : {"TEMP", "SQL", "LOGS", "PDF", "Upgrades", "Session"})
        EXPECT_TRUE(QDir(gEXEPath + QLatin1String(folder)).exists()) << folder;
    // Folder names are appended to this path directly, as above, so it has to end in a slash.
    EXPECT_TRUE(gEXEPath.endsWith(QLatin1Char('/')));
}

TEST_F(CommonFunctionsTest, TitleLookupUsesTheNameBeforeTheDot) {
    const QString db = newCommonDb();
    estate::exec(db, QStringLiteral(
                         "INSERT INTO vcMainMenu (PgmName, DisplayName) VALUES ('Morvelintaxis', 'Named')"));
    estate::exec(db, QStringLiteral("INSERT INTO vcMainMenu (PgmName, DisplayName) VALUES ('', 'Blank')"));
    connectCommon(db);
    EXPECT_EQ(slc_GetEXETitle(QStringLiteral("Morvelintaxis.exe")), QStringLiteral("Named"));
    // Without a dot there is no part before one, so the lookup finds the row with the blank
    // program name, not the one called Morvelintaxis.
    EXPECT_EQ(slc_GetEXETitle(QStringLiteral("Morvelintaxis")), QStringLiteral("Blank"));
    // With the table gone the lookup shows a dialog and returns an empty title, but does not
    // throw.
    estate::exec(db, QStringLiteral("DROP TABLE vcMainMenu"));
    EXPECT_EQ(slc_GetEXETitle(QStringLiteral("Morvelintaxis.exe")), QString());
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].errorNo, QStringLiteral("SLC-004"));
    EXPECT_EQ(host.dialogs[0].routine, QStringLiteral("slc_GetEXETitle"));
}

TEST_F(CommonFunctionsTest, PeriodLookup) {
    const QString db = newStoreDb(QStringLiteral("store"));
    estate::exec(db, QStringLiteral("INSERT INTO SysAP (CO, AP, FromDate, ToDate, APActive, APOpen) "
                                    "VALUES ('001', 3, '2024/03/01', '2024/03/31', 'Y', 'N')"));
    connectStore(db);
    // The period row belongs to company 001, so the global company code has to be set before the
    // lookup.
    gCO = QStringLiteral("001");
    // The result is the period number; its first and last day and its two flags come back in
    // gSParam1 to gSParam4.
    EXPECT_EQ(sld_GetPeriod(QStringLiteral("2024/03/15")), 3);
    EXPECT_EQ(gSParam1, QStringLiteral("2024/03/01"));
    EXPECT_EQ(gSParam2, QStringLiteral("2024/03/31"));
    EXPECT_EQ(gSParam3, QStringLiteral("Y"));
    EXPECT_EQ(gSParam4, QStringLiteral("N"));
    // One day after the period's end nothing matches: the result is 0, and the first day left by
    // the previous call must be cleared.
    EXPECT_EQ(sld_GetPeriod(QStringLiteral("2024/04/01")), 0);
    EXPECT_TRUE(gSParam1.isEmpty());

    estate::exec(db, QStringLiteral("DROP TABLE SysAP"));
    // Caught by hand because the message is checked too; the added failure covers a call that
    // returns normally.
    try {
        sld_GetPeriod(QStringLiteral("2024/03/15"));
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("[SysLoadData.sld_GetPeriod] SQL Error reading object \"SysAP\".\r")))
            << e.message().toStdString();
    }
}

} // namespace
