/*
 * Drives the main window and its dialogs with real Qt events and checks what the operator sees.
 * The first tests build a window or dialog directly, while the WindowTest ones run over databases
 * made for the test and read the outcome from the controls, the log view and the connection flag.
 * Start and the boxes block their caller until they end, so whatever must happen meanwhile is
 * arranged beforehand by a timer, a signal or the callback given to form.setSleep, which runs
 * inside the loop in place of its pause. Services must be registered before the window is shown,
 * because start-up reads them.
 */
#include "app/gui/MainWindow.h"
#include "app/MAIN000.h"
#include "app/gui/CMN001Dialog.h"
#include "app/gui/GuiHost.h"
#include "base/CloseRequest.h"
#include "common/SysMachine.h"
#include "db/DataUCMN.h"
#include "db/SysSettings.h"
#include "gui/WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>

namespace {

// Tries the label type first, then the button base class. Any other widget, and a null pointer
// too, falls through to "<no text>", so a control of the wrong type shows up as a readable
// mismatch instead of a crash.
QString textOf(QWidget *w) {
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    return QStringLiteral("<no text>");
}

TEST(MainWindowControls, NamesCaptionsAndPanels) {
    // Declared before the window so that it is destroyed after it; the window works on this
    // object.
    TfrmMAIN000 form;
    MainWindow window(form);

    EXPECT_EQ(window.objectName(), "frmMAIN000");
    EXPECT_EQ(window.windowTitle(), "Inter-Company: VIP Loyalty Service");
    EXPECT_EQ(window.size(), QSize(390, 436));

    // Compared character for character: the leading and trailing spaces count, and text() returns
    // the ampersand that marks the shortcut letter.
    const std::pair<const char *, const char *> captions[] = {
        {"lblLog", "KORVANE  LOYALTY SERVICE"},
        {"lblSvrCategory", "Server Category:"},
        {"lblCompanyCnt", "No.of.Companies:"},
        {"lblCO", "Processing:"},
        {"lblCOName", "CO"},
        {"btnStart", " &Start"},
        {"btnStop", " &Stop"},
        {"btnClose", "  &Close "},
        {"lblTimeStarted", "Time Started : 00:00:00"},
    };
    for (const auto &[name, caption] : captions) {
        QWidget *control = window.control(name);
        // A missing control ends the test here, because the checks further down call methods on
        // the same controls without testing for null.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(textOf(control), caption) << name;
    }
    for (const char *name : {"pnlHeader", "pnlSvrCategory", "pnlBottom", "memNotes", "StatusBar1"})
        EXPECT_NE(window.control(name), nullptr) << name;

    // The category panel and its labels sit inside the header; the buttons inside the bottom panel.
    QWidget *header = window.control("pnlHeader");
    QWidget *category = window.control("pnlSvrCategory");
    // isAncestorOf accepts indirect children as well, so a container placed between the two would
    // still pass.
    EXPECT_TRUE(header->isAncestorOf(category));
    for (const char *name : {"lblLog", "lblSvrCategory", "lblCompanyCnt"})
        EXPECT_TRUE(category->isAncestorOf(window.control(name))) << name;
    for (const char *name : {"btnStart", "btnStop", "btnClose", "lblTimeStarted"})
        EXPECT_TRUE(window.control("pnlBottom")->isAncestorOf(window.control(name))) << name;

    auto *memNotes = qobject_cast<QPlainTextEdit *>(window.control("memNotes"));
    ASSERT_NE(memNotes, nullptr);
    EXPECT_TRUE(memNotes->isReadOnly());

    // These are the texts before start-up. Once it has run, panel 1 shows the real interval and
    // panel 2 the real version, as StartUpFillsTheStatusPanels checks.
    const QString panelTexts[] = {"MAIN000", "Interval : 999 seconds", "Version : 9.9.9.1"};
    const int panelWidths[] = {70, 170, 120};
    auto *statusBar = qobject_cast<QStatusBar *>(window.control("StatusBar1"));
    ASSERT_NE(statusBar, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.statusPanel(i), panelTexts[i]);
        // The panels are found by object name, StatusBar1Panel0 to StatusBar1Panel2, and their
        // widths are read before the window is shown, so they must hold without a first layout on
        // screen.
        auto *panel = statusBar->findChild<QLabel *>(QStringLiteral("StatusBar1Panel%1").arg(i));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->width(), panelWidths[i]);
    }

    // A child widget reports isVisible() as false until its window is shown, so the button checks
    // need this call first. The size is then compared again because showing applies the layout's
    // minimum sizes.
    window.show();
    for (const char *name : {"btnStart", "btnStop", "btnClose"})
        EXPECT_TRUE(window.control(name)->isVisible()) << name;
    // Everything fits the client area: nothing forces the window wider or taller.
    EXPECT_EQ(window.size(), QSize(390, 436));
    window.hide();
}

TEST(MainWindowControls, LogViewKeepsTheLastHundredThousandLines) {
    TfrmMAIN000 form;
    MainWindow window(form);
    const int total = MainWindow::kMaxLogLines + 25;
    for (int i = 0; i < total; ++i)
        window.appendLogLine(QStringLiteral("line %1").arg(i));
    auto *memNotes = qobject_cast<QPlainTextEdit *>(window.control("memNotes"));
    // Each line is one text block. The limit is written out here instead of using kMaxLogLines, so
    // that a changed constant makes the test fail.
    EXPECT_EQ(memNotes->blockCount(), 100000);
    EXPECT_EQ(memNotes->document()->firstBlock().text(), "line 25");
    EXPECT_EQ(memNotes->document()->lastBlock().text(), QStringLiteral("line %1").arg(total - 1));
}

TEST(ErrorDialog, ShowsEveryFieldAndClosesOnEnter) {
    ErrorDialogContent content;
    content.errorNo = "900004";
    // Carriage returns separate the lines of a message. The dialog has to turn each into a line
    // feed, the leading one included, which is why the expected text below starts with an empty
    // line.
    content.message = "\rSQL Error on Table: vcVersions :-\rno such table";
    content.prgName = "DataUCMN";
    content.routine = "Check_EXE_Version";
    content.versionPanel = "Version : 1.00.00";
    CMN001Dialog dialog(content);

    EXPECT_EQ(dialog.windowTitle(), "System Error");
    // With neither close nor minimise and maximise buttons asked for in the title bar, the
    // operator is led to the dialog's own buttons, whose results differ.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(dialog.height(), 320);
    EXPECT_EQ(dialog.findChild<QPlainTextEdit *>("memMessage")->toPlainText(),
              "\nSQL Error on Table: vcVersions :-\nno such table");
    EXPECT_EQ(dialog.findChild<QLabel *>("lblErrorNo")->text(), "900004");
    EXPECT_EQ(dialog.findChild<QLabel *>("lblPrgName")->text(), "DataUCMN");
    EXPECT_EQ(dialog.findChild<QLabel *>("lblRoutine")->text(), "Check_EXE_Version");
    // No log message was set in the content, so the field must be there but empty.
    EXPECT_EQ(dialog.findChild<QLabel *>("lblLogMessage")->text(), "");
    // Collects the text of every label, because these captions are checked only for being
    // somewhere in the dialog, not under a particular object name.
    QStringList captions;
    for (QLabel *l : dialog.findChildren<QLabel *>())
        captions << l->text();
    for (const char *caption : {"Error Number", "Program Name", "Routine", "Log Message", "CMN001",
                                "Version : 1.00.00", "System Error"})
        EXPECT_TRUE(captions.contains(caption)) << caption;
    EXPECT_EQ(dialog.findChild<QLabel *>("pnlStatus0")->width(), 80);
    EXPECT_EQ(dialog.findChild<QLabel *>("pnlStatus1")->width(), 150);
    EXPECT_EQ(dialog.findChild<QLabel *>("pnlStatus2")->width(), 100);
    EXPECT_EQ(dialog.findChild<QPushButton *>("btnClose")->text(), "Close");
    EXPECT_TRUE(dialog.findChild<QPushButton *>("btnExit")->text().isEmpty());

    dialog.show();
    EXPECT_FALSE(dialog.findChild<QGroupBox *>("pnlComment")->isVisible());
    // sendEvent delivers the key straight to the dialog and returns after it was handled, so the
    // test needs no keyboard focus and can check the result on the next line.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    EXPECT_FALSE(dialog.isVisible());
    // Enter must count as the plain Close. The other way out, btnExit, gives ExitApplication,
    // which ends the program.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The comment box appears only when there is a comment, and then the dialog must grow beyond
    // its usual height of 320 to make room for it.
    content.comment = "\rCheck the network";
    CMN001Dialog withComment(content);
    // show() is used instead of exec(), so nothing blocks and the click and its result can be
    // checked in sequence.
    withComment.show();
    EXPECT_TRUE(withComment.findChild<QGroupBox *>("pnlComment")->isVisible());
    EXPECT_GT(withComment.height(), 320);
    withComment.findChild<QPushButton *>("btnExit")->click();
    EXPECT_EQ(withComment.result(), CMN001Dialog::ExitApplication);
}

TEST_F(WindowTest, StartUpFillsTheStatusPanels) {
    // One service row gives the count of 1 expected in lblCompanyCnt below.
    addService({.co = "001", .branch = "002", .storeDb = newStoreDb("store"), .hqDb = newStoreDb("hq")});
    showAndStart();
    EXPECT_TRUE(form.servicesLoaded());
    // No loop has run yet, so the interval is still 0. Pressing Start changes it to 30, as the
    // next tests but one check.
    EXPECT_EQ(window->statusPanel(1), "Interval : 0 Secs");
    EXPECT_EQ(window->statusPanel(2), "Version : " + sm_Version());
    EXPECT_EQ(textOf(window->control("lblCompanyCnt")), "No.of.Companies: 1");
    EXPECT_TRUE(log().endsWith("]  Connected to Common DB"));
    // Before the first run all three buttons are visible. After a run has ended btnStop is hidden,
    // so the two idle states are not the same.
    EXPECT_TRUE(shown("btnStart") && shown("btnStop") && shown("btnClose"));
    window->close();
    EXPECT_FALSE(window->isVisible());
    // Closing an idle window also shuts the common connection, which start-up left open.
    EXPECT_FALSE(cData->KorvaneCommon.isConnected());
}

TEST_F(WindowTest, CompanyModeShrinksTheHeader) {
    addService({.co = "001", .branch = "002", .storeDb = newStoreDb("store"), .hqDb = newStoreDb("hq")});
    // Assigns to the same object that the fixture's window was built over, so the window sees the
    // new words. This has to come before showAndStart, as start-up acts on them.
    form = TfrmMAIN000({"CO", "001", "002"});
    showAndStart();
    EXPECT_EQ(window->control("pnlHeader")->height(), 45);
    EXPECT_FALSE(shown("pnlSvrCategory"));
    window->close();
}

TEST_F(WindowTest, StartRunsTheLoopAndStopEndsItAfterThePause) {
    addService({.co = "001", .branch = "002", .storeDb = newStoreDb("store"), .hqDb = newStoreDb("hq")});
    showAndStart();

    QList<int> pauses;
    bool runningButtons = false;
    // Called where the loop would wait. It notes the length of the pause and the buttons, then
    // presses Stop, so the loop ends after a single pass and the test never really sleeps.
    form.setSleep([&](int ms) {
        pauses << ms;
        // Read before Stop is pressed, while the window still shows its running state.
        runningButtons = !shown("btnStart") && !shown("btnClose") && shown("btnStop");
        qobject_cast<QPushButton *>(window->control("btnStop"))->click();
    });
    // The click returns only when the loop has ended, so everything below sees the stopped state.
    qobject_cast<QPushButton *>(window->control("btnStart"))->click();

    EXPECT_TRUE(runningButtons);
    // Exactly one pause of 30000 ms, the same length as the "30 Secs" in the status panel; a
    // second entry would mean that the loop went on after Stop.
    EXPECT_EQ(pauses, QList<int>({30000}));
    const QString text = log();
    EXPECT_TRUE(text.contains(" -> [")) << text.toStdString();
    EXPECT_TRUE(text.contains("]  Starting Server....")) << text.toStdString();
    EXPECT_TRUE(text.contains(" -> [") && text.contains("]  Stopping Server...."));
    EXPECT_TRUE(text.endsWith("]  Server Stopped")) << text.toStdString();
    EXPECT_EQ(window->statusPanel(1), "Interval : 30 Secs");
    EXPECT_TRUE(textOf(window->control("lblTimeStarted")).startsWith("Time Started : "));
    // The check above would also pass on the initial caption, so this one proves that a start time
    // was put in.
    EXPECT_NE(textOf(window->control("lblTimeStarted")), "Time Started : 00:00:00");
    EXPECT_TRUE(shown("btnStart") && shown("btnClose"));
    EXPECT_FALSE(shown("btnStop"));
    EXPECT_FALSE(form.isRunning());
    window->close();
}

TEST_F(WindowTest, ClosingWhileTheLoopRunsEndsTheLoopThenCloses) {
    // Both rows share one head-office database but have stores of their own. The second row is
    // there to show that it is not worked after the close.
    const QString hq = newStoreDb("hq");
    addService({.co = "001", .branch = "002", .storeDb = newStoreDb("store"), .hqDb = hq});
    addService({.co = "001", .branch = "003", .storeDb = newStoreDb("store2"), .hqDb = hq});
    showAndStart();

    // The operator closes the window while the first row is being worked.
    auto *memNotes = qobject_cast<QPlainTextEdit *>(window->control("memNotes"));
    bool stayedOpen = false;
    QObject::connect(memNotes, &QPlainTextEdit::textChanged, [&] {
        // textChanged fires again for later log lines, so the flag keeps the close from being
        // asked for a second time. The text waited for is logged after the first row's store
        // connection was begun.
        if (!gCloseRequested && memNotes->toPlainText().endsWith("Connecting to Head Office DB:.....")) {
            window->close();
            // The loop owns the connections: the window stays until the loop has ended.
            stayedOpen = window->isVisible();
        }
    });
    int pauses = 0;
    form.setSleep([&pauses](int) { ++pauses; });
    qobject_cast<QPushButton *>(window->control("btnStart"))->click();

    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(pauses, 0) << "a close request skips the pause";
    const QStringList lines = log().split('\n');
    // The pattern is tied to the line's end and its dots are escaped, so each match is one store
    // connection attempt. Two matches would mean that the second row was started.
    EXPECT_EQ(lines.filter(QRegularExpression("\\]  Connecting to Store Database\\.\\.\\.$")).size(), 1)
        << "only the first row was worked";
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(form.isRunning());
    EXPECT_FALSE(cData->KorvaneCommon.isConnected());
}

TEST_F(WindowTest, AnErrorThatEndsTheLoopIsShownInAnErrorBox) {
    // The store database is good but the head-office path lies in a folder that was never made, so
    // the row gets as far as head office and fails there.
    addService(
        {.co = "001", .branch = "002", .storeDb = newStoreDb("store"), .hqDb = dir.filePath("gone/hq.db")});
    showAndStart();
    form.setSleep([](int) { ADD_FAILURE() << "no pause after a failed row"; });
    // Must exist before the click: the error box blocks inside it, and the watcher's timer is what
    // accepts the box.
    BoxWatcher boxes;
    qobject_cast<QPushButton *>(window->control("btnStart"))->click();

    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("DataUKRV.KorvaneConnect - Failed to connect to database ["))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(logHasLine("^! <- \\[.*\\]  DataUKRV\\.KorvaneConnect - "))
        << "the log keeps the reason once the box is gone: " << log().toStdString();
    EXPECT_FALSE(form.isRunning());
    // The failure ends only the loop. The window stays open and ready for another Start.
    EXPECT_TRUE(shown("btnStart") && shown("btnClose"));
    EXPECT_TRUE(window->isVisible());
    window->close();
}

TEST_F(WindowTest, ExitButtonOfTheErrorDialogEndsTheProgram) {
    addService({.co = "001", .branch = "002", .storeDb = newStoreDb("store"), .hqDb = newStoreDb("hq")});
    showAndStart();
    // Queued before the dialog is opened, because showErrorDialog blocks. The timer fires inside
    // the dialog's own event loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<CMN001Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton *>("btnExit")->click();
    });
    ErrorDialogContent content;
    content.errorNo = "999999";
    uiHost().showErrorDialog(content);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(cData->KorvaneCommon.isConnected());

    // The program is ending: nothing more waits for the operator.
    BoxWatcher boxes;
    // Had a box come up, it would have waited here and the watcher would have recorded and
    // accepted it. The processEvents call then gives anything merely queued its chance to appear.
    uiHost().showMessage(MessageKind::Error, "after the exit");
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(WindowTest, MessageBoxShowsCarriageReturnsAsLineBreaks) {
    QString shownText;
    QTimer::singleShot(0, [&shownText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The text is taken before accept(), which ends the box and lets showMessage return.
        shownText = box->text();
        box->accept();
    });
    uiHost().showMessage(MessageKind::Error, "SQL Error\rline two");
    EXPECT_EQ(shownText, "SQL Error\nline two");
}

// A start-up that fails names its reason once (the caller puts it on stderr). Where the window
// stays open with nothing to do, the reason comes before the box waits, and the log keeps it.
struct StartUpFailure {
    const char *name;
    // The enum has no type name, but its values are reached through the struct, as in
    // StartUpFailure::NoServiceRow.
    enum { SettingsUnreadable, CommonDatabaseGone, NoServiceRow } trouble;
    // True only for the lost common database; in the other two cases the window has closed by
    // itself when start-up ends.
    bool windowStays;
    const char *reason; // how the reason begins; the settings file's path follows for the first
};

class StartUpFailureTest : public WindowTest, public ::testing::WithParamInterface<StartUpFailure> {};

TEST_P(StartUpFailureTest, ReasonIsGivenBeforeTheBoxAndTheLogKeepsIt) {
    const StartUpFailure &c = GetParam();
    // A valid service is set up in every case, so the one thing spoiled below is the only cause of
    // the failure.
    addService({.co = "001", .branch = "002", .storeDb = newStoreDb("store"), .hqDb = newStoreDb("hq")});
    // Each branch breaks one thing: the settings path names a missing file, the settings point to
    // a database in a missing folder, or the words ask for 009/001 when only 001/002 exists.
    if (c.trouble == StartUpFailure::SettingsUnreadable)
        gIniFile = dir.filePath("absent.ini");
    else if (c.trouble == StartUpFailure::CommonDatabaseGone)
        writeSettings(dir.filePath("gone/common.db"));
    else
        form = TfrmMAIN000({"CO", "009", "001"});
    // What the program says and shows, in order.
    BoxWatcher boxes;
    // Reasons and box texts go into the same list, so their positions show which came first. The
    // prefix tells them apart, and the connection must be made before start-up runs.
    QObject::connect(window.get(), &MainWindow::startUpFailed,
                     [&boxes](const QString &reason) { boxes.texts << "reason: " + reason; });
    showAndStart();

    EXPECT_FALSE(form.servicesLoaded());
    const QStringList reasons = boxes.texts.filter(QRegularExpression("^reason: "));
    ASSERT_EQ(reasons.size(), 1) << boxes.texts.join(" | ").toStdString();
    // Only the settings case has the file's path after the fixed words; the others are compared by
    // their beginning as given.
    const QString expected = c.trouble == StartUpFailure::SettingsUnreadable
                                 ? QString(c.reason) + dir.filePath("absent.ini")
                                 : QString(c.reason);
    EXPECT_TRUE(reasons[0].startsWith("reason: " + expected)) << reasons[0].toStdString();
    if (c.trouble == StartUpFailure::CommonDatabaseGone) {
        // Exactly two entries, the reason and then the box with the same words. The size is
        // asserted first because both are indexed next.
        ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join(" | ").toStdString();
        EXPECT_EQ(boxes.texts[0], "reason: " + boxes.texts[1]) << "the reason comes before the box";
        EXPECT_TRUE(logHasLine("^! <- \\[.*\\]  " + QRegularExpression::escape(expected)))
            << log().toStdString();
    }
    EXPECT_EQ(window->isVisible(), c.windowStays);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

// The last argument names each test after the case's name field. GoogleTest wants these names
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, StartUpFailureTest,
    ::testing::Values(StartUpFailure{"SettingsUnreadable", StartUpFailure::SettingsUnreadable, false,
                                     "Cannot read the settings file "},
                      StartUpFailure{"CommonDatabaseGone", StartUpFailure::CommonDatabaseGone, true,
                                     "DataUCMN.CommonConnect - Failed to connect to database ["},
                      StartUpFailure{"NoServiceRow", StartUpFailure::NoServiceRow, false,
                                     "[MAIN000-Read_Services] NO Company/Branch Settings found : 009/001"}),
    [](const ::testing::TestParamInfo<StartUpFailure> &info) { return std::string(info.param.name); });

TEST_F(WindowTest, StopSignalWhileIdleDismissesTheBoxAndClosesTheWindow) {
    addService({.co = "001", .branch = "002", .storeDb = newStoreDb("store"), .hqDb = newStoreDb("hq")});
    showAndStart();
    // Answers the box only if the stop did not: then the test fails instead of waiting forever.
    BoxWatcher operatorAnswer;
    // Due at once, so it runs as soon as the box's event loop turns, ahead of the watcher's first
    // tick after 10 ms.
    QTimer::singleShot(0, [this] { window->stopAndClose(); });
    uiHost().showMessage(MessageKind::Information, "waiting for the operator");

    EXPECT_TRUE(operatorAnswer.texts.isEmpty()) << "the stop did not dismiss the box";
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(cData->KorvaneCommon.isConnected());
    EXPECT_FALSE(log().contains("Stopping Server")) << "an idle window closes as by Close";
}

TEST_F(WindowTest, StopSignalWhileRunningStopsTheLoopThenCloses) {
    addService({.co = "001", .branch = "002", .storeDb = newStoreDb("store"), .hqDb = newStoreDb("hq")});
    showAndStart();
    bool stayedOpen = false;
    // Runs while the loop is on, so stopAndClose can only ask for the stop here; the window closes
    // after the loop has ended.
    form.setSleep([&](int) {
        window->stopAndClose();
        stayedOpen = window->isVisible();
    });
    qobject_cast<QPushButton *>(window->control("btnStart"))->click();

    EXPECT_TRUE(stayedOpen) << "the loop owns the connections until it has ended";
    const QStringList lines = log().split('\n');
    // Guards the index size() - 2 below. The last two lines must be the stop and its confirmation,
    // in that order.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].endsWith("]  Stopping Server....")) << log().toStdString();
    EXPECT_TRUE(lines.last().endsWith("]  Server Stopped")) << log().toStdString();
    EXPECT_FALSE(form.isRunning());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(cData->KorvaneCommon.isConnected());
}

// A stop while start-up works lets it finish (it is opening the connections a close shuts), then
// closes the window instead of starting the AUTO run.
TEST_F(WindowTest, StopSignalDuringStartUpClosesTheWindowOnceStartUpHasEnded) {
    addService({.co = "001", .branch = "002", .storeDb = newStoreDb("store"), .hqDb = newStoreDb("hq")});
    form = TfrmMAIN000({"CO", "001", "002", "AUTO"});
    // The limit and the empty pause keep the AUTO run short if it does start, so a failure shows
    // in the log check instead of hanging the test.
    form.setPassLimit(1);
    form.setSleep([](int) {});
    bool finished = false;
    // The waiting is done here instead of by showAndStart, because the stop has to be queued
    // between showing the window and handling its events.
    QObject::connect(window.get(), &MainWindow::startUpFinished, [&finished] { finished = true; });
    window->show();
    // Queued after start-up: it runs when start-up's first log line lets events through.
    QTimer::singleShot(0, [this] { window->stopAndClose(); });
    // At most 600 rounds of up to 50 ms, so about 30 seconds before the assertion below gives up.
    for (int i = 0; i < 600 && !finished; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    ASSERT_TRUE(finished);
    // Services loaded together with no "Starting Server" line shows that start-up was completed
    // and only the run was dropped.
    EXPECT_TRUE(form.servicesLoaded()) << log().toStdString();
    EXPECT_FALSE(log().contains("Starting Server")) << log().toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(cData->KorvaneCommon.isConnected());
}

} // namespace
