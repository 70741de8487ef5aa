#include "app/gui/ScreenshotRun.h"
#include "gui/WindowFixture.h"

#include <QDialog>
#include <QImage>
#include <QRegularExpression>

namespace {

// A screenshot run never waits for anyone: it pictures the window once start-up (and an AUTO
// run) has ended, or pictures the first box over the window and ends there.
struct ScreenshotCase {
    const char *name;
    QStringList words;
    enum { None, CommonDatabaseGone, HeadOfficeGone } trouble;
    bool servicesLoaded;
    const char *boxSays; // how the text of the box that ended the run begins; nullptr: no box
    bool raised;         // whether an error raised to the window put the box up (and in the log)
};

class ScreenshotRunTest : public WindowTest, public ::testing::WithParamInterface<ScreenshotCase> {};

TEST_P(ScreenshotRunTest, PicturesTheWindowOrTheFirstBoxAndCloses) {
    const ScreenshotCase &c = GetParam();
    addService({.co = "001",
                .branch = "002",
                .storeDb = newStoreDb("store"),
                .hqDb = c.trouble == ScreenshotCase::HeadOfficeGone ? dir.filePath("gone/hq.db")
                                                                    : newStoreDb("hq")});
    if (c.trouble == ScreenshotCase::CommonDatabaseGone)
        writeSettings(dir.filePath("gone/common.db"));
    form = TfrmMAIN000(c.words);
    form.setPassLimit(1);
    form.setSleep([](int) {});
    const QString file = dir.filePath("shot.png");
    QStringList said;
    ScreenshotRun run(*window, *gui, file, [&said](const QString &why) { said << why; });
    // Only a box the run failed to close would ever reach the watcher.
    BoxWatcher waited;
    showAndStart();

    EXPECT_TRUE(waited.texts.isEmpty()) << waited.texts.join(" | ").toStdString();
    EXPECT_EQ(run.endedByBox(), c.boxSays != nullptr);
    if (c.boxSays) {
        ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
        EXPECT_TRUE(said[0].startsWith(c.boxSays)) << said[0].toStdString();
    } else {
        EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
    }
    EXPECT_EQ(form.servicesLoaded(), c.servicesLoaded);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(form.isRunning());
    const QImage picture(file);
    ASSERT_FALSE(picture.isNull()) << "no picture in " << file.toStdString();
    EXPECT_GE(picture.width(), window->width());
    EXPECT_GE(picture.height(), window->height());
    // The window as it was left; a box drawn over it makes the picture differ.
    const QImage windowAlone = window->grab().toImage().convertToFormat(picture.format());
    if (c.boxSays) {
        EXPECT_NE(picture, windowAlone) << "the box is not in the picture";
        EXPECT_EQ(logHasLine("^! <- \\[.*\\]  " + QRegularExpression::escape(c.boxSays)), c.raised)
            << "the window's log says what a raised error's box said: " << log().toStdString();
    } else {
        EXPECT_EQ(picture, windowAlone);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ScreenshotRunTest,
    ::testing::Values(
        ScreenshotCase{"StartUpDone", {}, ScreenshotCase::None, true, nullptr, false},
        ScreenshotCase{
            "AutoRunDone", {"CO", "001", "002", "AUTO"}, ScreenshotCase::None, true, nullptr, false},
        ScreenshotCase{"CommonDatabaseGone",
                       {},
                       ScreenshotCase::CommonDatabaseGone,
                       false,
                       "DataUCMN.CommonConnect - Failed to connect to database [",
                       true},
        ScreenshotCase{"NoServiceRow",
                       {"CO", "009", "001"},
                       ScreenshotCase::None,
                       false,
                       "[MAIN000-Read_Services] NO Company/Branch Settings found : 009/001",
                       false},
        ScreenshotCase{"ErrorInTheAutoRun",
                       {"CO", "001", "002", "AUTO"},
                       ScreenshotCase::HeadOfficeGone,
                       true,
                       "DataUKRV.KorvaneConnect - Failed to connect to database [",
                       true}),
    [](const ::testing::TestParamInfo<ScreenshotCase> &info) { return std::string(info.param.name); });

// The error dialog, which a job puts up, ends the run too: it never waits, and its fields are
// said on one line.
TEST_F(WindowTest, ScreenshotRunDoesNotWaitForTheErrorDialog) {
    const QString file = dir.filePath("shot.png");
    QStringList said;
    ScreenshotRun run(*window, *gui, file, [&said](const QString &why) { said << why; });
    // Closes a dialog the run left waiting, so that the test fails instead of waiting forever.
    QStringList waited;
    QTimer rescue;
    QObject::connect(&rescue, &QTimer::timeout, [&waited] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            waited << dialog->windowTitle();
            dialog->reject();
        }
    });
    rescue.start(10);
    ErrorDialogContent content;
    content.errorNo = "900004";
    content.message = "SQL Error on Table: vcVersions :-\rno such table";
    content.prgName = "DataUCMN";
    content.routine = "Check_EXE_Version";
    uiHost().showErrorDialog(content);

    EXPECT_TRUE(waited.isEmpty()) << waited.join(" | ").toStdString();
    EXPECT_TRUE(run.endedByBox());
    EXPECT_EQ(said, QStringList{"System Error 900004: SQL Error on Table: vcVersions :- no such table | "
                                "Program Name: DataUCMN | Routine: Check_EXE_Version | "});
    EXPECT_FALSE(QImage(file).isNull());
}

} // namespace
