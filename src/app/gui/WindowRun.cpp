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
        writeText(stderr,
                  QStringLiteral("morvelintaxis: Cannot open the log file %1\n").arg(options.logFile));
        return 1;
    }
    ServiceScope scope(host);
    StopSignals stopSignals([&form] { form.btnStopClick(); });

    QObject::connect(&window, &MainWindow::startUpFinished, &window, [&window, &options] {
        if (!options.screenshotFile.isEmpty()) {
            if (!window.grab().save(options.screenshotFile))
                writeText(stderr,
                          QStringLiteral("morvelintaxis: Cannot save %1\n").arg(options.screenshotFile));
            window.close();
        } else if (options.passes == 0) {
            window.close();
        }
    });
    window.show();
    const int status = QApplication::exec();
    return form.servicesLoaded() ? status : 1;
}
