#include "app/CommandLine.h"
#include "app/MAIN000.h"
#include "app/ServiceScope.h"
#include "app/StopSignals.h"
#include "app/console/FailedTriggers.h"
#include "app/console/HeadlessRun.h"
#include "app/gui/GuiHost.h"
#include "app/gui/MainWindow.h"
#include "common/SysFuncGlobal.h"
#include "common/SysMachine.h"
#include "db/SysSettings.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

namespace {

void print(std::FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// The window: start-up when it is first shown, then the operator's buttons until it closes.
int runWindow(const CommandLine &options) {
    TfrmMAIN000 form(options.words);
    form.setPassLimit(options.passes);
    MainWindow window(form);
    GuiHost host(window);
    if (!host.setLogFile(options.logFile)) {
        print(stderr, QStringLiteral("morvelintaxis: Cannot open the log file %1\n").arg(options.logFile));
        return 1;
    }
    ServiceScope scope(host);
    StopSignals stopSignals([&form] { form.btnStopClick(); });

    QObject::connect(&window, &MainWindow::startUpFinished, &window, [&window, &options] {
        if (!options.screenshotFile.isEmpty()) {
            if (!window.grab().save(options.screenshotFile))
                print(stderr, QStringLiteral("morvelintaxis: Cannot save %1\n").arg(options.screenshotFile));
            window.close();
        } else if (options.passes == 0) {
            window.close();
        }
    });
    window.show();
    const int status = QApplication::exec();
    return form.servicesLoaded() ? status : 1;
}

} // namespace

int main(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine options = parseCommandLine(arguments);
    if (!options.error.isEmpty()) {
        print(stderr, QStringLiteral("morvelintaxis: %1\nTry 'morvelintaxis --help'.\n").arg(options.error));
        return 1;
    }
    if (options.help) {
        print(stdout, commandLineHelp());
        return 0;
    }
    if (options.version) {
        print(stdout, QStringLiteral("morvelintaxis %1\n").arg(sm_Version()));
        return 0;
    }
    gIniFile = options.iniFile;
    gHomeDir = options.homeDir;

    if (options.listFailed || options.retryAll || !options.retryIds.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runFailedTriggers(options);
    }
    if (options.headless) {
        QCoreApplication app(argc, argv);
        return runHeadless(options);
    }
    QApplication app(argc, argv);
    return runWindow(options);
}
