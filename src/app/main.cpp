/*
 * Turns the command line into one kind of run and returns its exit status. Errors, help and
 * version are answered before an application object exists; otherwise the first match wins: failed
 * triggers, purge, headless, then the window.
 */
#include "app/CommandLine.h"
#include "app/ProgramOutput.h"
#include "app/WindowModule.h"
#include "app/console/FailedTriggers.h"
#include "app/console/HeadlessRun.h"
#include "app/console/PurgeTriggers.h"
#include "common/SysFuncGlobal.h"
#include "common/SysMachine.h"
#include "db/SysSettings.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine options = parseCommandLine(arguments);
    if (!options.error.isEmpty()) {
        writeText(stderr,
                  QStringLiteral("morvelintaxis: %1\nTry 'morvelintaxis --help'.\n").arg(options.error));
        return 1;
    }
    if (options.help) {
        writeText(stdout, commandLineHelp());
        return 0;
    }
    if (options.version) {
        writeText(stdout, QStringLiteral("morvelintaxis %1\n").arg(sm_Version()));
        return 0;
    }
    // Set before a run is chosen, because the window run expects both globals to be filled.
    gIniFile = options.iniFile;
    gHomeDir = options.homeDir;

    if (options.listFailed || options.retryAll || !options.retryIds.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runFailedTriggers(options);
    }
    // Zero days is a real request; only a negative value means no purge.
    if (options.purgeDays >= 0) {
        QCoreApplication app(argc, argv);
        return runPurgeTriggers(options);
    }
    if (options.headless) {
        QCoreApplication app(argc, argv);
        return runHeadless(options);
    }
    // No application object here: the window run creates its own QApplication, and Qt allows one
    // at a time.
    return runWindowModule(options, argc, argv);
}
