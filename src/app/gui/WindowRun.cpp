#include "app/gui/WindowRun.h"

#include "app/MAIN000.h"
#include "app/ProgramOutput.h"
#include "app/ServiceScope.h"
#include "app/StopSignals.h"
#include "app/gui/GuiHost.h"
#include "app/gui/MainWindow.h"
#include "app/gui/RuntimeFolder.h"

#include <QApplication>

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

    // The window may close before anyone has read it (an unreadable settings file closes it at
    // once): the reason goes to stderr too.
    QObject::connect(&window, &MainWindow::startUpFailed, &window, &writeFailure);
    QObject::connect(&window, &MainWindow::startUpFinished, &window, [&window, &options] {
        if (!options.screenshotFile.isEmpty()) {
            if (!window.grab().save(options.screenshotFile))
                writeFailure(QStringLiteral("Cannot save ") + options.screenshotFile);
            window.close();
        } else if (options.passes == 0) {
            window.close();
        }
    });
    window.show();
    const int status = QApplication::exec();
    return form.servicesLoaded() ? status : 1;
}
