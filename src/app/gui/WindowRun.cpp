#include "app/gui/WindowRun.h"

#include "app/MAIN000.h"
#include "app/ProgramOutput.h"
#include "app/ServiceScope.h"
#include "app/StopSignals.h"
#include "app/gui/GuiHost.h"
#include "app/gui/MainWindow.h"
#include "app/gui/RuntimeFolder.h"
#include "app/gui/ScreenshotRun.h"

#include <QApplication>

#include <optional>

extern "C" int korvane_runWindow(const CommandLine &options, int &argc, char **argv) {
    provideRuntimeFolder();
    QApplication app(argc, argv);
    TfrmMAIN000 form(options.words);
    form.setPassLimit(options.passes);
    MainWindow window(form);
    GuiHost host(window);
    if (!host.setLogFile(options.logFile)) {
        writeFailure(QStringLiteral("Cannot open the log file ") + options.logFile);
        return 1;
    }
    ServiceScope scope(host);
    StopSignals stopSignals([&window] { window.stopAndClose(); });

    // One reason on stderr: why start-up failed, or the box that ended a screenshot run. The
    // window may close before anyone has read it (an unreadable settings file closes it at once).
    bool reasonGiven = false;
    const auto sayWhy = [&reasonGiven](const QString &reason) {
        if (reasonGiven)
            return;
        reasonGiven = true;
        writeFailure(reason);
    };
    QObject::connect(&window, &MainWindow::startUpFailed, &window, sayWhy);
    std::optional<ScreenshotRun> screenshot;
    if (!options.screenshotFile.isEmpty())
        screenshot.emplace(window, host, options.screenshotFile, sayWhy);
    else if (options.passes == 0)
        QObject::connect(&window, &MainWindow::startUpFinished, &window, [&window] { window.close(); });
    window.show();
    const int status = QApplication::exec();
    if (!form.servicesLoaded())
        return 1;
    return screenshot && screenshot->endedByBox() ? 2 : status;
}
