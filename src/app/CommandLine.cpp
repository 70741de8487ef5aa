/*
 * Turns the argument list into a CommandLine: the parser separates options from positional words,
 * plain values are copied over, and --retry, --purge and --passes then get the checks the parser
 * cannot make. Nothing here prints or ends the program; a refusal is only text in the result's
 * error field. A later check replaces the message of an earlier one, so at most one error is
 * reported. The help text is kept by hand, apart from the option definitions.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>

// The caller must look at error before the other fields: when the parser itself refuses, they keep
// their defaults, and when a later check refuses, they are already filled.
CommandLine parseCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    // Options must therefore come first: in "CO 01 02 --headless" the last word is a fourth
    // positional word, not a flag.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // The third argument makes an option take a value; without it the option is a flag.
    const QCommandLineOption ini(QStringLiteral("ini"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption headless(QStringLiteral("headless"));
    const QCommandLineOption passes(QStringLiteral("passes"), QString(), QStringLiteral("N"));
    const QCommandLineOption log(QStringLiteral("log"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption failed(QStringLiteral("failed"));
    const QCommandLineOption retry(QStringLiteral("retry"));
    const QCommandLineOption retryAll(QStringLiteral("retry-all"));
    const QCommandLineOption purge(QStringLiteral("purge"), QString(), QStringLiteral("DAYS"));
    parser.addOptions(
        {ini, home, headless, passes, log, screenshot, help, version, failed, retry, retryAll, purge});

    CommandLine result;
    // parse() reports an unknown option or a missing value through its result, where process()
    // would show the message and end the program.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    result.iniFile = parser.value(ini);
    result.homeDir = parser.value(home);
    result.logFile = parser.value(log);
    result.screenshotFile = parser.value(screenshot);
    result.headless = parser.isSet(headless);
    result.help = parser.isSet(help);
    result.version = parser.isSet(version);
    // Filled before the --retry step, which takes its IDs off the front of this list.
    result.words = parser.positionalArguments();
    result.listFailed = parser.isSet(failed);
    result.retryAll = parser.isSet(retryAll);
    // --retry is a flag, so its IDs arrive as positional words. With "--retry 12 store:7 CO 01 02"
    // the loop moves 12 and store:7 into retryIds and leaves CO 01 02 as the row selection. An
    // option written after the first ID would be taken for an ID as well.
    if (parser.isSet(retry)) {
        while (!result.words.isEmpty() && result.words.first().trimmed() != QLatin1String("CO") &&
               result.words.first().trimmed() != QLatin1String("CAT"))
            result.retryIds << result.words.takeFirst().trimmed();
        if (result.retryIds.isEmpty())
            result.error =
                QStringLiteral("--retry needs the IDs of the triggers to retry, as --failed lists them");
    }
    if (parser.isSet(purge)) {
        bool ok = false;
        // A text that is no number gives 0 here, not the -1 that means not asked, so only error
        // tells a refused value from "--purge 0".
        result.purgeDays = parser.value(purge).toInt(&ok);
        if (!ok || result.purgeDays < 0)
            result.error = QStringLiteral("--purge needs a whole number of days of 0 or more, not \"%1\"")
                               .arg(parser.value(purge));
    }
    // Counts the flag of --retry rather than its IDs, so "--retry --failed" without an ID is
    // refused for the combination: 1 + 1 is more than 1.
    if (int(result.listFailed) + int(parser.isSet(retry)) + int(result.retryAll) + int(parser.isSet(purge)) > 1)
        result.error = QStringLiteral("--failed, --retry, --retry-all and --purge cannot be combined");
    // 0 is a valid count. Running until stopped is had only by leaving the option out, since
    // "--passes -1" is refused.
    if (parser.isSet(passes)) {
        bool ok = false;
        result.passes = parser.value(passes).toInt(&ok);
        if (!ok || result.passes < 0)
            result.error = QStringLiteral("--passes needs a whole number of 0 or more, not \"%1\"")
                               .arg(parser.value(passes));
    }
    return result;
}

// The parser's options carry no descriptions, so a new or changed option needs its text here as
// well as its entry in addOptions.
QString commandLineHelp() {
    return QStringLiteral(
        "Usage: morvelintaxis [options] [CO company branch [AUTO] | CAT category [AUTO]]\n"
        "\n"
        "Korvane loyalty replication service. Walks the company/branch rows of vcServicesIC in the\n"
        "common database over and over: connects to each branch's store database and to head office,\n"
        "and works through both trigger queues.\n"
        "\n"
        "Options:\n"
        "  --ini FILE         machine settings file (default: $KORVANE_INI, else /etc/korvane/Korvane.ini)\n"
        "  --home DIR         program folder for error files and work folders (default: the executable's "
        "folder)\n"
        "  --headless         no window: log lines go to stdout, boxes and dialogs become error lines,\n"
        "                     the loop starts by itself\n"
        "  --passes N         end the loop after N passes over the service list (no pause after the last\n"
        "                     row); 0 runs the start-up checks only\n"
        "  --log FILE         also append the activity log lines to FILE\n"
        "  --screenshot FILE  (window) save a picture of the window to FILE once start-up, and an AUTO\n"
        "                     run, have ended; then close. An error box or dialog is pictured over\n"
        "                     the window instead, its text goes to stderr, and the run ends (status 1\n"
        "                     when start-up failed, else 2)\n"
        "  --failed           list the failed (\"2\") triggers of both queues of the selected rows and "
        "exit;\n"
        "                     changes nothing; the listing alone goes to stdout\n"
        "  --retry ID...      put the failed triggers with these IDs back to \"0\" (as --failed prints "
        "them:\n"
        "                     head-office:RecID or store:RecID, or a RecID that only one of them has) and "
        "exit\n"
        "  --retry-all        put every failed trigger of the selected rows back to \"0\" and exit\n"
        "  --purge DAYS       delete the selected rows' processed (\"9\", \"5\") triggers whose ProcessDate is\n"
        "                     more than DAYS days before the server's date from the store and head-office\n"
        "                     databases, print how many went from each, and exit\n"
        "  --help             show this text\n"
        "  --version          print the program version\n"
        "\n"
        "Positional words (after the options; the first is compared exactly, after trimming):\n"
        "  CO company branch [AUTO]   only the service row of this company and branch\n"
        "  CAT category [AUTO]        only the service rows of this server category\n"
        "  (none)                     every service row of this program\n"
        "  AUTO starts the loop when the window opens; without it the operator presses Start.\n"
        "\n"
        "--failed, --retry, --retry-all and --purge write their log lines to stderr (and to --log FILE).\n"
        "\n"
        "SIGINT and SIGTERM act as Stop (headless: they also end the pause at once); the window then\n"
        "closes as by Close, at once when idle. A second one ends the program at once.\n"
        "\n"
        "Exit status: 0 normal end, 1 start-up failed (the reason on stderr), 2 an error ended the\n"
        "service loop (or a box ended a --screenshot run), 3 the common database could not be\n"
        "connected to at start-up (headless).\n");
}
