/*
 * Takes the main form through FormShow and checks what a good or failing start-up leaves in the
 * service list, the globals, the host and the version table. Start-up reads the settings file,
 * connects to the common database, checks the program version and then reads the service list; a
 * step that fails keeps the later ones from running. An unreachable database or a version that is
 * not a number leaves as an exception, while the other failures tested here ask the window to
 * close. The last two tests call the version check and the log line format directly.
 */
#include "app/MAIN000.h"
#include "base/SysServerUtils.h"
#include "common/SysFuncGlobal.h"
#include "common/SysMachine.h"
#include "db/DataUCMN.h"
#include "db/SysSettings.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"
#include "queue/SysICSSVIPControl.h"
#include "support/ServiceEstate.h"

#include <QDate>
#include <QDateTime>

namespace {

class StartUpTest : public ServiceEstateTest {
protected:
    void SetUp() override {
        ServiceEstateTest::SetUp();
        // The common database's clock: the recorded date must not depend on when the test runs.
        gEmbeddedClock = [] { return QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)); };
        // The first three rows belong to the suite and server of the program. The fourth differs
        // in suite and the fifth in server name, so neither may turn up in a list.
        addService({.co = "001", .branch = "002", .category = "EAST"});
        addService({.co = "003", .branch = "001", .category = "WEST"});
        addService({.co = "002", .branch = "001", .category = "EAST"});
        addService({.co = "001", .branch = "002", .category = "EAST", .suite = "OTHER"});
        addService({.co = "001", .branch = "009", .category = "EAST", .svrName = "OTHERSVR"});
    }
};

// In the table one of listed and errorBox is empty and the other is not. The loop relies on that:
// an empty list means that the form is not loaded, the window is asked to close and one error box
// is shown.
struct CommandLineCase {
    const char *name;
    QStringList words;
    QString function;   // sSvrFunction
    QString co;         // sicssVIP_CO
    QString branch;     // sicssVIP_Branch
    QString category;   // sSvrCatCode
    QString autoFlag;   // sSvrAuto
    QStringList listed; // the service list; empty: start-up fails with errorBox
    QString errorBox;
    int headerHeight;    // 0: not set
    int categoryVisible; // -1: not set, 0: hidden, 1: shown
};

TEST_F(StartUpTest, CommandLineSelectsTheServiceList) {
    const QStringList all{"001/002", "003/001", "002/001"};
    // The auto flag is NO where the first word is not taken as CO or CAT, and empty where it is
    // taken but the flag is missing. So CO with a blank before it gives an empty flag, while co
    // and XYZ give NO.
    const CommandLineCase cases[] = {
        {"no arguments", {}, "", "", "", "ALL", "NO", all, "", 0, -1},
        {"CO with AUTO",
         {"CO", "001", "002", "AUTO"},
         "CO",
         "001",
         "002",
         "ALL",
         "AUTO",
         {"001/002"},
         "",
         45,
         0},
        // Taken case-sensitively at start-up, filtered ignoring case: empty company and branch.
        {"lower-case co",
         {"co", "001", "002"},
         "co",
         "",
         "",
         "ALL",
         "NO",
         {},
         "[MAIN000-Read_Services] NO Company/Branch Settings found : /",
         45,
         0},
        // Taken after trimming, but the untrimmed word selects no filter.
        {"blank before CO", {" CO", "003", "001"}, " CO", "003", "001", "ALL", "", all, "", 0, -1},
        {"CAT without category",
         {"CAT"},
         "CAT",
         "",
         "",
         "",
         "",
         {},
         "[MAIN000-Read_Services] NO Server Category Settings loaded for : ",
         0,
         1},
        {"CAT ordered by company",
         {"CAT", "EAST", "AUTO"},
         "CAT",
         "",
         "",
         "EAST",
         "AUTO",
         {"001/002", "002/001"},
         "",
         0,
         1},
        {"CO auto flag is exact",
         {"CO", "001", "002", "auto"},
         "CO",
         "001",
         "002",
         "ALL",
         "auto",
         {"001/002"},
         "",
         45,
         0},
        {"unknown word", {"XYZ", "001"}, "XYZ", "", "", "ALL", "NO", all, "", 0, -1},
    };
    for (const CommandLineCase &c : cases) {
        SCOPED_TRACE(c.name);
        host = RecordingHost();
        cData->Close_Query_Common();
        TfrmMAIN000 form(c.words);
        form.FormShow();

        EXPECT_EQ(form.sSvrFunction, c.function);
        // These are globals that keep their values between cases. The lower-case word expects them
        // empty right after a case that set 001 and 002, so start-up must clear them.
        EXPECT_EQ(sicssVIP_CO, c.co);
        EXPECT_EQ(sicssVIP_Branch, c.branch);
        EXPECT_EQ(form.sSvrCatCode, c.category);
        EXPECT_EQ(form.sSvrAuto, c.autoFlag);
        EXPECT_EQ(listedServices(), c.listed);
        EXPECT_EQ(form.servicesLoaded(), !c.listed.isEmpty());
        EXPECT_EQ(host.closeRequested, c.listed.isEmpty());
        if (c.errorBox.isEmpty()) {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(host.texts.value("lblCompanyCnt"),
                      "No.of.Companies: " + QString::number(c.listed.size()));
            EXPECT_EQ(host.texts.value("lblSvrCategory"), "Server Category: " + c.category);
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
            EXPECT_EQ(host.messages[0].text, c.errorBox);
            EXPECT_EQ(form.startupFailure(), c.errorBox);
        }
        EXPECT_EQ(host.heights.value("pnlHeader", 0), c.headerHeight);
        // The -1 tells a panel that was never touched from one that was hidden, which a plain
        // lookup would both report as false.
        EXPECT_EQ(host.visible.contains("pnlSvrCategory") ? int(host.visible.value("pnlSvrCategory")) : -1,
                  c.categoryVisible);

        // AUTO alone decides whether activation starts the loop; an idle form logs nothing more.
        if (c.autoFlag != "AUTO") {
            // Cases with AUTO are left out because activation would start the loop. The flag auto
            // in lower case is included, and must not start it.
            const qsizetype lines = host.logLines.size();
            form.FormActivate();
            EXPECT_EQ(host.logLines.size(), lines);
        }
    }
}

TEST_F(StartUpTest, SuccessfulStartUpLogsRecordsTheVersionAndFillsThePanels) {
    TfrmMAIN000 form;
    form.FormShow();

    ASSERT_TRUE(form.servicesLoaded());
    EXPECT_TRUE(form.startupFailure().isEmpty());
    ASSERT_EQ(host.logLines.size(), 1);
    EXPECT_TRUE(host.logLines[0].startsWith("  ["));
    EXPECT_TRUE(host.logLines[0].endsWith("]  Connected to Common DB"));
    EXPECT_EQ(host.statusPanels.value(1), "Interval : 0 Secs");
    EXPECT_EQ(host.statusPanels.value(2), "Version : " + sm_Version());
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_FALSE(host.closeRequested);

    EXPECT_EQ(gSuite, "KORVANE");
    EXPECT_EQ(gUserCode, "SYSTEM");
    EXPECT_EQ(gModCode, "SYS");
    EXPECT_EQ(gSvrName, "PLOXARD");
    EXPECT_EQ(gEXEName, "Morvelintaxis");
    EXPECT_EQ(gVersion, sm_Version());
    // The title falls back to the description recorded with the version.
    EXPECT_EQ(gEXETitle, "VIP Loyalty Service");
    EXPECT_EQ(gSystemVersion, sm_Version());

    // The fixed clock gives 2024-02-29 23:59:59, and the row keeps the date alone, as 2024/02/29.
    const auto row = estate::rows(commonDb, "SELECT Version, LastPCName, Lastupd FROM vcVersions").value(0);
    EXPECT_EQ(row.value("Version").toString(), sm_Version());
    EXPECT_EQ(row.value("LastPCName").toString(), gPCName);
    EXPECT_EQ(row.value("Lastupd").toString(), QString("2024/02/29"));
}

TEST_F(StartUpTest, MissingSettingsFileClosesQuietly) {
    gIniFile = dir.filePath("absent.ini");
    TfrmMAIN000 form({"CO", "001", "002", "AUTO"});
    form.FormShow();
    // The words ask for AUTO, so this activation would start the loop if the missing list did not
    // hold it back.
    form.FormActivate();

    EXPECT_TRUE(host.closeRequested);
    EXPECT_FALSE(form.servicesLoaded());
    EXPECT_TRUE(host.logLines.isEmpty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_FALSE(cData->KorvaneCommon.isConnected());
    EXPECT_EQ(form.startupFailure(), "Cannot read the settings file " + gIniFile);
}

TEST_F(StartUpTest, UnreachableCommonDatabaseRaisesAndLeavesTheWindowOpen) {
    // The directory does not exist, so SQLite cannot create the file and the connect fails.
    writeSettings(dir.filePath("missing/common.db"));
    TfrmMAIN000 form({"CO", "001", "002", "AUTO"});
    try {
        form.FormShow();
        ADD_FAILURE() << "start-up went on without the common database";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith("DataUCMN.CommonConnect - Failed to connect to database ["))
            << e.what();
    }
    // No service list: activation in AUTO mode must not start the loop.
    form.FormActivate();
    form.btnStartClick();
    EXPECT_FALSE(host.closeRequested);
    EXPECT_TRUE(host.logLines.isEmpty());
}

TEST_F(StartUpTest, MissingVersionRowEndsStartUp) {
    estate::exec(commonDb, "DELETE FROM vcVersions");
    TfrmMAIN000 form;
    form.FormShow();

    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].errorNo, "000-01");
    // FormShow puts its own text and the reason from Check_EXE_Version together without a space,
    // so "Error" and "No VERSION Data" meet as "ErrorNo". Where the check gives no reason, as for
    // an older program, the first part stands alone.
    EXPECT_EQ(host.dialogs[0].message,
              "\rVersion Checking ErrorNo VERSION Data Found for Program : Morvelintaxis");
    EXPECT_EQ(host.dialogs[0].prgName, "MAIN000");
    EXPECT_EQ(host.dialogs[0].routine, "FormShow");
    EXPECT_TRUE(host.closeRequested);
    EXPECT_FALSE(form.servicesLoaded());
    // The panels are filled after the version check, so a failed check leaves them empty.
    EXPECT_TRUE(host.statusPanels.isEmpty());
}

TEST_F(StartUpTest, OlderProgramShowsTheBoxThenTheDialog) {
    // Without its dots this is 9999999, which is higher than the program's own number.
    setRecordedVersion("999.99.99");
    TfrmMAIN000 form;
    form.FormShow();

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "This Program is Older than the System Version.\r\n\r\nSystem Version : 999.99.99\r\n"
              "This Program : " +
                  sm_Version());
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].message, "\rVersion Checking Error");
    EXPECT_TRUE(host.closeRequested);
    // The recorded version is left alone.
    EXPECT_EQ(estate::scalar(commonDb, "SELECT Version FROM vcVersions").toString(), "999.99.99");
}

TEST_F(StartUpTest, FailedVersionUpdateLeavesTheStatementInTheErrorFile) {
    // The trigger aborts updates but leaves the table readable, so the comparison passes and the
    // write is the step that fails.
    estate::exec(commonDb,
                 "CREATE TRIGGER NoUpdate BEFORE UPDATE ON vcVersions BEGIN SELECT RAISE(ABORT, 'locked'); "
                 "END");
    TfrmMAIN000 form;
    form.FormShow();

    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].errorNo, "000-01");
    EXPECT_EQ(host.dialogs[0].message, "\rVersion Checking Error");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.closeRequested);
    EXPECT_EQ(readProgramFile("CMNSQLError.TXT").trimmed(),
              "UPDATE vcVersions SET [Version] = '" + sm_Version() + "',[LastPCName] = '" + gPCName +
                  "',[Lastupd] = '" + QString("2024/02/29") + "' WHERE [PgmName] = 'Morvelintaxis' ;");
}

TEST_F(StartUpTest, VersionThatIsNotANumberEndsStartUpWithAConversionError) {
    // With the dots removed this leaves 2x1, which is not an integer. The exception passes out of
    // FormShow, so no dialog is shown.
    setRecordedVersion("2.x.1");
    TfrmMAIN000 form;
    EXPECT_THROW(form.FormShow(), EConvertError);
    EXPECT_FALSE(form.servicesLoaded());
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(StartUpTest, UnreadableVersionTableShowsBothDialogs) {
    estate::exec(commonDb, "DROP TABLE vcVersions");
    TfrmMAIN000 form;
    form.FormShow();

    // Check_EXE_Version reports the SQL error with a dialog of its own and then fails, upon which
    // FormShow adds the general one.
    ASSERT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[0].errorNo, "900004");
    EXPECT_TRUE(host.dialogs[0].message.startsWith("\rSQL Error on Table: vcVersions :-\r"));
    EXPECT_EQ(host.dialogs[0].routine, "Check_EXE_Version");
    EXPECT_EQ(host.dialogs[1].errorNo, "000-01");
    EXPECT_EQ(host.dialogs[1].message, "\rVersion Checking Error");
    EXPECT_TRUE(host.closeRequested);
}

TEST_F(StartUpTest, UnreadableServiceTableShowsTheDriverMessage) {
    estate::exec(commonDb, "DROP TABLE vcServicesIC");
    TfrmMAIN000 form;
    form.FormShow();

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(
        host.messages[0].text.startsWith("[MAIN000-Read_Services] SQL Error on Table: vcServicesIC :-\r"))
        << host.messages[0].text.toStdString();
    EXPECT_TRUE(host.closeRequested);
    EXPECT_FALSE(cData->qryServices.isActive());
}

TEST_F(StartUpTest, NoServiceRowsWithoutArgumentsGivesTheBareBox) {
    estate::exec(commonDb, "DELETE FROM vcServicesIC");
    TfrmMAIN000 form;
    form.FormShow();
    ASSERT_EQ(host.messages.size(), 1u);
    // Without CO or CAT there is no filter to name, so nothing follows the prefix.
    EXPECT_EQ(host.messages[0].text, "[MAIN000-Read_Services] ");
    EXPECT_TRUE(host.closeRequested);
}

// Version numbers compare as the integers left after removing the dots.
TEST_F(StartUpTest, VersionComparison) {
    struct Case {
        QString program, system;
        bool passes;
    } const cases[] = {
        {"2.10.01", "2.9.99", true},                                // 21001 against 2999
        {"2.05.17", "2.05.17", true},                               // equal, recorded again
        {"2.05.16", "2.05.17", false}, {"2.5.9", "2.05.17", false}, // 259 against 20517
        {"10", "9.99", false},                                      // 10 against 999
    };
    // FormShow is not called here, so the test makes the connection and sets the program name that
    // the check needs.
    connectCommon(commonDb);
    TfrmMAIN000 form;
    gEXEName = "Morvelintaxis";
    for (const Case &k : cases) {
        SCOPED_TRACE((k.program + " against " + k.system).toStdString());
        host = RecordingHost();
        setRecordedVersion(k.system);
        gVersion = k.program;
        EXPECT_EQ(form.Check_EXE_Version(), k.passes);
        EXPECT_EQ(host.messages.size(), k.passes ? 0u : 1u);
        // An equal or higher number passes and records the program's version, so 2.10.01 replaces
        // 2.9.99. A lower one leaves the row as it was, so 9.99 stays when 10 is refused.
        EXPECT_EQ(estate::scalar(commonDb, "SELECT Version FROM vcVersions").toString(),
                  k.passes ? k.program : k.system);
        // Holds the version read before the update: after 2.10.01 has replaced 2.9.99 it is still
        // 2.9.99.
        EXPECT_EQ(gSystemVersion, k.system);
    }

    // The program name is the part before the first dot.
    gEXEName = "Morvelintaxis.exe";
    gVersion = "9.99.99";
    EXPECT_TRUE(form.Check_EXE_Version());
    gEXEName = "Other.exe";
    EXPECT_FALSE(form.Check_EXE_Version());
    // The reason is left in gErrorMsg, and the program name has lost its .exe here too.
    EXPECT_EQ(gErrorMsg, "No VERSION Data Found for Program : Other");
}

// The type comes first: an exclamation mark for an error, a question mark for a warning, nothing
// for information. The direction follows as an arrow or, for ldNone, two blanks, so a warning
// without direction starts with a question mark, two blanks and the stamp. The stamp leaves out
// the year.
TEST(ActivityLogLine, PrefixesStampAndMessage) {
    const QDateTime at(QDate(2024, 3, 15), QTime(14, 22, 5));
    struct Case {
        QString message;
        TLogMessageType type;
        TLogDirection direction;
        QString line;
    } const cases[] = {
        {"Starting Server....", lmtInformation, ldOut, " -> [03/15-14:22:05]  Starting Server...."},
        {"Server Stopped", lmtInformation, ldIn, " <- [03/15-14:22:05]  Server Stopped"},
        {"Connected to Common DB", lmtInformation, ldNone, "  [03/15-14:22:05]  Connected to Common DB"},
        {"failed", lmtError, ldIn, "! <- [03/15-14:22:05]  failed"},
        {"careful", lmtWarning, ldNone, "?  [03/15-14:22:05]  careful"},
        {"", lmtInformation, ldIn, " <- [03/15-14:22:05]  "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(syss_FormatMemoLine(c.message, c.type, c.direction, at), c.line);
    // One-digit parts are padded to two, and the month comes before the day: 2 January gives
    // 01/02.
    EXPECT_EQ(syss_FormatMemoLine("x", lmtInformation, ldNone, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))),
              "  [01/02-03:04:05]  x");
}

} // namespace
