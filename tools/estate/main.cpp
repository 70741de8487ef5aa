// korvane-estate: creates and reports embedded estates of the loyalty replication service.
#include "estate/BenchScenario.h"
#include "estate/EstateCreate.h"
#include "estate/EstateLayout.h"
#include "estate/EstateReport.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Serves both --help and every usage error. The defaults quoted here are plain text, so they have
// to be changed by hand along with those in EstateOptions.
const char *const kUsage =
    "usage: korvane-estate create DIR [--stores N] [--members M] [--interval S] [--listed-stores L]\n"
    "                             [--scenario demo|bench-WORK [--count C]] [--schema DIR]\n"
    "       korvane-estate report DIR [--member VIPNo]...\n"
    "create makes the settings file Korvane.ini, common.db, hq.db and store01.db ... storeNN.db in DIR:\n"
    "  --stores N      stores, each with a database and a service row (default 3)\n"
    "  --members M     members seeded per store, in its own database and at head office (default 5)\n"
    "  --interval S    seconds the service pauses after each store: the rows' RunInterval0 (default 1;\n"
    "                  0 makes the service pause 10 s)\n"
    "  --scenario demo pending work of every kind in both queues, the stores one reference change\n"
    "                  behind head office\n"
    "  --schema DIR    the folder of common.sql and korvane.sql (default: the installed one, else the\n"
    "                  source tree's)\n"
    "report prints what each database holds and its triggers by type and status (status:count);\n"
    "--member lists the databases that hold that member.\n"
    "Benchmark workloads (--scenario), all for store 1, C triggers (default 1):\n"
    "  bench-card-types       C card-type downloads (GSMVCT) queued at head office\n"
    "  bench-member-download  C member downloads (VIPVMX) at head office, the members of store 2 in turn\n"
    "  bench-member-upload    C member uploads (VIPVMU) in store 1's queue, its members in turn, each\n"
    "                         fanned out to every other store of the store list\n"
    "  bench-full-upload      one full member upload (VIPBUM); store 1 holds every store's members\n"
    "  bench-full-download    one full member download (VIPALM) of every head-office member\n"
    "--listed-stores L: the loyalty store lists name L stores (at least N; default N), only N of them\n"
    "with a database and a service row: the fan-out reaches L - 1 stores.\n";

// Returns the exit code so that a caller can report and leave in one statement. 2 means a bad
// command line, as opposed to 1 for a failure while creating or reporting.
int usage(const QString &why) {
    std::fprintf(stderr, "korvane-estate: %s\n%s", qPrintable(why), kUsage);
    return 2;
}

// An absent option counts as success and leaves value alone, which is how the defaults in
// EstateOptions survive. Only the number's form and the int range are checked: "12" is accepted,
// "12x" and "1.5" are not.
bool readNumber(const QCommandLineParser &parser, const QString &option, int &value) {
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    // toInt gives 0 on failure and that 0 is stored, so the caller must drop the options when this
    // returns false.
    value = parser.value(option).toInt(&ok);
    return ok;
}

} // namespace

// Checks the command line first, then runs one command, each branch refusing the other's options
// before it does any work. Exit codes are 0 for success or help, 1 for an exception and 2 for
// wrong usage.
int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(u"command"_s, u"create or report"_s);
    parser.addPositionalArgument(u"dir"_s, u"the estate folder"_s);
    parser.addOptions({{u"stores"_s, u"number of stores"_s, u"N"_s},
                       {u"members"_s, u"members per store"_s, u"M"_s},
                       {u"interval"_s, u"seconds to pause after each store"_s, u"S"_s},
                       {u"scenario"_s, u"pending work to queue: demo or bench-..."_s, u"NAME"_s},
                       {u"count"_s, u"triggers a benchmark workload queues"_s, u"C"_s},
                       {u"listed-stores"_s, u"stores in the loyalty store lists"_s, u"L"_s},
                       {u"schema"_s, u"folder of common.sql and korvane.sql"_s, u"DIR"_s},
                       {u"member"_s, u"member number whose databases the report lists"_s, u"VIPNo"_s},
                       {u"help"_s, u"this text"_s}});
    // parse, unlike process, hands errors back instead of ending the program, so they get the same
    // message and exit code as the checks below.
    if (!parser.parse(app.arguments()))
        return usage(parser.errorText());
    // Has to come before the positional count, or --help without a command and folder would be
    // refused.
    if (parser.isSet(u"help"_s)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return usage(u"a command and a folder are needed"_s);
    const QString command = args.at(0);
    const QString dir = args.at(1);

    try {
        if (command == u"create"_s) {
            if (parser.isSet(u"member"_s))
                return usage(u"--member belongs to report"_s);
            estate::EstateOptions options;
            // The chain stops at the first value that does not parse, so the message names all
            // five options instead of the one at fault.
            if (!readNumber(parser, u"stores"_s, options.stores) ||
                !readNumber(parser, u"members"_s, options.members) ||
                !readNumber(parser, u"interval"_s, options.interval) ||
                !readNumber(parser, u"count"_s, options.count) ||
                !readNumber(parser, u"listed-stores"_s, options.listedStores))
                return usage(
                    u"--stores, --members, --interval, --count and --listed-stores take whole numbers"_s);
            if (parser.isSet(u"scenario"_s)) {
                const QString scenario = parser.value(u"scenario"_s);
                options.bench = estate::benchByName(scenario);
                // demo is tested before the None check, so it passes without having to be a known
                // benchmark name.
                if (scenario == u"demo"_s)
                    options.demo = true;
                else if (options.bench == estate::Bench::None)
                    return usage(u"unknown scenario "_s + scenario);
            }
            // Reads options.bench, so it must stay after the scenario block that sets it.
            if (parser.isSet(u"count"_s) && options.bench == estate::Bench::None)
                return usage(u"--count belongs to a benchmark scenario"_s);
            options.schemaDir =
                parser.isSet(u"schema"_s) ? parser.value(u"schema"_s) : estate::defaultSchemaDir();
            const QStringList files = estate::createEstate(dir, options);
            // Carries its own leading comma so that it can be empty: a count of 4 adds the
            // benchmark's name and "x4 queued", while a plain estate adds nothing.
            const QString queued =
                options.demo ? u", demo triggers queued"_s
                : options.bench != estate::Bench::None
                    ? u", %1 x%2 queued"_s.arg(estate::benchName(options.bench)).arg(options.count)
                    : QString();
            // Adds an s unless n is 1: 1 gives "1 store", 3 gives "3 stores" and 0 gives "0
            // stores".
            const auto counted = [](int n, const QString &noun) {
                return u"%1 %2%3"_s.arg(n).arg(noun, n == 1 ? QString() : u"s"_s);
            };
            std::printf("Created %s: %s (%s, %s each%s)\n", qPrintable(dir), qPrintable(files.join(u", "_s)),
                        qPrintable(counted(options.stores, u"store"_s)),
                        qPrintable(counted(options.members, u"member"_s)), qPrintable(queued));
            return 0;
        }
        if (command == u"report"_s) {
            // Setting a create option here is an error instead of being silently ignored. A new
            // create option must be added to this list too, or report will accept it without
            // effect.
            for (const char *option :
                 {"stores", "members", "interval", "scenario", "schema", "count", "listed-stores"})
                if (parser.isSet(QString::fromLatin1(option)))
                    return usage(u"--%1 belongs to create"_s.arg(QString::fromLatin1(option)));
            // --member may be repeated, and the numbers keep their command-line order. Without it
            // the list stays empty and the report is still made.
            QList<qint64> members;
            for (const QString &value : parser.values(u"member"_s)) {
                bool ok = false;
                members << value.toLongLong(&ok);
                if (!ok)
                    return usage(u"--member takes a member number"_s);
            }
            // The report goes out through fputs, not as a printf format, so a percent sign in it
            // is printed as it stands.
            std::fputs(qPrintable(estate::estateReport(dir, members)), stdout);
            return 0;
        }
        return usage(u"unknown command "_s + command);
    } catch (const std::exception &e) {
        // Errors thrown by either command end here with the message alone, since the usage text
        // would not help once the command line has been accepted.
        std::fprintf(stderr, "korvane-estate: %s\n", e.what());
        return 1;
    }
}
